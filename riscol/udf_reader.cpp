// The UDF case layout as the plume programs read it, with Fortran formatted input:
//   line 1   the case identification (80 columns)
//   line 2   eight flags, 8I2
//   line 3   Q F10.0, NP I10, DIA ANGLE DEPTH 3F10.0
//   line 4   current, horizontal angle, spacing 3F10.0
//   optional F5.0 2I5 3I2 6F5.0 2I5 (when flag 3 is 1); columns 22-26 the printout interval
//   line 5   NL I10, SI TI 2F10.0
//   NL lines depth, salinity, temperature 3F10.0
#include "riscol/udf_reader.h"

#include <optional>

#include "fixedio/fortran_format.h"

namespace riscol {
namespace {

// Field bytes quoted in a message: anything unprintable becomes "?".
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        out.push_back(u >= 32 && u < 127 ? c : '?');
    }
    return out;
}

std::string caseName(int number) {
    return " CASE NO." + fixedio::formatI(number, 4);
}

std::string trimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Reads the fields of one line in order; the first field that does not convert is
// remembered with its columns so that the message can point at it.
class LineFields {
  public:
    LineFields(const std::string& line, int lineInCase) : reader_(line), lineInCase_(lineInCase) {}

    float real(int w) {
        const std::size_t column = reader_.column();
        const std::string raw = reader_.peek(w);
        const auto value = reader_.readF(w, 0);
        if (!value) fail(column, w, raw, "A NUMBER");
        return value.value_or(0.0f);
    }

