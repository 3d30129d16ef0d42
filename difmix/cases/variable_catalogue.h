// The fixed catalogue of a DIFMIX case: 109 numbered variables with their short names, labels,
// bound texts, default texts, units and screen places, plus the tables that hang on the numbers
// (colour blocks, label colours, the halt variables, the navigation grid). Everything else reads
// these tables; nothing changes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace difmix {

// Variable and cell numbers are one byte: 0 the case title, 1..102 the screen cells, 103 the
// list terminator, 104..108 the hidden TD results.
using CellNo = std::uint8_t;
using VarNo = std::uint8_t;

inline constexpr int kVariableCount = 109;  // 0..108
inline constexpr CellNo kFirstCell = 1;
inline constexpr CellNo kLastCell = 102;

// The cells by their short names, so that formulas read like the physics.
inline constexpr CellNo kOn = 0;  // the case title
inline constexpr CellNo kQt = 1, kNp = 2, kQ = 3, kSpc = 4, kPdep = 5, kRdia = 6, kDia = 7, kHo = 8,
                        kVang = 9, kConc = 10;
inline constexpr CellNo kS = 11, kT = 12, kVel = 13, kU = 14, kV = 15, kDen = 16, kEchi = 17,
                        kDcay = 18;
inline constexpr CellNo kHang = 19, kEspc = 20, kDena = 21, kUw = 22, kFard = 23, kFarv = 24;
inline constexpr CellNo kDinc = 85, kDmax = 86, kA = 87, kIfrq = 88, kHalt = 89;
inline constexpr CellNo kFr = 90, kFTov = 91, kAk = 92, kSP = 93, kN = 94, kGp = 95, kBflu = 96,
                        kLtt = 97, kLm = 98, kLmx = 99, kLb = 100, kLms = 101, kLbs = 102;
inline constexpr CellNo kOff = 103;  // terminates the independent list of a case record
inline constexpr VarNo kDil = 104, kCLco = 105, kTime = 106, kDrho = 107, kX = 108;

// A run of consecutive cell numbers, both ends included.
struct CellRange {
    CellNo first;
    CellNo last;
    constexpr bool contains(CellNo c) const { return c >= first && c <= last; }
};

// The blocks of the sheet: diffuser 1..10, effluent 11..18, the port's surroundings and the
// ambient table 19..84, far field and run control 85..89, the derived numbers and length
// scales 90..102. The discharge cells 1..24 are all the cells above the ambient table.
inline constexpr CellRange kDiffuserCells{1, 10};
inline constexpr CellRange kEffluentCells{11, 18};
inline constexpr CellRange kAmbientBlockCells{19, 84};
inline constexpr CellRange kFarFieldCells{85, 89};
inline constexpr CellRange kDerivedCells{90, 102};
inline constexpr CellRange kDischargeCells{1, 24};

// The ambient table: ten rows by depth (row 1 at the top, depth 0) of six columns, each column
// ten consecutive cells.
inline constexpr int kAmbientRows = 10;
inline constexpr CellRange kAmbientTable{25, 84};
inline constexpr CellRange kDepthColumn{25, 34};
inline constexpr CellRange kCurrentColumn{35, 44};
inline constexpr CellRange kDensityColumn{45, 54};
inline constexpr CellRange kSalinityColumn{55, 64};
inline constexpr CellRange kTempColumn{65, 74};
inline constexpr CellRange kConcColumn{75, 84};
// Row 1..10 of a column.
constexpr CellNo rowCell(CellRange column, int row) {
    return static_cast<CellNo>(column.first + row - 1);
}
constexpr CellNo depthCell(int row) {
    return rowCell(kDepthColumn, row);
}
constexpr CellNo currentCell(int row) {
    return rowCell(kCurrentColumn, row);
}
constexpr CellNo densityCell(int row) {
    return rowCell(kDensityColumn, row);
}
constexpr CellNo salinityCell(int row) {
    return rowCell(kSalinityColumn, row);
}
constexpr CellNo tempCell(int row) {
    return rowCell(kTempColumn, row);
}
constexpr CellNo concCell(int row) {
    return rowCell(kConcColumn, row);
}
// Row 1..10 of an ambient-table cell, or 0 for any other cell.
constexpr int ambientRow(CellNo cell) {
    return kAmbientTable.contains(cell) ? (cell - kAmbientTable.first) % kAmbientRows + 1 : 0;
}

