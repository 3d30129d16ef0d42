// RISCOL's reading of UDF cases (the layout is udflayout's): it takes the flags, the discharge,
// the port spacing, the printout interval of the optional line, the effluent and the depth,
// salinity and temperature of each ambient line, and finds the next case after a bad one.
#include "riscol/udf_reader.h"

#include <optional>

#include "fixedio/fortran_format.h"
#include "udflayout/udf_layout.h"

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

// The message line for the first field of a line that did not convert, pointing at its columns.
std::string fieldMessage(const udflayout::FieldError& e, int lineInCase) {
    const char* expected = e.kind == udflayout::Kind::Integer ? "A WHOLE NUMBER" : "A NUMBER";
    return " LINE" + fixedio::formatI(lineInCase, 3) + " OF THE CASE, COLUMNS " +
           std::to_string(e.column) + "-" + std::to_string(e.column + e.width - 1) + ": \"" +
           printable(e.raw) + "\" IS NOT " + expected + ".";
}

std::string fieldMessage(const udflayout::FieldReader& f, int lineInCase) {
    return fieldMessage(*f.error(), lineInCase);
}

bool isBlank(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

// Whether a line is, beyond doubt, the flags line of a case: eight I2 fields, none of them
// blank, as DIFMIX writes them. Number lines never pass: their 10-column fields are
// right-aligned, so columns 1-16 hold blanks, or a point that I2 does not read.
bool readsAsFlags(const std::string& line) {
    fixedio::RecordReader r(line);
    for (std::size_t i = udflayout::flags::kFlag1; i <= udflayout::flags::kFlag8; ++i) {
        const int w = udflayout::kFlags.fields[i].width;
        if (isBlank(r.peek(w)) || !r.readI(w)) return false;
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
    for (const std::string& line : ahead_) {
        if (!isBlank(line)) return false;
    }
    if (!udflayout::onlyBlankLinesLeft(in_)) return false;
    ahead_.clear();
    return true;
}

ReadResult UdfReader::next() {
    ReadResult result;
    if (finished_) return result;
    std::string line;
    if (onlyBlankLinesLeft() || !readLine(line)) {
        // Blank lines after the last case end the UDF; they are no case cut short.
        finished_ = true;
        return result;
    }
    UdfCase& c = result.udfCase;
    c.number = ++caseCount_;
    c.lines.push_back(line);
    {
        udflayout::FieldReader f(line, udflayout::kTitle);
        f.readThrough(udflayout::title::kId);
        c.id = f.text(udflayout::title::kId);
    }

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
        udflayout::FieldReader f(*flagsLine, udflayout::kFlags);
        f.readThrough(udflayout::flags::kFlag8);
        for (int i = 0; i < udflayout::flags::kCount; ++i) {
            c.flags[static_cast<std::size_t>(i)] = f.integer(udflayout::flags::kFlag1 + i);
        }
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
            return fatal({" UDF ERROR IN" + caseName(c.number) + ":" + fieldMessage(f, 2),
                          " WITHOUT THE FLAGS THE NEXT CASE CANNOT BE FOUND."});
        }
    }

    // Line 3: discharge.
    auto line3 = nextLine();
    if (!line3) return truncated(3);
    {
        namespace d = udflayout::discharge;
        udflayout::FieldReader f(*line3, udflayout::kDischarge);
        f.readThrough(d::kPdep);
        c.q = f.real(d::kQt);
        c.np = f.integer(d::kNp);
        c.dia = f.real(d::kDia);
        c.angle = f.real(d::kVang);
        c.depth = f.real(d::kPdep);
        if (!f.ok()) errors.push_back(fieldMessage(f, 3));
    }

    // Line 4: current, horizontal angle and port spacing; only the spacing is used.
    auto line4 = nextLine();
    if (!line4) return truncated(4);
    {
        udflayout::FieldReader f(*line4, udflayout::kCurrent);
        f.readThrough(udflayout::current::kSpc);
        c.space = f.real(udflayout::current::kSpc);
        if (!f.ok()) errors.push_back(fieldMessage(f, 4));
    }

    int lineInCase = 5;
    if (udflayout::hasOptionalLine(c.flags[2])) {
        auto optional = nextLine();
        if (!optional) return truncated(5);
        udflayout::FieldReader f(*optional, udflayout::kOptional);
        f.readThrough(udflayout::optional::kInt4);
        const float interval = f.real(udflayout::optional::kReal1);
        if (!f.ok()) errors.push_back(fieldMessage(f, 5));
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
        namespace e = udflayout::effluent;
        udflayout::FieldReader f(*line5, udflayout::kEffluent);
        const bool countRead = f.readThrough(e::kCount);
        f.readThrough(e::kT);
        nl = f.integer(e::kCount);
        c.si = f.real(e::kS);
        c.ti = f.real(e::kT);
        if (!countRead) {
            // The count itself did not read: the case's end is unknown.
            return fatal({" UDF ERROR IN" + caseName(c.number) + ":" + fieldMessage(f, lineInCase),
                          " WITHOUT THE NUMBER OF AMBIENT LINES THE NEXT CASE CANNOT BE FOUND."});
        }
        if (!f.ok()) errors.push_back(fieldMessage(f, lineInCase));
    }
    ++lineInCase;

    for (int k = 0; k < nl; ++k, ++lineInCase) {
        auto ambient = nextLine();
        if (!ambient) return truncated(lineInCase);
        namespace am = udflayout::ambient;
        udflayout::FieldReader f(*ambient, udflayout::kAmbient);
        f.readThrough(am::kTemperature);
        AmbientLine a;
        a.depth = f.real(am::kDepth);
        a.salinity = f.real(am::kSalinity);
        a.temperature = f.real(am::kTemperature);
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
        if (!f.ok()) errors.push_back(fieldMessage(f, lineInCase));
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