    int integer(int w) {
        const std::size_t column = reader_.column();
        const std::string raw = reader_.peek(w);
        const auto value = reader_.readI(w);
        if (!value) fail(column, w, raw, "A WHOLE NUMBER");
        return value.value_or(0);
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    void fail(std::size_t column, int w, const std::string& raw, const char* expected) {
        if (!error_.empty()) return;
        error_ = " LINE" + fixedio::formatI(lineInCase_, 3) + " OF THE CASE, COLUMNS " +
                 std::to_string(column) + "-" + std::to_string(column + w - 1) + ": \"" +
                 printable(raw) + "\" IS NOT " + expected + ".";
    }

    fixedio::RecordReader reader_;
    int lineInCase_;
    std::string error_;
};

bool isBlank(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

// Whether a line is, beyond doubt, the flags line of a case: eight I2 fields, none of them
// blank, as DIFMIX writes them. Number lines never pass: their 10-column fields are
// right-aligned, so columns 1-16 hold blanks, or a point that I2 does not read.
bool readsAsFlags(const std::string& line) {
    fixedio::RecordReader r(line);
    for (int i = 0; i < 8; ++i) {
        const std::string field = r.peek(2);
        if (field == "  " || !r.readI(2)) return false;
    }
    return true;
}

}  // namespace

bool UdfReader::readLine(std::string& line) {
    if (!ahead_.empty()) {
        line = std::move(ahead_.front());
        ahead_.pop_front();
        return true;
    }
    return fixedio::readRecord(in_, line);
}

bool UdfReader::peekLine(std::string& line) {
    if (ahead_.empty()) {
        std::string next;
        if (!fixedio::readRecord(in_, next)) return false;
        ahead_.push_back(std::move(next));
    }
    line = ahead_.front();
    return true;
}

bool UdfReader::onlyBlankLinesLeft() {
    std::vector<std::string> blanks;
    std::string next;
    while (readLine(next)) {
        if (!isBlank(next)) {
            ahead_.push_front(std::move(next));
            ahead_.insert(ahead_.begin(), std::make_move_iterator(blanks.begin()),
                          std::make_move_iterator(blanks.end()));
            return false;
        }
        blanks.push_back(std::move(next));
    }
    return true;
}

ReadResult UdfReader::next() {
    ReadResult result;
    if (finished_) return result;
    std::string line;
    if (!readLine(line) || (isBlank(line) && onlyBlankLinesLeft())) {
        // Blank lines after the last case end the UDF; they are no case cut short.
        finished_ = true;
        return result;
    }
    UdfCase& c = result.udfCase;
    c.number = ++caseCount_;
    c.lines.push_back(line);
    c.id = fixedio::RecordReader(line).readA(80);

    std::vector<std::string> errors;  // conversion errors of lines whose layout is known
    auto fatal = [&](std::vector<std::string> message) {
        finished_ = true;
        result.status = ReadStatus::Fatal;
        message.push_back(" CASE I.D. " + trimRight(printable(c.id)));
        message.push_back(" THE REST OF THE UDF CANNOT BE READ.");
        result.message = std::move(message);
        return result;
    };
    auto nextLine = [&]() -> std::optional<std::string> {
        std::string text;
        if (!readLine(text)) return std::nullopt;
        c.lines.push_back(text);
        return text;
    };
    auto truncated = [&](int lineInCase) {
        return fatal({" THE UDF ENDS IN THE MIDDLE OF" + caseName(c.number) + ": LINE" +
                      fixedio::formatI(lineInCase, 3) + " OF THE CASE IS MISSING."});
    };

    // Line 2: the flags. Flag 3 decides whether the optional line follows.
    auto flagsLine = nextLine();
    if (!flagsLine) return truncated(2);
    {
        LineFields f(*flagsLine, 2);
        for (int& flag : c.flags) flag = f.integer(2);
        std::string after;
        if (!f.ok() && peekLine(after) && readsAsFlags(after)) {
            // The "title" was a line too many of the case before (its ambient line count is
            // smaller than its lines): the case starts one line later.
            result.status = ReadStatus::Skipped;
            result.message = {" UDF ERROR BEFORE" + caseName(c.number) + ":",
                              " A LINE THAT BELONGS TO NO CASE WAS PASSED OVER: \"" +
                                  trimRight(printable(line)) + "\"",
                              " (THE AMBIENT LINE COUNT OF THE CASE BEFORE IS TOO SMALL?)"};
            ahead_.push_front(*flagsLine);
            --caseCount_;
            return result;
        }
        if (!f.ok()) {
            return fatal({" UDF ERROR IN" + caseName(c.number) + ":" + f.error(),
                          " WITHOUT THE FLAGS THE NEXT CASE CANNOT BE FOUND."});
        }
    }

    // Line 3: discharge.
    auto line3 = nextLine();
    if (!line3) return truncated(3);
    {
        LineFields f(*line3, 3);
        c.q = f.real(10);
        c.np = f.integer(10);
        c.dia = f.real(10);
        c.angle = f.real(10);
        c.depth = f.real(10);
        if (!f.ok()) errors.push_back(f.error());
    }

    // Line 4: current, horizontal angle and port spacing; only the spacing is used.
    auto line4 = nextLine();
    if (!line4) return truncated(4);
    {
        LineFields f(*line4, 4);
        f.real(10);
        f.real(10);
        c.space = f.real(10);
        if (!f.ok()) errors.push_back(f.error());
    }

    int lineInCase = 5;
    if (c.flags[2] == 1) {
        auto optional = nextLine();
        if (!optional) return truncated(5);
        LineFields f(*optional, 5);
        f.real(5);
        f.integer(5);
        f.integer(5);
        for (int i = 0; i < 3; ++i) f.integer(2);
        const float interval = f.real(5);
        for (int i = 0; i < 5; ++i) f.real(5);
        f.integer(5);
        f.integer(5);
        if (!f.ok()) errors.push_back(f.error());
        if (interval > 0.0f) {
            c.printInterval = interval;
            c.printIntervalDefault = false;
        }
        ++lineInCase;
    }

    // Line 5: number of ambient lines and the effluent.
    auto line5 = nextLine();
    if (!line5) return truncated(lineInCase);
    int nl = 0;
    {
        LineFields f(*line5, lineInCase);
        nl = f.integer(10);
        const bool countRead = f.ok();
        c.si = f.real(10);
        c.ti = f.real(10);
        if (!countRead) {
            // The count itself did not read: the case's end is unknown.
            return fatal({" UDF ERROR IN" + caseName(c.number) + ":" + f.error(),
                          " WITHOUT THE NUMBER OF AMBIENT LINES THE NEXT CASE CANNOT BE FOUND."});
        }
        if (!f.ok()) errors.push_back(f.error());
    }
    ++lineInCase;

    for (int k = 0; k < nl; ++k, ++lineInCase) {
        auto ambient = nextLine();
        if (!ambient) return truncated(lineInCase);
        LineFields f(*ambient, lineInCase);
        AmbientLine a;
        a.depth = f.real(10);
        a.salinity = f.real(10);
        a.temperature = f.real(10);
        std::string after;
        if (!f.ok() && peekLine(after) && readsAsFlags(after)) {
            // A title followed by flags: the next case has begun, the count was too large.
            c.lines.pop_back();
            ahead_.push_front(*ambient);
            errors.insert(errors.begin(), " THE CASE SAYS" + fixedio::formatI(nl, 5) +
                                              " AMBIENT LINES, BUT ONLY" + fixedio::formatI(k, 3) +
                                              " ARE PRESENT.");
            nl = k;
            break;
        }
        if (!f.ok()) errors.push_back(f.error());
        if (k < kMaxAmbientLines) c.ambient.lines.push_back(a);  // more are reported below
    }

    if (nl > kMaxAmbientLines) {
        errors.push_back(" THE CASE HAS" + fixedio::formatI(nl, 5) +
                         " AMBIENT LINES; AT MOST 30 CAN BE USED.");
    } else if (nl <= 0 && errors.empty()) {
        errors.push_back(" THE CASE HAS NO AMBIENT LINES.");
    }
    if (!errors.empty()) {
        result.status = ReadStatus::Skipped;
        result.message.push_back(" UDF ERROR IN" + caseName(c.number) + ":");
        result.message.push_back(errors.front());
        result.message.push_back(" CASE I.D. " + trimRight(printable(c.id)));
        result.message.push_back(" GOING TO NEXT DATA SET IF THERE IS ONE.");
        return result;
    }
    result.status = ReadStatus::Case;
    return result;
}

}  // namespace riscol