// One catalogue entry. An empty text means "none" (no default, no bound, no such unit).
struct VariableInfo {
    std::string_view shortName;  // at most 4 characters; blanks count (" d1")
    std::string_view label;      // at most 9 characters, leading blanks included
    std::string_view defaultText;
    std::string_view lower;  // bound texts: shown on the status line, never parsed
    std::string_view upper;
    std::array<std::string_view, 3> units;  // unit 1 is the unit values are held in
    std::uint8_t place;                     // row * 10 + column (column 1..8); 0 for none
};

inline constexpr std::array<VariableInfo, kVariableCount> kCatalogue = {{
    {"on", "", "", "", "", {"", "", ""}, 11},                                        // 0
    {"qt", " tot flow", "", ">0.0", "100", {"m3/s", "MGD", "cfs"}, 41},              // 1
    {"np", "  # ports", "1", "1", "any", {"", "", ""}, 42},                          // 2
    {"q", "port flow", "", ">0.0", "~0.1", {"m3/s", "MGD", "cfs"}, 43},              // 3
    {"spc", "  spacing", "1000", "0.0", "1000", {"m", "ft", "in"}, 44},              // 4
    {"pdep", " port dep", "", "0", "200", {"m", "ft", "in"}, 61},                    // 5
    {"rdia", " port dia", "", ">0.0", "~1.0", {"m", "ft", "in"}, 62},                // 6
    {"dia", "plume dia", "", ">0.0", "~1", {"m", "ft", "in"}, 63},                   // 7
    {"ho", "port elev", "", "", "", {"m", "ft", "in"}, 81},                          // 8
    {"vang", "ver angle", "0.0", "-90", "90", {"deg", "", ""}, 82},                  // 9
    {"conc", "cont coef", "1.0", "0.61sharp", "1.0", {"", "", ""}, 83},              // 10
    {"s", " effl sal", "0.0", "0", "~200", {"o/oo", "", ""}, 45},                    // 11
    {"t", "effl temp", "", "-2", "~50", {"deg C", "deg F", ""}, 46},                 // 12
    {"vel", "total vel", "", ">0.0", "~7", {"m/s", "ft/s", ""}, 64},                 // 13
    {"u", "horiz vel", "", "~-7.0", "~7.0", {"m/s", "ft/s", ""}, 65},                // 14
    {"v", "vertl vel", "", "~-7.0", "~7.0", {"m/s", "ft/s", ""}, 66},                // 15
    {"den", " effl den", "", "-100", "~200", {"sigma-t", "kg/m3", "gm/cm3"}, 84},    // 16
    {"echi", "poll conc", "100", "0", "any", {"", "", ""}, 85},                      // 17
    {"dcay", "    decay", "0", "0", "large", {"day-1", "hr-1", "t90hr"}, 86},        // 18
    {"hang", "hor angle", "90", "45", "135", {"deg", "", ""}, 101},                  // 19
    {"espc", "red space", "", ">0.0", "1000", {"m", "ft", "in"}, 102},               // 20
    {"dena", "p amb den", "", "-100", "~200", {"sigma-t", "kg/m3", "gm/cm3"}, 103},  // 21
    {"uw", "p current", "", "0.0", "~2", {"m/s", "ft/s", ""}, 104},                  // 22
    {"fard", "  far dif", "0.0003", "0.0001", "0.0005", {"m2/3/s", "", ""}, 105},    // 23
    {"farv", "  far vel", "", ">0.0", "2.0", {"m/s", "ft/s", ""}, 106},              // 24
    {" d1", "    depth", "0.0", "0.0", "~200", {"m", "ft", ""}, 121},                // 25
    {" d2", "", "", "0.0", "~200", {"m", "ft", ""}, 131},                            // 26
    {" d3", "", "", "0.0", "~200", {"m", "ft", ""}, 141},                            // 27
    {" d4", "", "", "0.0", "~200", {"m", "ft", ""}, 151},                            // 28
    {" d5", "", "", "0.0", "~200", {"m", "ft", ""}, 161},                            // 29
    {" d6", "", "", "0.0", "~200", {"m", "ft", ""}, 171},                            // 30
    {" d7", "", "", "0.0", "~200", {"m", "ft", ""}, 181},                            // 31
    {" d8", "", "", "0.0", "~200", {"m", "ft", ""}, 191},                            // 32
    {" d9", "", "", "0.0", "~200", {"m", "ft", ""}, 201},                            // 33
    {"dnx", "", "", "0.0", "~200", {"m", "ft", ""}, 211},                            // 34
    {"ua1", "  current", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 122},              // 35
    {"ua2", "", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 132},                       // 36
    {"ua3", "", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 142},                       // 37
    {"ua4", "", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 152},                       // 38
    {"ua5", "", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 162},                       // 39
    {"ua6", "", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 172},                       // 40
    {"ua7", "", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 182},                       // 41
    {"ua8", "", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 192},                       // 42
    {"ua9", "", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 202},                       // 43
    {"uax", "", "", ">=0.0", "2.0", {"m/s", "ft/s", ""}, 212},                       // 44
    {"da1", "  density", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 123},    // 45
    {"da2", "", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 133},             // 46
    {"da3", "", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 143},             // 47
    {"da4", "", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 153},             // 48
    {"da5", "", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 163},             // 49
    {"da6", "", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 173},             // 50
    {"da7", "", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 183},             // 51
    {"da8", "", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 193},             // 52
    {"da9", "", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 203},             // 53
    {"dax", "", "", "-100", "200", {"sigma-t", "kg/m3", "gm/cm3"}, 213},             // 54
    {"sa1", " salinity", "", "0.0", "~200", {"o/oo", "", ""}, 124},                  // 55
    {"sa2", "", "", "0.0", "~200", {"o/oo", "", ""}, 134},                           // 56
    {"sa3", "", "", "0.0", "~200", {"o/oo", "", ""}, 144},                           // 57
    {"sa4", "", "", "0.0", "~200", {"o/oo", "", ""}, 154},                           // 58
    {"sa5", "", "", "0.0", "~200", {"o/oo", "", ""}, 164},                           // 59
    {"sa6", "", "", "0.0", "~200", {"o/oo", "", ""}, 174},                           // 60
    {"sa7", "", "", "0.0", "~200", {"o/oo", "", ""}, 184},                           // 61
    {"sa8", "", "", "0.0", "~200", {"o/oo", "", ""}, 194},                           // 62
    {"sa9", "", "", "0.0", "~200", {"o/oo", "", ""}, 204},                           // 63
    {"sax", "", "", "0.0", "~200", {"o/oo", "", ""}, 214},                           // 64
    {"ta1", "     temp", "", "-2.0", "50", {"deg C", "deg F", ""}, 125},             // 65
    {"ta2", "", "", "-2.0", "50", {"deg C", "deg F", ""}, 135},                      // 66
    {"ta3", "", "", "-2.0", "50", {"deg C", "deg F", ""}, 145},                      // 67
    {"ta4", "", "", "-2.0", "50", {"deg C", "deg F", ""}, 155},                      // 68
    {"ta5", "", "", "-2.0", "50", {"deg C", "deg F", ""}, 165},                      // 69
    {"ta6", "", "", "-2.0", "50", {"deg C", "deg F", ""}, 175},                      // 70
    {"ta7", "", "", "-2.0", "50", {"deg C", "deg F", ""}, 185},                      // 71
    {"ta8", "", "", "-2.0", "50", {"deg C", "deg F", ""}, 195},                      // 72
    {"ta9", "", "", "-2.0", "50", {"deg C", "deg F", ""}, 205},                      // 73
    {"tax", "", "", "-2.0", "50", {"deg C", "deg F", ""}, 215},                      // 74
    {"ca1", " amb conc", "", "0.0", "any", {"", "", ""}, 126},                       // 75
    {"ca2", "", "", "0.0", "any", {"", "", ""}, 136},                                // 76
    {"ca3", "", "", "0.0", "any", {"", "", ""}, 146},                                // 77
    {"ca4", "", "", "0.0", "any", {"", "", ""}, 156},                                // 78
    {"ca5", "", "", "0.0", "any", {"", "", ""}, 166},                                // 79
    {"ca6", "", "", "0.0", "any", {"", "", ""}, 176},                                // 80
    {"ca7", "", "", "0.0", "any", {"", "", ""}, 186},                                // 81
    {"ca8", "", "", "0.0", "any", {"", "", ""}, 196},                                // 82
    {"ca9", "", "", "0.0", "any", {"", "", ""}, 206},                                // 83
    {"cax", "", "", "0.0", "any", {"", "", ""}, 216},                                // 84
    {"dinc", "  far inc", "", ">0.0", "any", {"m", "ft", ""}, 47},                   // 85
    {"dmax", "  far dis", "", ">0.0", "any", {"m", "ft", ""}, 48},                   // 86
    {"a", "asp coeff", "0.10", "0.0", "0.5", {"", "", ""}, 67},                      // 87
    {"ifrq", "print frq", "500", "1", "2000", {"", "", ""}, 68},                     // 88
    {"halt", "  hor dis", "", "", "", {"m", "ft", "in"}, 227},                       // 89
    {"Fr", " Froude #", "", "-any", "any", {"", "", ""}, 87},                        // 90
    {"FTov", "Tovanek F", "", "0", "1000", {"", "", ""}, 88},                        // 91
    {"ak", "K:vel/cur", "", "0", " 100", {"", "", ""}, 107},                         // 92
    {"SP", "Stratif #", "", "small", "large", {"", "", ""}, 108},                    // 93
    {"N", " N (freq)", "", ">0.0", "10", {"sec-1", "hr-1", "day-1"}, 127},           // 94
    {"gp", "red grav.", "", "-1.0", "~1.0", {"m/s2", "ft/s2", ""}, 128},             // 95
    {"bflu", "buoy flux", "", ">0.0", "~1", {"m3/s3", "", ""}, 147},                 // 96
    {"ltt", "puff-ther", "", "", "", {"m", "ft", ""}, 148},                          // 97
    {"lm", "jet-plume", "", "", "", {"m", "ft", ""}, 167},                           // 98
    {"lmx", "jet-cross", "", "", "", {"m", "ft", ""}, 168},                          // 99
    {"lb", "plu-cross", "", "", "", {"m", "ft", ""}, 187},                           // 100
    {"lms", "jet-strat", "", "", "", {"m", "ft", ""}, 188},                          // 101
    {"lbs", "plu-strat", "", "", "", {"m", "ft", ""}, 207},                          // 102
    {"off", "", "", "", "", {"", "", ""}, 0},                                        // 103
    {"dil", " dilution", "", "", "", {"", "", ""}, 0},                               // 104
    {"CLco", "  CL conc", "", "", "", {"", "", ""}, 0},                              // 105
    {"time", "trvl time", "", "", "", {"", "", ""}, 0},                              // 106
    {"drho", " den diff", "", "-100", "~200", {"sigma-t", "kg/m3", "gm/cm3"}, 0},    // 107
    {"x", "  hor dis", "", "0", "200", {"m", "ft", "in"}, 0},                        // 108
}};

