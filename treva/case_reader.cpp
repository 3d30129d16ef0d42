// TREVA's reading of UDF cases (the layout is udflayout's): the flags, the discharge, the
// angle and spacing, SA/SM and the step of the optional line, the effluent and the depth,
// salinity, temperature and current of each ambient line. A short line reads as if padded
// with blanks, and a blank field is 0.
#include "treva/case_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "fixedio/fortran_format.h"
#include "udflayout/udf_layout.h"

namespace treva {
namespace {

// Reads the lines of one case in order and remembers them for the copy in the report.
class CaseLines {
  public:
    explicit CaseLines(std::istream& in) : in_(in) {}

    // The next line, or nullopt at the end of the file.
    std::optional<std::string> next(TrevaCase& kase) {
        std::string line;
        if (!fixedio::readRecord(in_, line)) return std::nullopt;
        if (line.find_first_not_of(' ') != std::string::npos) allBlank_ = false;
        kase.udfLines.push_back(line);
        return line;
    }

    bool allBlank() const { return allBlank_; }

  private:
    std::istream& in_;
    bool allBlank_ = true;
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

ReadResult fail(ReadResult r, ReadStatus status) {
    r.status = status;
    return r;
}

}  // namespace

ReadResult readCase(std::istream& udf) {
    ReadResult r;
    TrevaCase& k = r.kase;
    k.step = 0.0f;  // a case without the optional line has no step of its own
    // Blank lines after the last case end the file, however many there are.
    if (udflayout::onlyBlankLinesLeft(udf)) return fail(std::move(r), ReadStatus::EndOfFile);
    CaseLines lines(udf);
    const auto title = lines.next(k);
    if (!title) return fail(std::move(r), ReadStatus::EndOfFile);
    {
        udflayout::FieldReader f(*title, udflayout::kTitle);
        f.readThrough(udflayout::title::kId);
        k.id = f.text(udflayout::title::kId);
    }

    // The end of the file inside a case; blank lines at the very end of a file are no case.
    auto truncated = [&](ReadResult rr) {
        const bool blank = lines.allBlank();
        rr.linesFound = static_cast<int>(rr.kase.udfLines.size());
        return fail(std::move(rr), blank ? ReadStatus::EndOfFile : ReadStatus::Truncated);
    };

    auto line = lines.next(k);
    if (!line) return truncated(std::move(r));
    {
        udflayout::FieldReader f(*line, udflayout::kFlags);
        const bool ok = f.readThrough(udflayout::flags::kFlag8);
        for (int i = 0; i < udflayout::flags::kCount; ++i) {
            k.flags[static_cast<std::size_t>(i)] = f.integer(udflayout::flags::kFlag1 + i);
        }
        if (!ok) return fail(std::move(r), ReadStatus::ConversionError);
    }

    if (!(line = lines.next(k))) return truncated(std::move(r));
    {
        udflayout::FieldReader f(*line, udflayout::kDischarge);
        const bool ok = f.readThrough(dis::kPdep);
        k.qt = f.real(dis::kQt);
        k.np = f.integer(dis::kNp);
        k.dia = f.real(dis::kDia);
        k.vang = f.real(dis::kVang);
        k.pdep = f.real(dis::kPdep);
        if (!ok) return fail(std::move(r), ReadStatus::ConversionError);
    }

    if (!(line = lines.next(k))) return truncated(std::move(r));
    {
        namespace cur = udflayout::current;
        udflayout::FieldReader f(*line, udflayout::kCurrent);
        const bool ok = f.readThrough(cur::kSpc);
        k.uw = f.real(cur::kUw);
        k.hang = f.real(cur::kHang);
        k.space = f.real(cur::kSpc);
        if (!ok) return fail(std::move(r), ReadStatus::ConversionError);
    }

    if (k.hasOptionalLine()) {
        if (!(line = lines.next(k))) return truncated(std::move(r));
        if (!readOptionalLine(*line, k)) return fail(std::move(r), ReadStatus::ConversionError);
    }

    if (!(line = lines.next(k))) return truncated(std::move(r));
    {
        udflayout::FieldReader f(*line, udflayout::kEffluent);
        const bool ok = f.readThrough(eff::kT);
        k.nl = f.integer(eff::kCount);
        k.s = f.real(eff::kS);
        k.t = f.real(eff::kT);
        if (!ok) return fail(std::move(r), ReadStatus::ConversionError);
    }

    if (k.nl < 0) return fail(std::move(r), ReadStatus::BadLineCount);
    if (k.nl > kMaxAmbientLines) {
        // Pass over the lines so that the next case is found where it starts.
        for (int i = 0; i < k.nl; ++i) {
            if (!lines.next(k)) return truncated(std::move(r));
        }
        return fail(std::move(r), ReadStatus::TooManyLines);
    }
    for (int i = 0; i < k.nl; ++i) {
        if (!(line = lines.next(k))) return truncated(std::move(r));
        AmbientLine a;
        if (!readAmbientLine(*line, a)) return fail(std::move(r), ReadStatus::ConversionError);
        k.ambient.push_back(a);
    }
    if (k.nl == 0) return fail(std::move(r), ReadStatus::NoAmbientLines);
    return r;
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
