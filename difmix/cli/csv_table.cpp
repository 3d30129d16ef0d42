// The CSV reader and the text check of the table files.
#include "difmix/cli/csv_table.h"

#include "difmix/base/text_util.h"

namespace difmix::cli {

namespace {

// The length of the UTF-8 sequence starting at `i`, or 0 when it is not a valid one (overlong
// forms, surrogates and code points above U+10FFFF are not).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

std::optional<std::string> textProblem(std::string_view bytes) {
    int line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') ++line;
        if (c == 0) return "line " + std::to_string(line) + ": a NUL byte: not a text file";
        if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7F)
            return "line " + std::to_string(line) + ": a control character: not a text file";
        const std::size_t n = utf8Length(bytes, i);
        if (n == 0)
            return "line " + std::to_string(line) + ": bytes that are not UTF-8: not a text file";
        i += n;
    }
    return std::nullopt;
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes;
}

namespace {

bool isBlankRow(const std::vector<std::string>& fields) {
    return fields.size() == 1 && trimSpaces(fields[0]).empty();
}

std::string atLine(int line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// The quoted field whose opening quote is at bytes[i], up to its closing quote ("" is one
// quote), added to `field`; `i` moves past it and the blanks after it, `line` counts the line
// ends inside it. The message when it has no closing quote or text follows that quote.
std::optional<std::string> readQuotedField(std::string_view bytes, std::size_t& i, int& line,
                                           std::string& field) {
    const int opened = line;
    ++i;
    for (;;) {
        if (i >= bytes.size()) return atLine(opened, "a quoted field has no closing quote");
        if (bytes[i] == '"') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        if (bytes[i] == '\n') ++line;
        field += bytes[i++];
    }
    // Only blanks may follow the closing quote before the next comma or line end.
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
    if (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\n' && bytes[i] != '\r')
        return atLine(line, "text after the closing quote of a field");
    return std::nullopt;
}

// The row that starts at bytes[i], up to its line end or the end of the text, into `row`; `i`
// moves past it. The message when a field is not well formed.
std::optional<std::string> readRow(std::string_view bytes, std::size_t& i, int& line, CsvRow& row) {
    row.line = line;
    row.fields.emplace_back();
    bool atFieldStart = true;
    bool ended = false;
    while (i < bytes.size() && !ended) {
        const char c = bytes[i];
        if (c == '"' && atFieldStart) {
            if (auto problem = readQuotedField(bytes, i, line, row.fields.back())) return problem;
            atFieldStart = false;
            continue;
        }
        if (c == ' ' && atFieldStart) {
            // Blanks before an opening quote are not part of the field.
            std::size_t j = i;
            while (j < bytes.size() && (bytes[j] == ' ' || bytes[j] == '\t')) ++j;
            if (j < bytes.size() && bytes[j] == '"') {
                i = j;
                continue;
            }
        }
        if (c == ',') {
            row.fields.emplace_back();
            atFieldStart = true;
            ++i;
        } else if (c == '\n') {
            ++line;
            ++i;
            ended = true;
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        } else if (c == '"') {
            return atLine(line, "a double quote inside a field that does not start with one");
        } else {
            row.fields.back() += c;
            atFieldStart = false;
            ++i;
        }
    }
    if (!row.fields.empty() && row.fields.back().ends_with('\r')) row.fields.back().pop_back();
    return std::nullopt;
}

}  // namespace

std::variant<CsvTable, std::string> readCsv(std::string_view bytes) {
    bytes = withoutByteOrderMark(bytes);
    if (auto problem = textProblem(bytes)) return *problem;

    CsvTable table;
    bool haveHeader = false;
    int line = 1;
    std::size_t i = 0;
    while (i < bytes.size()) {
        CsvRow row;
        if (auto problem = readRow(bytes, i, line, row)) return *problem;
        if (isBlankRow(row.fields)) continue;
        if (!haveHeader) {
            for (const std::string& f : row.fields) table.header.push_back(trimSpaces(f));
            table.headerLine = row.line;
            haveHeader = true;
            continue;
        }
        if (row.fields.size() != table.header.size())
            return "line " + std::to_string(row.line) + ": " + std::to_string(row.fields.size()) +
                   (row.fields.size() == 1 ? " field" : " fields") + " where the header has " +
                   std::to_string(table.header.size());
        table.rows.push_back(std::move(row));
    }
    if (!haveHeader) return "line 1: no header row of column names";
    return table;
}

std::string csvField(std::string_view text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace difmix::cli
