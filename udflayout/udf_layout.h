// The universal data file (UDF) case layout, described once for every program that writes or
// reads it: which lines a case has, each line's fields in order with their width and kind, and
// the optional line. DIFMIX writes cases and the batch plume programs read them with
// fixed-column reads; all of them take the columns from here.
//
// A case is, in order (n = the ambient line count of the effluent line):
//   title      the case identification, A80
//   flags      eight flags 8I2, then what DIFMIX adds (2 blanks, four I2, ifrq I10, ho)
//   discharge  qt F10, np I10, dia vang pdep a conc 5F10
//   current    uw hang spc dinc dmax fard farv 7F10
//   optional   only when flag 3 is 1: F5 2I5 3I2 6F5 2I5
//   effluent   n I10, s t 2F10, the effluent SG F10, echi dcay 2F10, heavier-than-ambient I3
//   ambient    n lines: depth salinity temperature current 4F10, the line's SG F10, conc F10
// Lines end with CR LF in a written file; readers accept LF as well.
//
// API
//   Layout     `kTitle`, `kFlags`, `kDischarge`, `kCurrent`, `kOptional`, `kEffluent` and
//              `kAmbient` are the lines (`LineLayout`: name and `Field`s of name, kind, width);
//              the namespaces `title`, `flags`, `discharge`, `current`, `optional`, `effluent`
//              and `ambient` name each field's index. `LineLayout::column(i)` is the 1-based
//              first column of field i, `hasOptionalLine(flag3)` says whether the optional
//              line follows.
//   Reading    `FieldReader` reads a line's fields in order with the fixed-column rules of
//              Fortran formatted input (blank field 0, a point in the field wins), up to and
//              including a named field (`readThrough`): a reader takes only what it uses and
//              ignores the rest of the line. `real(i)`, `integer(i)`, `text(i)` give the values;
//              `error()` the first field that did not convert, with its columns and raw text.
//              `onlyBlankLinesLeft(in)` tells the end of the cases (blank lines end a UDF).
//   Writing    `cellField(text)` is the 10-column field of a cell text; `rightAligned(text, w)`
//              places an already formatted number (an SG written F10.5, say) in w columns;
//              `integerField(v, w)` is I w. `writeFixedLine(layout, texts)` writes every
//              field of a line, each text right-aligned in its width (the optional line).
//              `CaseTexts` holds one case as already formatted texts and `writeCase` turns it
//              into its lines, in the order and shape above.
//
// Nothing here knows about DIFMIX's cells or the batch programs' checks: callers format their
// numbers and decide what to do with what was read.
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fixedio/fortran_format.h"

namespace udflayout {

// How a field is read and written: a real (F w.0), an integer (I w), text (A w) or blanks.
enum class Kind : char { Real, Integer, Text, Blank };

struct Field {
    std::string_view name;
    Kind kind;
    int width;
};

struct LineLayout {
    std::string_view name;
    std::span<const Field> fields;

