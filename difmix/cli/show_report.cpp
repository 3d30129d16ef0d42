// Text, JSON and CSV listings of shown cases.
#include "difmix/cli/show_report.h"

#include <algorithm>
#include <charconv>

namespace difmix::cli {

namespace {

// Each writer builds a whole case in one buffer, kept from case to case, and hands it to the
// stream in one write: a listing of thousands of cases is then one write per case, not one
// per field.

void padTo(std::string& s, std::size_t width) {
    // A string already at or past the width is left as it is: a long field pushes later columns to
    // the right and is not cut. The test also keeps the unsigned subtraction from wrapping to a
    // huge count.
    if (s.size() < width) s.append(width - s.size(), ' ');
}

// The result is a view into the caller's characters, so it must not outlive them. Text made of
// blanks alone comes back empty; tabs and other white space stay.
std::string_view withoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Backslash counts as not plain so that a backslash in the output always starts an escape. The
// four typed characters \x41 come out as \x5Cx41 and cannot be mistaken for an escaped byte 0x41.
bool isPlain(char ch) {
    // Where char is signed, bytes from 0x80 up are negative; the cast gives the range test and the
    // shifts their true values.
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x7F && c != '\\';
}

// Copies each run of plain bytes in one append, then writes the byte that stopped it as an escape
// and goes on behind it. For the bytes 'A', 0xE9, 'B' the runs are "A" and "B", and 0xE9 gives
// kHex[14] and kHex[9]: A\xE9B. It adds to what s holds, so callers can build a line piece by
// piece.
void appendPrintable(std::string& s, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && isPlain(text[run])) ++run;
        s.append(text.data() + i, run - i);
        // Text that ends in a plain run leaves here, before text[run] would be read past the end.
        if (run == text.size()) break;
        const auto c = static_cast<unsigned char>(text[run]);
        s += "\\x";
        s += kHex[c >> 4];
        s += kHex[c & 0xF];
        i = run + 1;
    }
}

// The longest 64-bit number takes 20 characters with its sign, so the conversion fits in the
// buffer and its error code needs no test. to_chars ignores the locale, so no digit grouping can
// slip into JSON or CSV.
void appendNumber(std::string& s, long n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    s.append(buf, r.ptr);
}

