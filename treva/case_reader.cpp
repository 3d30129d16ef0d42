// TREVA's reading of UDF cases (the layout is udflayout's): the flags, the discharge, the
// angle and spacing, SA/SM and the step of the optional line, the effluent and the depth,
// salinity, temperature and current of each ambient line. A short line reads as if padded
// with blanks, and a blank field is 0.
#include "treva/case_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixedio/fortran_format.h"
#include "udflayout/udf_layout.h"

namespace treva {
namespace {

// The most lines a usable case has: title, flags, discharge, current, optional, effluent and
// its ambient lines.
constexpr std::size_t kMaxCaseLines = 6 + kMaxAmbientLines;

// Reads the lines of one case in order and remembers them for the copy in the report, as many
// as a usable case has: the lines of a longer one are read again from the file for its copy,
// so that an ambient line count of a billion costs no memory.
class CaseLines {
  public:
    explicit CaseLines(std::istream& in) : in_(in) {}

    // The next line, or nullopt at the end of the file.
    std::optional<std::string> next(TrevaCase& kase) {
        std::string line;
        if (!fixedio::readRecord(in_, line)) return std::nullopt;
        if (line.find_first_not_of(' ') != std::string::npos) allBlank_ = false;
        ++count_;
        if (kase.udfLines.size() < kMaxCaseLines) kase.udfLines.push_back(line);
        return line;
    }

    bool allBlank() const { return allBlank_; }
    long count() const { return count_; }

