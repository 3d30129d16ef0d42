// The layout of a case: title (A80); eight flags (8I2); Q, NP, DIA, ANGLE, DEPTH
// (F10.0,I10,3F10.0); current, angle, spacing (3F10.0); the optional line
// (F5.0,2I5,3I2,6F5.0,2I5) when flag 3 is 1; NL, S, T (I10,2F10.0); NL ambient lines
// (4F10.0). A short line reads as if padded with blanks, and a blank field is 0.
#include "treva/case_reader.h"

#include <optional>
#include <string>
#include <utility>

#include "fixedio/fortran_format.h"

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

// Collects the fields of one record; a field that does not convert marks the record bad.
class Fields {
  public:
    explicit Fields(const std::string& line) : reader_(line) {}

    float real(int w) { return take(reader_.readF(w), 0.0f); }
    int integer(int w) { return take(reader_.readI(w), 0); }
    bool ok() const { return ok_; }

  private:
    template <typename T>
    T take(std::optional<T> v, T fallback) {
        if (!v) ok_ = false;
        return v.value_or(fallback);
    }

    fixedio::RecordReader reader_;
    bool ok_ = true;
};

bool readAmbientLine(const std::string& line, AmbientLine& out) {
    Fields f(line);
    out.depth = f.real(10);
    out.salinity = f.real(10);
    out.temperature = f.real(10);
    out.current = f.real(10);
    return f.ok();
}

bool readOptionalLine(const std::string& line, TrevaCase& kase) {
    Fields f(line);
    f.real(5);  // columns 1-5
    f.integer(5);
    f.integer(5);
    for (int i = 0; i < 3; ++i) f.integer(2);
    f.real(5);              // columns 22-26
    kase.saSm = f.real(5);  // columns 27-31
    kase.step = f.real(5);  // columns 32-36
    for (int i = 0; i < 3; ++i) f.real(5);
    f.integer(5);
    f.integer(5);
    return f.ok();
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
    CaseLines lines(udf);
    const auto title = lines.next(k);
    if (!title) return fail(std::move(r), ReadStatus::EndOfFile);
    k.id = fixedio::RecordReader(*title).readA(80);

    // The end of the file inside a case; blank lines at the very end of a file are no case.
    auto truncated = [&](ReadResult rr) {
        const bool blank = lines.allBlank();
        rr.linesFound = static_cast<int>(rr.kase.udfLines.size());
        return fail(std::move(rr), blank ? ReadStatus::EndOfFile : ReadStatus::Truncated);
    };

    auto line = lines.next(k);
    if (!line) return truncated(std::move(r));
    {
        Fields f(*line);
        for (int& flag : k.flags) flag = f.integer(2);
        if (!f.ok()) return fail(std::move(r), ReadStatus::ConversionError);
    }

    if (!(line = lines.next(k))) return truncated(std::move(r));
    {
        Fields f(*line);
        k.qt = f.real(10);
        k.np = f.integer(10);
        k.dia = f.real(10);
        k.vang = f.real(10);
        k.pdep = f.real(10);
        if (!f.ok()) return fail(std::move(r), ReadStatus::ConversionError);
    }

    if (!(line = lines.next(k))) return truncated(std::move(r));
    {
        Fields f(*line);
        k.uw = f.real(10);
        k.hang = f.real(10);
        k.space = f.real(10);
        if (!f.ok()) return fail(std::move(r), ReadStatus::ConversionError);
    }

    if (k.hasOptionalLine()) {
        if (!(line = lines.next(k))) return truncated(std::move(r));
        if (!readOptionalLine(*line, k)) return fail(std::move(r), ReadStatus::ConversionError);
    }

    if (!(line = lines.next(k))) return truncated(std::move(r));
    {
        Fields f(*line);
        k.nl = f.integer(10);
        k.s = f.real(10);
        k.t = f.real(10);
        if (!f.ok()) return fail(std::move(r), ReadStatus::ConversionError);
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

    // Bubble sort: a line moves up only past a strictly deeper one, so lines of equal
    // depth keep their order in the file.
    auto& a = kase.ambient;
    for (std::size_t pass = 1; pass < a.size(); ++pass) {
        for (std::size_t i = 0; i + pass < a.size(); ++i) {
            if (a[i + 1].depth < a[i].depth) std::swap(a[i], a[i + 1]);
        }
    }
}

}  // namespace treva