// The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so 32
// are enough. Very large and very small values come out with an exponent.
void appendFullPrecision(std::string& s, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

// A missing value adds nothing: a blank column in text, an empty field in CSV. JSON needs null
// there and so tests the value itself.
void appendValue(std::string& s, const std::optional<double>& v) {
    if (v) appendFullPrecision(s, *v);
}

void writeBuffer(std::ostream& out, const std::string& s) {
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

// --- Text -----------------------------------------------------------------------------------

class TextWriter final : public ReportWriter {
  public:
    explicit TextWriter(std::ostream& out) : out_(out) {}

    // The header is copied because each later writeCase prints from it; begin must therefore come
    // before the first case.
    void begin(const ReportHeader& header) override { header_ = header; }

    // A corrupted case gets its heading and the reason, then returns before the title,
    // configuration, flow, cells or messages of the view are used.
    void writeCase(const CaseView& view, std::string_view error) override {
        std::string& s = buffer_;
        s.clear();
        // The blank line goes in front of each case but the first, so a listing neither starts nor
        // ends with one. A corrupted case counts as a case here too.
        if (!first_) s += '\n';
        first_ = false;
        s += "Case ";
        appendNumber(s, view.number);
        s += " of ";
        appendNumber(s, header_.caseCount);
        s += " in ";
        appendPrintable(s, header_.fileName);
        s += '\n';
        if (view.corrupted) {
            s += "Not shown: ";
            appendPrintable(s, error);
            s += '\n';
            writeBuffer(out_, s);
            return;
        }
        s += "Title: ";
        appendPrintable(s, view.title);
        s += "\nConfiguration: ";
        s += view.config.letters();
        s += "\nFlow category: ";
        appendPrintable(s, withoutTrailingBlanks(view.flow.line));
        // The headings stand at the offsets that the rows pad to below: label 10, state 20, text
        // 32, value 43, unit 67. Change a width in both places.
        s += "\ncell name label     state       text       value                   unit\n";
        for (const CellView& c : view.cells) {
            // The buffer already holds the lines above, so column offsets are counted from where
            // this row starts.
            const std::size_t line = s.size();
            char number[8];
            const auto r = std::to_chars(number, number + sizeof number, int{c.cell});
            // Right-aligns the number in four columns: one digit gets three blanks, three digits
            // get one. The min keeps a longer number from turning the count negative, which the
            // cast would make huge.
            s.append(static_cast<std::size_t>(4 - std::min<long>(4, r.ptr - number)), ' ');
            s.append(number, r.ptr);
            s += ' ';
            appendPrintable(s, kCatalogue[c.cell].shortName);
            padTo(s, line + 10);
            appendPrintable(s, c.label);
            padTo(s, line + 20);
            s += stateName(c.state);
            padTo(s, line + 32);
            appendPrintable(s, c.text);
            // The padding goes in even when no value follows; the loop at the end of the row takes
            // such trailing blanks off again.
            padTo(s, line + 43);
            appendValue(s, c.value);
            // A unit without a value is left out here, while the JSON and CSV forms write the unit
            // in either case.
            if (c.value && !c.unit.empty()) {
                padTo(s, line + 67);
                appendPrintable(s, c.unit);
            }
            while (s.size() > line && s.back() == ' ') s.pop_back();
            s += '\n';
        }
        if (view.messages.empty()) {
            s += "Messages: none\n";
            writeBuffer(out_, s);
            return;
        }
        s += "Messages:\n";
        for (const DialogueEvent& e : view.messages) {
            const std::size_t line = s.size();
            s += "  ";
            s += kindName(e.kind);
            padTo(s, line + 12);
            appendPrintable(s, e.text);
            // A question also shows the key it was answered with. The one-character view sends the
            // key through the same escaping as other text, so an Escape key prints as \x1B.
            if (e.kind == DialogueEvent::Kind::Question) {
                s += "  -> ";
                if (e.key)
                    appendPrintable(s, std::string_view(&*e.key, 1));
                else
                    s += "any other key";
            }
            s += '\n';
        }
        writeBuffer(out_, s);
    }

    void end() override {}

  private:
    std::ostream& out_;
    ReportHeader header_;
    bool first_ = true;
    std::string buffer_;
};

// --- JSON -----------------------------------------------------------------------------------

void appendJsonString(std::string& s, std::string_view raw) {
    s += '"';
    // Taken after the opening quote, so that the pass below escapes neither that quote nor the
    // JSON already in the buffer.
    const std::size_t start = s.size();
    // The bytes are escaped twice: a byte 0xE9 becomes \xE9 here and \\xE9 below. A JSON parser
    // therefore gives back the text \xE9, the same form that printable() returns, and not the raw
    // byte.
    appendPrintable(s, raw);
    // Printable text holds no control characters; only quotes and backslashes need escaping.
    for (std::size_t i = start; i < s.size(); ++i) {
        if (s[i] == '"' || s[i] == '\\') {
            s.insert(i, 1, '\\');
            // The insert moved the character one place right. Without this step the loop would
            // meet it again and add backslashes without end.
            ++i;
        }
    }
    s += '"';
}

// The classification's parts; category, attachment and recommendation are null when a
// precondition (a fourth ambient line, a missing length scale) left the case unclassified.
void appendFlowJson(std::string& s, const FlowClassification& f) {
    // The three names are asked for only when the outcome is Classified; the line is written in
    // either case.
    const bool classified = f.outcome == VexlorOutcome::Classified;
    s += "{\"category\": ";
    if (classified)
        appendJsonString(s, f.categoryName());
    else
        s += "null";
    s += ", \"attachment\": ";
    if (classified)
        appendJsonString(s, f.attachmentName());
    else
        s += "null";
    s += ", \"recommendation\": ";
    if (classified)
        appendJsonString(s, f.recommendation());
    else
        s += "null";
    s += ", \"line\": ";
    appendJsonString(s, f.line);
    s += "}";
}

class JsonWriter final : public ReportWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void begin(const ReportHeader& header) override {
        header_ = header;
        out_ << '[';
    }

    // A corrupted case yields an object with the same keys as a good one, with null for
    // configuration and flow and an empty cell list, so scripts can read each object alike.
    void writeCase(const CaseView& view, std::string_view error) override {
        std::string& s = buffer_;
        s.clear();
        // The comma is written before each later case, since a writer cannot know which case is
        // the last.
        s += first_ ? "\n" : ",\n";
        first_ = false;
        s += "  {\n    \"file\": ";
        appendJsonString(s, header_.fileName);
        s += ",\n    \"case\": ";
        appendNumber(s, view.number);
        s += ",\n    \"cases\": ";
        appendNumber(s, header_.caseCount);
        s += ",\n    \"status\": ";
        s += view.corrupted ? "\"corrupted\"" : "\"ok\"";
        s += ",\n    \"error\": ";
        if (view.corrupted)
            appendJsonString(s, error);
        else
            s += "null";
        s += ",\n    \"title\": ";
        appendJsonString(s, view.title);
        s += ",\n    \"configuration\": ";
        if (view.corrupted)
            s += "null";
        else
            appendJsonString(s, view.config.letters());
        s += ",\n    \"flowCategory\": ";
        if (view.corrupted)
            s += "null";
        else
            appendFlowJson(s, view.flow);
        s += ",\n    \"cells\": [";
        if (!view.corrupted) {
            bool firstCell = true;
            for (const CellView& c : view.cells) {
                s += firstCell ? "\n" : ",\n";
                firstCell = false;
                s += "      {\"cell\": ";
                appendNumber(s, int{c.cell});
                s += ", \"name\": ";
                appendJsonString(s, kCatalogue[c.cell].shortName);
                s += ", \"label\": ";
                appendJsonString(s, c.label);
                s += ", \"state\": ";
                appendJsonString(s, stateName(c.state));
                s += ", \"text\": ";
                appendJsonString(s, c.text);
                s += ", \"value\": ";
                if (c.value)
                    appendFullPrecision(s, *c.value);
                else
                    s += "null";
                s += ", \"unit\": ";
                appendJsonString(s, c.unit);
                s += "}";
            }
            // A good case without cells still gets this break, which leaves white space inside the
            // brackets and is valid JSON.
            s += "\n    ";
        }
        s += "],\n    \"messages\": [";
        bool firstMessage = true;
        for (const DialogueEvent& e : view.messages) {
            s += firstMessage ? "\n" : ",\n";
            firstMessage = false;
            s += "      {\"kind\": ";
            appendJsonString(s, kindName(e.kind));
            s += ", \"text\": ";
            appendJsonString(s, e.text);
            // The key field appears on questions alone. Null there stands for what the text form
            // prints as "any other key".
            if (e.kind == DialogueEvent::Kind::Question) {
                s += ", \"key\": ";
                if (e.key)
                    appendJsonString(s, std::string_view(&*e.key, 1));
                else
                    s += "null";
            }
            s += "}";
        }
        if (!firstMessage) s += "\n    ";
        s += "]\n  }";
        writeBuffer(out_, s);
    }

    // With no case written the bracket follows the opening one directly, giving []; otherwise it
    // goes on a line of its own.
    void end() override { out_ << (first_ ? "]\n" : "\n]\n"); }

  private:
    std::ostream& out_;
    ReportHeader header_;
    bool first_ = true;
    std::string buffer_;
};

// --- CSV ------------------------------------------------------------------------------------

// Quoted when a spreadsheet would otherwise split, join or trim it.
void appendCsvField(std::string& s, std::string_view raw) {
    const std::size_t start = s.size();
    // Line breaks have become \x0A and the like after this, so commas, quotes and blanks at the
    // ends are all that is left to test for.
    appendPrintable(s, raw);
    // This view points into s and is stale once s changes, so the decision is made before the
    // inserts below.
    const std::string_view text(s.data() + start, s.size() - start);
    const bool quote = text.find_first_of(",\"") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return;
    for (std::size_t i = start; i < s.size(); ++i) {
        if (s[i] == '"') {
            s.insert(i, 1, '"');
            ++i;
        }
    }
    // Added after the inner quotes are doubled, or it would be doubled as well. The field a,"b"
    // ends up as "a,""b""".
    s.insert(start, 1, '"');
    s += '"';
}

class CsvWriter final : public ReportWriter {
  public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}

    // The column line is written even if no case follows. Rows carry neither the file name nor the
    // case count, so the header is not kept.
    void begin(const ReportHeader&) override {
        out_ << "case,cell,name,label,state,text,value,unit\n";
    }

    void writeCase(const CaseView& view, std::string_view) override {
        if (view.corrupted) return;  // the error line on standard error names it
        std::string& s = buffer_;
        s.clear();
        for (const CellView& c : view.cells) {
            appendNumber(s, view.number);
            s += ',';
            appendNumber(s, int{c.cell});
            s += ',';
            appendCsvField(s, kCatalogue[c.cell].shortName);
            s += ',';
            appendCsvField(s, c.label);
            s += ',';
            // Written without the quoting test, so state names must hold no comma, quote or line
            // break.
            s += stateName(c.state);
            s += ',';
            appendCsvField(s, c.text);
            s += ',';
            appendValue(s, c.value);
            s += ',';
            appendCsvField(s, c.unit);
            s += '\n';
        }
        writeBuffer(out_, s);
    }

    void end() override {}

  private:
    std::ostream& out_;
    std::string buffer_;
};

}  // namespace

// Names match exactly: "JSON" or an empty name gives nullopt, which the caller must handle.
std::optional<ReportFormat> reportFormatNamed(std::string_view name) {
    if (name == "text") return ReportFormat::Text;
    if (name == "json") return ReportFormat::Json;
    if (name == "csv") return ReportFormat::Csv;
    return std::nullopt;
}

// The writer keeps a reference to the stream, so the stream must outlive it.
std::unique_ptr<ReportWriter> makeReportWriter(ReportFormat format, std::ostream& out) {
    switch (format) {
        case ReportFormat::Json:
            return std::make_unique<JsonWriter>(out);
        case ReportFormat::Csv:
            return std::make_unique<CsvWriter>(out);
        case ReportFormat::Text:
            break;
    }
    return std::make_unique<TextWriter>(out);
}

std::string printable(std::string_view text) {
    std::string s;
    // A lower bound, as each escaped byte takes four characters.
    s.reserve(text.size());
    appendPrintable(s, text);
    return s;
}

std::string fullPrecision(double v) {
    std::string s;
    appendFullPrecision(s, v);
    return s;
}

}  // namespace difmix::cli
