// Reading the diffuser input file line by line, with a message for the first
// thing a user has to fix.
#include "quoradex/input_file.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quoradex/number_text.h"

namespace quoradex {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A token as it may appear in a message: printable, and not too long.
std::string quoted(std::string_view token) {
    constexpr std::size_t kShown = 24;
    std::string shown;
    for (const char c : token.substr(0, kShown)) {
        const auto u = static_cast<unsigned char>(c);
        shown += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    if (token.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

// The blank-separated fields of one record, taken in order. A number is
// looked for past the end of its line too, on the lines that follow (blank
// lines included), the way a Pascal read of a number skips line ends; the
// record ends with the line of its last field and the rest of that line is
// not read.
class Record {
  public:
    Record(const std::vector<std::string_view>& lines, std::size_t first, std::string name)
        : lines_(lines), line_(first), name_(std::move(name)) {
        if (line_ < lines_.size()) rest_ = lines_[line_];
    }

    // The next field, or empty at the end of the file.
    std::optional<std::string_view> next() {
        while (line_ < lines_.size()) {
            std::size_t start = 0;
            while (start < rest_.size() && isBlank(rest_[start])) ++start;
            if (start < rest_.size()) {
                std::size_t end = start;
                while (end < rest_.size() && !isBlank(rest_[end])) ++end;
                const std::string_view token = rest_.substr(start, end - start);
                rest_.remove_prefix(end);
                if (!started_) firstLine_ = line_;
                started_ = true;
                return token;
            }
            if (++line_ < lines_.size()) rest_ = lines_[line_];
        }
        return std::nullopt;
    }

    // Line number (from 1) of the field read last, or one past the end of the
    // file once it has run out.
    int lineNo() const { return static_cast<int>(line_) + 1; }
    // Line number (from 1) of the record's first field.
    int firstLineNo() const { return static_cast<int>(firstLine_) + 1; }
    // Index of the line after the record.
    std::size_t end() const { return line_ + 1; }

    // What the file lacks when it ends before `what`: the whole record when
    // none of it has been read.
    std::string missing(const std::string& what) const {
        return "the file ends before " + (started_ ? what : name_);
    }

  private:
    const std::vector<std::string_view>& lines_;
    std::size_t line_;
    std::size_t firstLine_ = 0;
    std::string_view rest_;
    std::string name_;
    bool started_ = false;
};

class Reader {
  public:
    explicit Reader(std::string_view text) : lines_(splitLines(text)) {}

    std::variant<Diffuser, InputError> read();

  private:
    int endLineNo() const { return static_cast<int>(lines_.size()) + 1; }

    // The next whole line, for the title and the port shape word.
    std::optional<std::string_view> line(const std::string& what) {
        if (next_ < lines_.size()) return lines_[next_++];
        fail(endLineNo(), "the file ends before " + what);
        return std::nullopt;
    }

    Record record(const std::string& name) const { return Record(lines_, next_, name); }

    std::optional<std::string_view> token(Record& fields, const std::string& what) {
        const auto token = fields.next();
        if (!token) fail(endLineNo(), fields.missing(what));
        return token;
    }

    std::optional<long> integer(Record& fields, const std::string& what) {
        const auto text = token(fields, what);
        if (!text) return std::nullopt;
        const auto value = parseInteger(*text);
        if (!value) {
            // A run of digits that does not fit is a whole number all the same.
            const std::size_t sign = (*text)[0] == '+' || (*text)[0] == '-' ? 1 : 0;
            const bool digits = text->size() > sign &&
                                text->find_first_not_of("0123456789", sign) == std::string::npos;
            fail(fields.lineNo(), what + " " + quoted(*text) +
                                      (digits ? " is too large" : " is not a whole number"));
        }
        return value;
    }

    std::optional<double> real(Record& fields, const std::string& what) {
        const auto text = token(fields, what);
        if (!text) return std::nullopt;
        const auto value = parseReal(*text);
        if (!value) fail(fields.lineNo(), what + " " + quoted(*text) + " is not a number");
        return value;
    }

    std::optional<double> positive(Record& fields, const std::string& what) {
        const auto value = real(fields, what);
        if (value && !(*value > 0.0)) {
            fail(fields.lineNo(), what + " must be greater than 0");
            return std::nullopt;
        }
        return value;
    }

    void fail(int lineNo, std::string message) { error_ = InputError{lineNo, std::move(message)}; }

    bool readSection(int index, int expectedFirst, int np, Section& section);

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;  // index of the line the next record starts on
    InputError error_;
};

bool Reader::readSection(int index, int expectedFirst, int np, Section& section) {
    const std::string of = " of section " + std::to_string(index);
    Record fields = record("the line of section " + std::to_string(index));
    const auto first = integer(fields, "the first port" + of);
    if (!first) return false;
    const auto last = integer(fields, "the last port" + of);
    if (!last) return false;
    const auto D = positive(fields, "the pipe diameter" + of);
    if (!D) return false;
    const auto L = real(fields, "the length between ports" + of);
    if (!L) return false;
    const auto dz = real(fields, "dz between ports" + of);
    if (!dz) return false;
    const auto d = positive(fields, "the port diameter" + of);
    if (!d) return false;
    next_ = fields.end();

    // The sections follow each other from the far end: each starts one port
    // after the last one of the section before.
    const int lineNo = fields.firstLineNo();
    const std::string name = "section " + std::to_string(index);
    if (*first != expectedFirst) {
        fail(lineNo, name + " starts at port " + std::to_string(*first) +
                         "; it must start at port " + std::to_string(expectedFirst));
        return false;
    }
    if (*last < *first) {
        fail(lineNo, name + " ends at port " + std::to_string(*last) + ", before its first port " +
                         std::to_string(*first));
        return false;
    }
    if (*last > np) {
        fail(lineNo, name + " ends at port " + std::to_string(*last) + ", but there are only " +
                         std::to_string(np) + " ports");
        return false;
    }
    section = Section{static_cast<int>(*first), static_cast<int>(*last), *D, *L, *dz, *d};
    return true;
}

std::variant<Diffuser, InputError> Reader::read() {
    Diffuser diffuser;

    const auto title = line("the title line");
    if (!title) return error_;
    diffuser.title = std::string(title->substr(0, kMaxTitle));

    Record counts = record("the line of np, ns and drho/rho");
    const auto np = integer(counts, "the number of ports");
    if (!np) return error_;
    const auto ns = integer(counts, "the number of sections");
    if (!ns) return error_;
    const auto drho = positive(counts, "drho/rho");
    if (!drho) return error_;
    next_ = counts.end();
    const int countsLine = counts.firstLineNo();
    if (*np > kMaxPorts) {
        return InputError{countsLine, "more than 400 ports (" + std::to_string(*np) + ")"};
    }
    if (*np < 1) return InputError{countsLine, "the number of ports must be at least 1"};
    if (*ns > kMaxSections) {
        return InputError{countsLine, "more than 20 sections (" + std::to_string(*ns) + ")"};
    }
    if (*ns < 1) return InputError{countsLine, "the number of sections must be at least 1"};
    diffuser.np = static_cast<int>(*np);
    diffuser.drho = *drho;

    // The shape word is the whole line after the counts, blank or not.
    const auto shape = line("the port shape line");
    if (!shape) return error_;
    const std::size_t letter = shape->find_first_not_of(" \t");
    const bool bell = letter != std::string_view::npos && ((*shape)[letter] | 0x20) == 'b';
    diffuser.shape = bell ? PortShape::BellMouthed : PortShape::SharpEdged;

    int nextPort = 1;
    for (int i = 1; i <= *ns; ++i) {
        Section section;
        if (!readSection(i, nextPort, diffuser.np, section)) return error_;
        diffuser.sections.push_back(section);
        nextPort = section.lastPort + 1;
    }
    if (nextPort - 1 != diffuser.np) {
        return InputError{static_cast<int>(next_),
                          "the last section ends at port " + std::to_string(nextPort - 1) +
                              ", but there are " + std::to_string(diffuser.np) + " ports"};
    }

    Record flow = record("the line of Manning's n and Qd");
    const auto n = real(flow, "Manning's n");
    if (!n) return error_;
    const auto Qd = positive(flow, "the desired flow Qd");
    if (!Qd) return error_;
    diffuser.manningN = *n;
    diffuser.Qd = *Qd;
    return diffuser;
}

}  // namespace

std::variant<Diffuser, InputError> parseDiffuser(std::string_view text) {
    return Reader(text).read();
}

}  // namespace quoradex