    // The 1-based column where field `index` starts when every field has its full width.
    int column(std::size_t index) const;
    // The columns of all fields together.
    int width() const { return column(fields.size()) - 1; }
};

// Field indices of each line, in the order of the line.
namespace title {
enum : std::size_t { kId };
}
namespace flags {
// The eight flags are kFlag1 + 0 .. kFlag1 + 7; flag 2 asks for a copy of the case's lines in
// a report, flag 3 announces the optional line.
enum : std::size_t {
    kFlag1,
    kFlag8 = kFlag1 + 7,
    kGap,
    kDensityFlag,
    kCategorySwitch,
    kFarFieldStart,
    kReversals,
    kIfrq,
    kHo
};
inline constexpr int kCount = 8;
}  // namespace flags
namespace discharge {
enum : std::size_t { kQt, kNp, kDia, kVang, kPdep, kA, kConc };
}
namespace current {
enum : std::size_t { kUw, kHang, kSpc, kDinc, kDmax, kFard, kFarv };
}
namespace optional {
// Columns 22-26 (kReal1) hold RISCOL's printout interval, 27-31 (kReal2) TREVA's Tovanek
// factor SA/SM and 32-36 (kReal3) TREVA's integration step.
enum : std::size_t {
    kLeadReal,
    kInt1,
    kInt2,
    kShort1,
    kShort2,
    kShort3,
    kReal1,
    kReal2,
    kReal3,
    kReal4,
    kReal5,
    kReal6,
    kInt3,
    kInt4
};
}  // namespace optional
namespace effluent {
// kS holds the effluent density as a specific gravity (g/cm3) when kT reads 0.
enum : std::size_t { kCount, kS, kT, kSg, kEchi, kDcay, kHeavier };
}  // namespace effluent
namespace ambient {
// kSalinity holds the line's specific gravity when kTemperature reads 0.
enum : std::size_t { kDepth, kSalinity, kTemperature, kCurrent, kSg, kConcentration };
}  // namespace ambient

inline constexpr Field kTitleFields[] = {{"title", Kind::Text, 80}};
inline constexpr Field kFlagsFields[] = {{"flag 1", Kind::Integer, 2},
                                         {"flag 2", Kind::Integer, 2},
                                         {"flag 3", Kind::Integer, 2},
                                         {"flag 4", Kind::Integer, 2},
                                         {"flag 5", Kind::Integer, 2},
                                         {"flag 6", Kind::Integer, 2},
                                         {"flag 7", Kind::Integer, 2},
                                         {"flag 8", Kind::Integer, 2},
                                         {"", Kind::Blank, 2},
                                         {"density flag", Kind::Integer, 2},
                                         {"category switch", Kind::Integer, 2},
                                         {"far-field start", Kind::Integer, 2},
                                         {"reversals", Kind::Integer, 2},
                                         {"ifrq", Kind::Integer, 10},
                                         {"ho", Kind::Real, 10}};
inline constexpr Field kDischargeFields[] = {{"qt", Kind::Real, 10},   {"np", Kind::Integer, 10},
                                             {"dia", Kind::Real, 10},  {"vang", Kind::Real, 10},
                                             {"pdep", Kind::Real, 10}, {"a", Kind::Real, 10},
                                             {"conc", Kind::Real, 10}};
inline constexpr Field kCurrentFields[] = {{"uw", Kind::Real, 10},   {"hang", Kind::Real, 10},
                                           {"spc", Kind::Real, 10},  {"dinc", Kind::Real, 10},
                                           {"dmax", Kind::Real, 10}, {"fard", Kind::Real, 10},
                                           {"farv", Kind::Real, 10}};
inline constexpr Field kOptionalFields[] = {
    {"real 1-5", Kind::Real, 5},         {"integer 6-10", Kind::Integer, 5},
    {"integer 11-15", Kind::Integer, 5}, {"integer 16-17", Kind::Integer, 2},
    {"integer 18-19", Kind::Integer, 2}, {"integer 20-21", Kind::Integer, 2},
    {"real 22-26", Kind::Real, 5},       {"real 27-31", Kind::Real, 5},
    {"real 32-36", Kind::Real, 5},       {"real 37-41", Kind::Real, 5},
    {"real 42-46", Kind::Real, 5},       {"real 47-51", Kind::Real, 5},
    {"integer 52-56", Kind::Integer, 5}, {"integer 57-61", Kind::Integer, 5}};
inline constexpr Field kEffluentFields[] = {{"n", Kind::Integer, 10},     {"s", Kind::Real, 10},
                                            {"t", Kind::Real, 10},        {"sg", Kind::Real, 10},
                                            {"echi", Kind::Real, 10},     {"dcay", Kind::Real, 10},
                                            {"heavier", Kind::Integer, 3}};
inline constexpr Field kAmbientFields[] = {
    {"depth", Kind::Real, 10},   {"salinity", Kind::Real, 10}, {"temperature", Kind::Real, 10},
    {"current", Kind::Real, 10}, {"sg", Kind::Real, 10},       {"concentration", Kind::Real, 10}};

inline constexpr LineLayout kTitle{"title", kTitleFields};
inline constexpr LineLayout kFlags{"flags", kFlagsFields};
inline constexpr LineLayout kDischarge{"discharge", kDischargeFields};
inline constexpr LineLayout kCurrent{"current", kCurrentFields};
inline constexpr LineLayout kOptional{"optional", kOptionalFields};
inline constexpr LineLayout kEffluent{"effluent", kEffluentFields};
inline constexpr LineLayout kAmbient{"ambient", kAmbientFields};

// The optional line follows the current line when flag 3 is exactly 1.
inline bool hasOptionalLine(int flag3) {
    return flag3 == 1;
}

// ---------------------------------------------------------------------------------------------
// Reading

// The first field of a line that did not convert.
struct FieldError {
    std::size_t index = 0;  // field index within the line
    int column = 0;         // 1-based first column
    int width = 0;
    Kind kind = Kind::Real;
    std::string raw;  // the field's columns as they stand, blank-padded
};

// Reads the fields of one line in the layout's order. A field past the end of the line reads as
// blanks; a field that does not convert reads as 0 (or empty text) and is remembered in error().
class FieldReader {
  public:
    // Keeps a view of the record: the text must outlive the reader.
    FieldReader(std::string_view record, const LineLayout& layout);