// The variable whose short name is exactly `name` (case and blanks count), searched in
// first..last; nothing when there is none.
std::optional<VarNo> findVariable(std::string_view name, VarNo first = 0, VarNo last = 108);

// Screen place of a cell 0..102: the label starts at column 10 * c - 8 (2, 12, ..., 72) of the
// row above `row`; the 10-character value field starts one column further left.
struct ScreenPlace {
    std::uint8_t column;  // 1-based screen column of the label's first character
    std::uint8_t row;     // 1-based screen row of the value
};
constexpr ScreenPlace placeOf(CellNo cell) {
    const int code = kCatalogue[cell].place;
    return {static_cast<std::uint8_t>((code % 10) * 10 - 8), static_cast<std::uint8_t>(code / 10)};
}

// Colour blocks of the sheet; the value is the background colour (PC text colours; only the low
// three bits reach the screen, so the derived block's 12 shows as red).
enum class Block : std::uint8_t {
    None = 0,  // the title, the terminator and the hidden variables
    Diffuser = 5,
    Effluent = 6,
    Ambient = 2,
    FarField = 7,
    Derived = 12,
};
constexpr Block blockOf(CellNo cell) {
    if (kDiffuserCells.contains(cell)) return Block::Diffuser;
    if (kEffluentCells.contains(cell)) return Block::Effluent;
    if (kAmbientBlockCells.contains(cell)) return Block::Ambient;
    if (kFarFieldCells.contains(cell)) return Block::FarField;
    if (kDerivedCells.contains(cell)) return Block::Derived;
    return Block::None;
}

