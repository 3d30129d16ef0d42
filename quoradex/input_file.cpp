// Reading the diffuser input file line by line, with a message for the first
// thing a user has to fix.
#include "quoradex/input_file.h"

#include <optional>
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

// The blank-separated fields of one line, taken in order.
class Fields {
  public:
    Fields(std::string_view line, int lineNo) : rest_(line), lineNo_(lineNo) {}

    std::optional<std::string_view> next() {
        std::size_t start = 0;
        while (start < rest_.size() && isBlank(rest_[start])) ++start;
        if (start == rest_.size()) return std::nullopt;
        std::size_t end = start;
        while (end < rest_.size() && !isBlank(rest_[end])) ++end;
        const std::string_view token = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
        return token;
    }

    int lineNo() const { return lineNo_; }

  private:
    std::string_view rest_;
    int lineNo_;
};

class Reader {
  public:
    explicit Reader(std::string_view text) : lines_(splitLines(text)) {}

    std::variant<Diffuser, InputError> read();

  private:
    // The line `lineNo`, or an error naming what the file lacks.
    std::optional<std::string_view> line(int lineNo, const std::string& what) {
        if (lineNo <= static_cast<int>(lines_.size())) {
            return lines_[static_cast<std::size_t>(lineNo - 1)];
        }
        fail(lineNo, "the file ends before " + what);
        return std::nullopt;
    }

    std::optional<long> integer(Fields& fields, const std::string& what) {
        const auto token = fields.next();
        if (!token) {
            fail(fields.lineNo(), "missing " + what);
            return std::nullopt;
        }
        const auto value = parseInteger(*token);
        if (!value) {
            fail(fields.lineNo(), what + " " + quoted(*token) + " is not a whole number");
        }
        return value;
    }

    std::optional<double> real(Fields& fields, const std::string& what) {
        const auto token = fields.next();
        if (!token) {
            fail(fields.lineNo(), "missing " + what);
            return std::nullopt;
        }
        const auto value = parseReal(*token);
        if (!value) fail(fields.lineNo(), what + " " + quoted(*token) + " is not a number");
        return value;
    }

    std::optional<double> positive(Fields& fields, const std::string& what) {
        const auto value = real(fields, what);
        if (value && !(*value > 0.0)) {
            fail(fields.lineNo(), what + " must be greater than 0");
            return std::nullopt;
        }
        return value;
    }

    void fail(int lineNo, std::string message) { error_ = InputError{lineNo, std::move(message)}; }

    bool readSection(int index, int lineNo, int expectedFirst, int np, Section& section);

    std::vector<std::string_view> lines_;
    InputError error_;
};

bool Reader::readSection(int index, int lineNo, int expectedFirst, int np, Section& section) {
    const std::string of = " of section " + std::to_string(index);
    const auto text = line(lineNo, "the line of section " + std::to_string(index));
    if (!text) return false;
    Fields fields(*text, lineNo);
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

    // The sections follow each other from the far end: each starts one port
    // after the last one of the section before.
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

    const auto title = line(1, "the title line");
    if (!title) return error_;
    diffuser.title = std::string(title->substr(0, kMaxTitle));

    const auto counts = line(2, "the line of np, ns and drho/rho");
    if (!counts) return error_;
    Fields countFields(*counts, 2);
    const auto np = integer(countFields, "the number of ports");
    if (!np) return error_;
    const auto ns = integer(countFields, "the number of sections");
    if (!ns) return error_;
    const auto drho = positive(countFields, "drho/rho");
    if (!drho) return error_;
    if (*np > kMaxPorts) return InputError{2, "more than 400 ports (" + std::to_string(*np) + ")"};
    if (*np < 1) return InputError{2, "the number of ports must be at least 1"};
    if (*ns > kMaxSections) {
        return InputError{2, "more than 20 sections (" + std::to_string(*ns) + ")"};
    }
    if (*ns < 1) return InputError{2, "the number of sections must be at least 1"};
    diffuser.np = static_cast<int>(*np);
    diffuser.drho = *drho;

    const auto shape = line(3, "the port shape line");
    if (!shape) return error_;
    const std::size_t letter = shape->find_first_not_of(" \t");
    const bool bell = letter != std::string_view::npos && ((*shape)[letter] | 0x20) == 'b';
    diffuser.shape = bell ? PortShape::BellMouthed : PortShape::SharpEdged;

    int nextPort = 1;
    for (int i = 1; i <= *ns; ++i) {
        Section section;
        if (!readSection(i, 3 + i, nextPort, diffuser.np, section)) return error_;
        diffuser.sections.push_back(section);
        nextPort = section.lastPort + 1;
    }
    const int lastSectionLine = 3 + static_cast<int>(*ns);
    if (nextPort - 1 != diffuser.np) {
        return InputError{lastSectionLine, "the last section ends at port " +
                                               std::to_string(nextPort - 1) + ", but there are " +
                                               std::to_string(diffuser.np) + " ports"};
    }

    const auto flow = line(lastSectionLine + 1, "the line of Manning's n and Qd");
    if (!flow) return error_;
    Fields flowFields(*flow, lastSectionLine + 1);
    const auto n = real(flowFields, "Manning's n");
    if (!n) return error_;
    const auto Qd = positive(flowFields, "the desired flow Qd");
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
