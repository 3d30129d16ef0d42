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

// The most lines a usable case has: title, flags, discharge, current, optional, effluent and
// its ambient lines.
constexpr std::size_t kMaxCaseLines = 6 + kMaxAmbientLines;

std::string caseName(int number) {
    return " CASE NO." + fixedio::formatI(number, 4);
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

// The case being read: the result so far, the conversion errors of lines whose layout is
// known, the number of the line within the case and the ambient line count.
struct UdfReader::CaseRead {
    ReadResult result;
    std::vector<std::string> errors;
    int lineInCase = 1;
    int nl = 0;
    UdfCase& c() { return result.udfCase; }
};

std::optional<std::string> UdfReader::nextLine(CaseRead& r) {
    std::string text;
    if (!readLine(text)) {
        fatal(r, {" THE UDF ENDS IN THE MIDDLE OF" + caseName(r.c().number) + ": LINE" +
                  fixedio::formatI(r.lineInCase + 1, 3) + " OF THE CASE IS MISSING."});
        return std::nullopt;
    }
    ++r.lineInCase;
    // A case of more ambient lines than can be used is skipped, and its lines are never
    // copied: they are not kept, so that an ambient line count of a billion costs no memory.
    if (r.c().lines.size() < kMaxCaseLines) r.c().lines.push_back(text);
    return text;
}

void UdfReader::fatal(CaseRead& r, std::vector<std::string> message) {
    finished_ = true;
    r.result.status = ReadStatus::Fatal;
    message.push_back(" CASE I.D. " + std::string(fixedio::trimRight(printable(r.c().id))));
    message.push_back(" THE REST OF THE UDF CANNOT BE READ.");
    r.result.message = std::move(message);
}

// Line 2: the flags. Flag 3 decides whether the optional line follows.
bool UdfReader::readFlags(CaseRead& r) {
    const auto line = nextLine(r);
    if (!line) return false;
    UdfCase& c = r.c();
    udflayout::FieldReader f(*line, udflayout::kFlags);
    f.readThrough(udflayout::flags::kFlag8);
    for (int i = 0; i < udflayout::flags::kCount; ++i) {
        c.flags[static_cast<std::size_t>(i)] = f.integer(udflayout::flags::kFlag1 + i);
    }
    if (f.ok()) return true;
    std::string after;
    if (peekLine(after) && readsAsFlags(after)) {
        // The "title" was a line too many of the case before (its ambient line count is
        // smaller than its lines): the case starts one line later.
        r.result.status = ReadStatus::Skipped;
        r.result.message = {" UDF ERROR BEFORE" + caseName(c.number) + ":",
                            " A LINE THAT BELONGS TO NO CASE WAS PASSED OVER: \"" +
                                std::string(fixedio::trimRight(printable(c.lines.front()))) + "\"",
                            " (THE AMBIENT LINE COUNT OF THE CASE BEFORE IS TOO SMALL?)"};
        ahead_.push_front(*line);
        --caseCount_;
        return false;
    }
    fatal(r, {" UDF ERROR IN" + caseName(c.number) + ":" + fieldMessage(f, r.lineInCase),
              " WITHOUT THE FLAGS THE NEXT CASE CANNOT BE FOUND."});
    return false;
}

// Line 3: the discharge.
bool UdfReader::readDischarge(CaseRead& r) {
    const auto line = nextLine(r);
    if (!line) return false;
    namespace d = udflayout::discharge;
    udflayout::FieldReader f(*line, udflayout::kDischarge);
    f.readThrough(d::kPdep);
    UdfCase& c = r.c();
    c.q = f.real(d::kQt);
    c.np = f.integer(d::kNp);
    c.dia = f.real(d::kDia);
    c.angle = f.real(d::kVang);
    c.depth = f.real(d::kPdep);
    if (!f.ok()) r.errors.push_back(fieldMessage(f, r.lineInCase));
    return true;
}

// Line 4: current, horizontal angle and port spacing; only the spacing is used.
bool UdfReader::readCurrent(CaseRead& r) {
    const auto line = nextLine(r);
    if (!line) return false;
    udflayout::FieldReader f(*line, udflayout::kCurrent);
    f.readThrough(udflayout::current::kSpc);
    r.c().space = f.real(udflayout::current::kSpc);
    if (!f.ok()) r.errors.push_back(fieldMessage(f, r.lineInCase));
    return true;
}

// The optional line, when flag 3 announces it: the printout interval.
bool UdfReader::readOptional(CaseRead& r) {
    UdfCase& c = r.c();
    if (!udflayout::hasOptionalLine(c.flags[2])) return true;
    const auto line = nextLine(r);
    if (!line) return false;
    udflayout::FieldReader f(*line, udflayout::kOptional);
    f.readThrough(udflayout::optional::kInt4);
    const float interval = f.real(udflayout::optional::kReal1);
    if (!f.ok()) r.errors.push_back(fieldMessage(f, r.lineInCase));
    if (interval > 0.0f) {
        c.printInterval = interval;
        c.printIntervalDefault = false;
    }
    return true;
}

// Line 5: the number of ambient lines and the effluent.
bool UdfReader::readEffluent(CaseRead& r) {
    const auto line = nextLine(r);
    if (!line) return false;
    namespace e = udflayout::effluent;
    udflayout::FieldReader f(*line, udflayout::kEffluent);
    const bool countRead = f.readThrough(e::kCount);
    f.readThrough(e::kT);
    UdfCase& c = r.c();
    r.nl = f.integer(e::kCount);
    c.si = f.real(e::kS);
    c.ti = f.real(e::kT);
    if (!countRead) {
        // The count itself did not read: the case's end is unknown.
        fatal(r, {" UDF ERROR IN" + caseName(c.number) + ":" + fieldMessage(f, r.lineInCase),
                  " WITHOUT THE NUMBER OF AMBIENT LINES THE NEXT CASE CANNOT BE FOUND."});
        return false;
    }
    if (!f.ok()) r.errors.push_back(fieldMessage(f, r.lineInCase));
    return true;
}

// The ambient lines: depth, salinity and temperature. A title followed by flags where an
// ambient line belongs means that the count was too large and the next case has begun.
bool UdfReader::readAmbient(CaseRead& r) {
    UdfCase& c = r.c();
    for (int k = 0; k < r.nl; ++k) {
        const auto line = nextLine(r);
        if (!line) return false;
        namespace am = udflayout::ambient;
        udflayout::FieldReader f(*line, udflayout::kAmbient);
        f.readThrough(am::kTemperature);
        std::string after;
        if (!f.ok() && peekLine(after) && readsAsFlags(after)) {
            if (c.lines.size() == static_cast<std::size_t>(r.lineInCase)) c.lines.pop_back();
            ahead_.push_front(*line);
            r.errors.insert(r.errors.begin(), " THE CASE SAYS" + fixedio::formatI(r.nl, 5) +
                                                  " AMBIENT LINES, BUT ONLY" +
                                                  fixedio::formatI(k, 3) + " ARE PRESENT.");
            r.nl = k;
            return true;
        }
        // Only the first problem is reported: a count of a billion bad lines keeps one message.
        if (!f.ok() && r.errors.empty()) r.errors.push_back(fieldMessage(f, r.lineInCase));
        // More lines than can be used are read over and reported afterwards.
        if (k < kMaxAmbientLines) {
            c.ambient.lines.push_back(
                AmbientLine{f.real(am::kDepth), f.real(am::kSalinity), f.real(am::kTemperature)});
        }
    }
    return true;
}

// A case read to its end: usable, or skipped with the first thing wrong with it.
void UdfReader::finishCase(CaseRead& r) {
    if (r.nl > kMaxAmbientLines) {
        r.errors.push_back(" THE CASE HAS" + fixedio::formatI(r.nl, 5) +
                           " AMBIENT LINES; AT MOST 30 CAN BE USED.");
    } else if (r.nl <= 0 && r.errors.empty()) {
        r.errors.push_back(" THE CASE HAS NO AMBIENT LINES.");
    }
    if (r.errors.empty()) {
        r.result.status = ReadStatus::Case;
        return;
    }
    r.result.status = ReadStatus::Skipped;
    r.result.message = {" UDF ERROR IN" + caseName(r.c().number) + ":", r.errors.front(),
                        " CASE I.D. " + std::string(fixedio::trimRight(printable(r.c().id))),
                        " GOING TO NEXT DATA SET IF THERE IS ONE."};
}

ReadResult UdfReader::next() {
    CaseRead r;
    if (finished_) return r.result;
    std::string title;
    if (onlyBlankLinesLeft() || !readLine(title)) {
        // Blank lines after the last case end the UDF; they are no case cut short.
        finished_ = true;
        return r.result;
    }
    UdfCase& c = r.c();
    c.number = ++caseCount_;
    c.lines.push_back(title);
    udflayout::FieldReader f(title, udflayout::kTitle);
    f.readThrough(udflayout::title::kId);
    c.id = f.text(udflayout::title::kId);

    if (readFlags(r) && readDischarge(r) && readCurrent(r) && readOptional(r) && readEffluent(r) &&
        readAmbient(r)) {
        finishCase(r);
    }
    return std::move(r.result);
}

}  // namespace riscol