// Yellow labels: the inputs a user usually supplies, and every ambient column but the density.
inline constexpr std::array<CellNo, 16> kUsualInputs = {
    kQt, kNp, kSpc, kPdep, kRdia, kHo, kVang, kConc, kS, kT, kEchi, kDcay, kHang, kFard, kA, kIfrq};
constexpr bool hasHighlightedLabel(CellNo c) {
    for (CellNo input : kUsualInputs)
        if (c == input) return true;
    return kDepthColumn.contains(c) || kCurrentColumn.contains(c) || kSalinityColumn.contains(c) ||
           kTempColumn.contains(c) || kConcColumn.contains(c);
}
// Black labels: not required for estimating initial dilution. Far dif is in both sets; the
// sheet applies the black set last.
inline constexpr std::array<CellNo, 5> kNotForInitialDilution = {kFard, kFarv, kDinc, kDmax, kHalt};
constexpr bool hasBlackLabel(CellNo c) {
    for (CellNo cell : kNotForInitialDilution)
        if (c == cell) return true;
    return false;
}

// The variables the TD halt condition (cell 89) may test, in the order the halt-condition
// editor cycles through them.
inline constexpr std::array<VarNo, 12> kHaltVariables = {kPdep, kDia, kS,    kT,    kU,    kV,
                                                         kDena, kDil, kCLco, kTime, kDrho, kX};