    // Reads the fields up to and including `last` (an index of the layout's line).
    // Returns whether all of them converted.
    bool readThrough(std::size_t last);

    float real(std::size_t index) const { return values_[index].real; }
    int integer(std::size_t index) const { return values_[index].integer; }
    const std::string& text(std::size_t index) const { return values_[index].text; }

    bool ok() const { return !error_; }
    const std::optional<FieldError>& error() const { return error_; }

  private:
    struct Value {
        float real = 0.0f;
        int integer = 0;
        std::string text;
    };
    static constexpr std::size_t kMaxFields = 16;

    std::string_view text_;  // the record, for quoting a field that does not convert
    fixedio::RecordReader record_;
    const LineLayout& layout_;
    std::size_t next_ = 0;
    std::array<Value, kMaxFields> values_{};
    std::optional<FieldError> error_;
};

// Whether nothing but blank lines is left from the stream's position: blank lines after the
// last case end a UDF, they are no case. When so the blank lines are read (the stream is at its
// end); otherwise the stream is put back where it was, so that the blank lines are read again as
// the lines of a case and nothing is kept in memory meanwhile. A stream that cannot go back
// (tellg fails) is taken as not at its end unless it is.
bool onlyBlankLinesLeft(std::istream& in);

// ---------------------------------------------------------------------------------------------
// Writing

// The 10-column field of a cell text, from its first 9 characters: an empty text is "0.0"
// after 7 blanks; a text with ".", "E" or "e" is right-aligned after at least one blank; any
// other text is an integer and gets a "." so that it reads as a real. A text of 9 characters
// therefore gives 10 or 11 columns, and the columns after it shift.
std::string cellField(std::string_view cellText);

// Text right-aligned in `width` columns; longer text is kept whole.
std::string rightAligned(std::string_view text, int width);

// I w: the integer right-aligned in `width` columns (kept whole when wider).
std::string integerField(long value, int width);

// Every field of a line from already formatted texts, each right-aligned in its width (Blank
// fields take no text). There must be one text per field.
std::string writeFixedLine(const LineLayout& layout, std::span<const std::string> texts);

// One ambient line as cell texts, and the line's SG as formatted text (F10.5). An empty salinity
// text writes the SG in its place, so that a reader knowing only salinity and temperature still
// finds the density (the temperature then reads 0).
struct AmbientTexts {
    std::string depth, salinity, temperature, current, sg, concentration;
};

// One case as already formatted texts. Cell texts go through cellField; `effluentSg` and the
// ambient `sg` are formatted numbers placed in 10 columns; integers are written I w.
struct CaseTexts {
    std::string title;
    std::array<int, flags::kCount> flags{};
    // What DIFMIX adds after the flags; a reader of the batch programs ignores it.
    int densityFlag = 0;
    int categorySwitch = 0;
    std::optional<int> farFieldStart;  // nothing written when there is none
    int reversals = 0;
    long ifrq = 0;
    std::string ho;
    std::string qt, np, dia, vang, pdep, a, conc;  // np is placed as it stands, no "." added
    std::string uw, hang, spc, dinc, dmax, fard, farv;
    // Written only when flag 3 is 1 (then blank when absent): one text per field of kOptional.
    std::optional<std::array<std::string, std::size(kOptionalFields)>> optional;
    // An empty t text writes the effluent SG in place of s and the empty field for t.
    std::string s, t, effluentSg, echi, dcay;
    bool heavierThanAmbient = false;  // effluent denser than the ambient at the port
    std::vector<AmbientTexts> ambient;
};

// The lines of a case, without line ends.
std::vector<std::string> writeCase(const CaseTexts& kase);

// The case as file text: its lines, each ended by CR LF.
std::string caseText(const CaseTexts& kase);

}  // namespace udflayout