  private:
    std::istream& in_;
    bool allBlank_ = true;
    long count_ = 0;
};

namespace am = udflayout::ambient;
namespace dis = udflayout::discharge;
namespace eff = udflayout::effluent;
namespace opt = udflayout::optional;

bool readAmbientLine(const std::string& line, AmbientLine& out) {
    udflayout::FieldReader f(line, udflayout::kAmbient);
    const bool ok = f.readThrough(am::kCurrent);
    out.depth = f.real(am::kDepth);
    out.salinity = f.real(am::kSalinity);
    out.temperature = f.real(am::kTemperature);
    out.current = f.real(am::kCurrent);
    return ok;
}

bool readOptionalLine(const std::string& line, TrevaCase& kase) {
    udflayout::FieldReader f(line, udflayout::kOptional);
    const bool ok = f.readThrough(opt::kInt4);
    kase.saSm = f.real(opt::kReal2);
    kase.step = f.real(opt::kReal3);
    return ok;
}

bool readTitleLine(const std::string& line, TrevaCase& kase) {
    udflayout::FieldReader f(line, udflayout::kTitle);
    f.readThrough(udflayout::title::kId);
    kase.id = f.text(udflayout::title::kId);
    return true;
}

bool readFlagsLine(const std::string& line, TrevaCase& kase) {
    udflayout::FieldReader f(line, udflayout::kFlags);
    const bool ok = f.readThrough(udflayout::flags::kFlag8);
    for (int i = 0; i < udflayout::flags::kCount; ++i) {
        kase.flags[static_cast<std::size_t>(i)] = f.integer(udflayout::flags::kFlag1 + i);
    }
    return ok;
}

bool readDischargeLine(const std::string& line, TrevaCase& kase) {
    udflayout::FieldReader f(line, udflayout::kDischarge);
    const bool ok = f.readThrough(dis::kPdep);
    kase.qt = f.real(dis::kQt);
    kase.np = f.integer(dis::kNp);
    kase.dia = f.real(dis::kDia);
    kase.vang = f.real(dis::kVang);
    kase.pdep = f.real(dis::kPdep);
    return ok;
}

bool readCurrentLine(const std::string& line, TrevaCase& kase) {
    namespace cur = udflayout::current;
    udflayout::FieldReader f(line, udflayout::kCurrent);
    const bool ok = f.readThrough(cur::kSpc);
    kase.uw = f.real(cur::kUw);
    kase.hang = f.real(cur::kHang);
    kase.space = f.real(cur::kSpc);
    return ok;
}

bool readEffluentLine(const std::string& line, TrevaCase& kase) {
    udflayout::FieldReader f(line, udflayout::kEffluent);
    const bool ok = f.readThrough(eff::kT);
    kase.nl = f.integer(eff::kCount);
    kase.s = f.real(eff::kS);
    kase.t = f.real(eff::kT);
    return ok;
}

bool passOver(const std::string&, TrevaCase&) {
    return true;
}

bool appendAmbientLine(const std::string& line, TrevaCase& kase) {
    AmbientLine a;
    if (!readAmbientLine(line, a)) return false;
    kase.ambient.push_back(a);
    return true;
}

using LineRead = bool (*)(const std::string&, TrevaCase&);

// Reads the next line of the case with `read`; a status when the case ends there: the end of
// the file inside the case (or only blank lines, which are no case), or a field that does not
// convert.
std::optional<ReadStatus> readLine(CaseLines& lines, TrevaCase& kase, LineRead read) {
    const auto line = lines.next(kase);
    if (!line) return lines.allBlank() ? ReadStatus::EndOfFile : ReadStatus::Truncated;
    if (!read(*line, kase)) return ReadStatus::ConversionError;
    return std::nullopt;
}

// The ambient lines; more than the profile holds are passed over so that the next case is
// found where it starts.
std::optional<ReadStatus> readAmbientLines(CaseLines& lines, TrevaCase& kase) {
    if (kase.nl < 0) return ReadStatus::BadLineCount;
    const bool tooMany = kase.nl > kMaxAmbientLines;
    for (int i = 0; i < kase.nl; ++i) {
        if (auto end = readLine(lines, kase, tooMany ? passOver : appendAmbientLine)) return end;
    }
    if (tooMany) return ReadStatus::TooManyLines;
    if (kase.nl == 0) return ReadStatus::NoAmbientLines;
    return std::nullopt;
}

std::optional<ReadStatus> readLines(CaseLines& lines, TrevaCase& kase) {
    for (LineRead read : {readTitleLine, readFlagsLine, readDischargeLine, readCurrentLine}) {
        if (auto end = readLine(lines, kase, read)) return end;
    }
    if (kase.hasOptionalLine()) {
        if (auto end = readLine(lines, kase, readOptionalLine)) return end;
    }
    if (auto end = readLine(lines, kase, readEffluentLine)) return end;
    return readAmbientLines(lines, kase);
}

}  // namespace

ReadResult readCase(std::istream& udf) {
    ReadResult r;
    r.kase.step = 0.0f;  // a case without the optional line has no step of its own
    // Blank lines after the last case end the file, however many there are.
    if (udflayout::onlyBlankLinesLeft(udf)) {
        r.status = ReadStatus::EndOfFile;
        return r;
    }
    r.start = udf.tellg();
    CaseLines lines(udf);
    r.status = readLines(lines, r.kase).value_or(ReadStatus::Ok);
    r.lineCount = lines.count();
    if (r.status == ReadStatus::Truncated) r.linesFound = static_cast<int>(lines.count());
    return r;
}

void copyCaseLines(std::istream& udf, const ReadResult& result, fixedio::PrintFile& report) {
    const std::vector<std::string>& kept = result.kase.udfLines;
    if (result.lineCount <= static_cast<long>(kept.size())) {
        for (const std::string& line : kept) report.line(line);
        return;
    }
    const std::istream::pos_type after = udf.tellg();
    udf.clear();
    udf.seekg(result.start);
    std::string line;
    for (long i = 0; i < result.lineCount && fixedio::readRecord(udf, line); ++i) {
        report.line(line);
    }
    udf.clear();
    udf.seekg(after);
}

void prepareCase(TrevaCase& kase) {
    kase.saSmDefault = !kase.hasOptionalLine() || !(kase.saSm > 0.0f);
    if (kase.saSmDefault) kase.saSm = kDefaultSaSm;
    kase.stepDefault = !(kase.step > 0.0f);
    if (kase.stepDefault) kase.step = kDefaultStep;

    // Lines of equal depth keep their order in the file.
    std::stable_sort(kase.ambient.begin(), kase.ambient.end(),
                     [](const AmbientLine& a, const AmbientLine& b) { return a.depth < b.depth; });
}

}  // namespace treva