constexpr bool isHaltVariable(VarNo v) {
    for (VarNo h : kHaltVariables)
        if (h == v) return true;
    return false;
}
inline constexpr VarNo kDefaultHaltVariable = kX;

// Relations of the halt condition, by index 0..5.
inline constexpr std::array<std::string_view, 6> kRelationTexts = {" =", ">=", " >",
                                                                   "<=", " <", "<>"};
inline constexpr int kDefaultHaltRelation = 1;  // ">="

// The cursor-movement grid: 8 columns by 14 rows of cell numbers.
inline constexpr int kGridColumns = 8;
inline constexpr int kGridRows = 14;
inline constexpr std::array<std::array<CellNo, kGridRows>, kGridColumns> kNavigationGrid = {{
    {1, 5, 8, 19, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34},
    {2, 6, 9, 20, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44},
    {3, 7, 10, 21, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54},
    {4, 13, 16, 22, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64},
    {11, 14, 17, 23, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74},
    {12, 15, 18, 24, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84},
    {85, 87, 90, 92, 94, 96, 98, 100, 102, 102, 102, 102, 102, 102},
    {86, 88, 91, 93, 95, 97, 99, 101, 89, 89, 89, 89, 89, 89},
}};

struct GridPlace {
    int column;  // 1..8
    int row;     // 1..14
    bool operator==(const GridPlace&) const = default;
};

// Grid place of a cell: columns scanned 1..8, rows 1..14 within each, the last match winning
// (so 102 is at (7, 14) and 89 at (8, 14)). Nothing for a cell that is not in the grid.
std::optional<GridPlace> findGridPlace(CellNo cell);
// The cell at a grid place (1-based).
constexpr CellNo gridCell(GridPlace p) {
    return kNavigationGrid[p.column - 1][p.row - 1];
}

}  // namespace difmix
