// Writes the equations document from the catalogue of alternatives and the variable catalogue.
#include "difmix/engine/equations_document.h"

#include <algorithm>

#include "difmix/base/text_util.h"
#include "difmix/engine/catalogue.h"

namespace difmix {
namespace {

// Two less than kEquationLineLength, so readEquationLine never cuts a line that addWrapped made.
// The header and preamble lines are not wrapped and must stay within that limit by their own
// wording.
constexpr std::size_t kWidth = 78;  // wrap before the screen's last columns
// Ten blanks, the width eqnNumber gives for numbers up to 99, so checks, inputs and row limits
// line up under the formula.
constexpr std::string_view kFormulaIndent = "          ";

std::string nameOf(CellNo cell) {
    return std::string(trimBlanks(kCatalogue[cell].shortName));
}

// The column base of an ambient-table cell (25, 35, 45, 55, 65, 75).
int columnBase(CellNo cell) {
    // The integer division drops the row: cell 47 gives 25 + 22 / 10 * 10 = 45. It only makes
    // sense for cells from 25 upwards.
    return 25 + (cell - 25) / 10 * 10;
}

// A cell's label and unit as the header shows them; cells of the table below row 1 have no
// label of their own and take their column's.
std::string description(CellNo cell) {
    std::string label(trimBlanks(kCatalogue[cell].label));
    if (label.empty() && ambientRow(cell) > 0)
        label = trimBlanks(kCatalogue[columnBase(cell)].label);
    // Takes the first unit because the formulas are written for values in that unit, as the
    // preamble tells the reader. A cell without a unit gets no empty brackets.
    const std::string_view unit = kCatalogue[cell].units[0];
    if (!unit.empty()) label += " (" + std::string(unit) + ")";
    return label;
}

std::string refName(InputRef ref) {
    switch (ref) {
        case kDepthAbove:
            return "d(up)";
        case kDepthBelow:
            return "d(dn)";
        case kDensityAbove:
            return "da(up)";
        case kDensityBelow:
            return "da(dn)";
        case kCurrentAbove:
            return "ua(up)";
        case kCurrentBelow:
            return "ua(dn)";
        case kSameRowDepth:
            return "d(row)";
        case kSameRowCurrent:
            return "ua(row)";
        case kSameRowDensity:
            return "da(row)";
        case kSameRowSalinity:
            return "sa(row)";
        case kSameRowTemperature:
            return "ta(row)";
        default:
            // Plain cell numbers and the symbolic references share one number range. A reference
            // above kLastCell that has no case prints as "?" instead of indexing past the
            // catalogue.
            return ref <= kLastCell ? nameOf(ref) : "?";
    }
}

// The same-row symbol of a table column, for the shared lists of that column.
InputRef rowSymbolOf(CellNo cell) {
    // Depends on the column alone, so the first cell of a shared list can stand for all its rows.
    switch (columnBase(cell)) {
        case 25:
            return kSameRowDepth;
        case 35:
            return kSameRowCurrent;
        case 45:
            return kSameRowDensity;
        case 55:
            return kSameRowSalinity;
        default:
            return kSameRowTemperature;
    }
}

// Appends `text` after `lead`, broken at blanks into lines of at most kWidth characters.
void addWrapped(std::vector<std::string>& out, std::string lead, std::string_view text) {
    std::string line = std::move(lead);
    const std::size_t start = line.size();
    while (!text.empty()) {
        // The subtraction is unsigned, so the lead must be shorter than kWidth. The ten-character
        // leads used here leave 68 characters on the first line and 66 on the continuation lines.
        // Empty text writes nothing, not even the lead.
        const std::size_t room = kWidth - line.size();
        std::size_t cut = text.size();
        if (cut > room) {
            // A blank exactly at `room` is a valid break: it is not copied, and the line is then
            // kWidth characters long.
            cut = text.rfind(' ', room);
            // With no blank to break at, the word is split at the full width, so that each pass
            // uses up some text.
            if (cut == std::string_view::npos || cut == 0) cut = room;
        }
        line += text.substr(0, cut);
        out.push_back(line);
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        line = std::string(start + 2, ' ');
    }
}

std::string eqnNumber(const Alternative& a) {
    // The number the engine's notes give ("Eqn  1 of port flow").
    const int n = a.number + 1;
    // One blank more before a single digit keeps the prefix at ten characters for 1 to 99 and the
    // number in the same two columns.
    return std::string(n < 10 ? "  Eqn  " : "  Eqn ") + std::to_string(n) + "  ";
}

void addAlternative(std::vector<std::string>& out, const CatalogueList& list,
                    const Alternative& a) {
    // A list for one cell uses that cell's name. A shared list has no single name, so it shows the
    // bracket row it solves for, such as d(up), or else the same-row symbol of its column.
    std::string target;
    if (list.first == list.last)
        target = nameOf(list.first);
    else if (a.onlyWhenTargetIs != kAnyTarget)
        target = refName(a.onlyWhenTargetIs);
    else
        target = refName(rowSymbolOf(list.first));

    std::string_view value = a.text;
    std::string_view checks;
    // The catalogue text holds the value, then "; ", then the checks: "qt / np; fails if np < 1"
    // becomes "qt / np" and "fails if np < 1". Only the first "; " splits, so later ones stay in
    // the checks. The checks must be taken before `value` is shortened.
    if (const auto semi = value.find("; "); semi != std::string_view::npos) {
        checks = value.substr(semi + 2);
        value = value.substr(0, semi);
    }
    // An alternative without a formula has prose as its text. It is printed whole, including
    // anything after "; ", which is why the checks line below is skipped for it.
    if (a.formula == nullptr)
        addWrapped(out, eqnNumber(a), "no value: " + std::string(a.text));
    else
        addWrapped(out, eqnNumber(a), target + " := " + std::string(value));
    if (a.formula != nullptr && !checks.empty())
        addWrapped(out, std::string(kFormulaIndent), checks);

    std::string inputs = "from ";
    bool firstInput = true;
    // A zero ends the inputs early; a full array needs none.
    for (InputRef r : a.inputs) {
        if (r == 0) break;
        inputs += (firstInput ? "" : ", ") + refName(r);
        firstInput = false;
    }
    addWrapped(out, std::string(kFormulaIndent), inputs);
    if (a.onlyWhenTargetIs == kAnyTarget) return;
    // Any restricted target that is not one of the three "above" symbols is worded as the row
    // below.
    const bool above = a.onlyWhenTargetIs == kDepthAbove || a.onlyWhenTargetIs == kDensityAbove ||
                       a.onlyWhenTargetIs == kCurrentAbove;
    const std::string row = std::string("the row ") + (above ? "above" : "below") + " the port";
    if (list.first != list.last)
        addWrapped(out, std::string(kFormulaIndent), "only for " + row);
    else
        addWrapped(out, std::string(kFormulaIndent), "only when " + target + " is " + row);
}

std::string header(const CatalogueList* list, CellNo cell) {
    const std::string key = searchKey(cell);
    // Comes before the list test because this cell is described by a fixed phrase, not by its
    // catalogue label and unit.
    if (cell == kHalt) return key + " the halt condition of TD: a variable, a relation, a value";
    if (list != nullptr && list->first != list->last) {
        const std::string rows = "rows " + std::to_string(ambientRow(list->first)) + " to " +
                                 std::to_string(ambientRow(list->last));
        // The name of the first cell followed by ".." must reproduce the group key from searchKey,
        // for example "d1..", or the help would not find the block.
        return nameOf(list->first) + ".." + nameOf(list->last) + " = " + description(cell) +
               ", ambient table " + rows;
    }
    return key + " " + description(cell);
}

void addPreamble(std::vector<std::string>& out) {
    // These lines precede all blocks and the help takes the first match, so none of them may
    // contain a search key. The "  end;" line closes the preamble like a block.
    const char* lines[] = {
        "DIFMIX equations and variable definitions",
        "",
        "Every cell the spreadsheet can derive is listed with its equations in the order",
        "they are tried; the first one whose cells are all known and whose checks pass",
        "gives the value.  \"Eqn n\" is the number the notes on the message line give.",
        "A check that fails shows a note and leaves the cell pending (on cyan).",
        "",
        "Notation:",
        "  short names      the cell values in their first unit (SI)",
        "  den, dena, da.   densities as sigma-t: density minus 1000 kg/m3",
        "  d(up), d(dn)     depths of the ambient rows just above and below the port;",
        "  da(..), ua(..)   densities and currents of those rows",
        "  sa(row) ...      the cell of the same ambient row in another column",
        "  x^y              power, for every exponent; x*x is a plain product",
        "  pi               3.14159265 (pi/4 and 4/pi are kept as 0.7853982, 1.2732395)",
        "  g                9.807 m/s2",
        "  density(s, t)    the sea-water equation of state, as sigma-t",
        "  end;",
        "",
    };
    for (const char* l : lines) out.emplace_back(l);
}

}  // namespace

std::string searchKey(CellNo cell) {
    if (cell == kBflu) return "bflux=";
    if (cell >= depthCell(1) && cell <= depthCell(9)) return "d1..";
    if (cell >= currentCell(1) && cell <= currentCell(9)) return "ua1..";
    // Starts at row 2, unlike the other groups: row 1 has its own block under "da1 =". Row 10 of
    // depth, current and density also falls through to its short name.
    if (cell >= densityCell(2) && cell <= densityCell(9)) return "da2..";
    if (cell >= salinityCell(1) && cell <= salinityCell(10)) return "sa1..";
    if (cell >= tempCell(1) && cell <= tempCell(10)) return "ta1..";
    std::string key(kCatalogue[cell].shortName);
    // The padding puts "=" right after the fourth character or later, as in "q   =", so a formula
    // line with "q := " does not match the key.
    if (key.size() < 4) key.append(4 - key.size(), ' ');
    return key + "=";
}

bool endsBlock(std::string_view line) {
    // The markers count anywhere in a line, so a "$" inside a formula text or label would cut its
    // block short.
    return line.find("  end;") != std::string_view::npos ||
           line.find("procedure constants") != std::string_view::npos ||
           line.find('$') != std::string_view::npos;
}

bool readEquationLine(std::istream& in, std::string& line) {
    line.clear();
    // Tells an empty line, which returns true, from the end of the input.
    bool any = false;
    std::size_t length = 0;
    char last = 0;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') break;
        last = static_cast<char>(c);
        ++length;
        // Keeps one byte beyond the limit so that the CR after a line of exactly 80 characters is
        // still there to be removed. The rest of a long line is read but not stored, which bounds
        // the memory used.
        if (line.size() < kEquationLineLength + 1) line.push_back(last);
    }
    // The CR of a CR LF line end is still in the line only when nothing was cut.
    if (last == '\r' && length == line.size()) line.pop_back();
    if (line.size() > kEquationLineLength) line.resize(kEquationLineLength);
    return any;
}

std::vector<std::string> equationsDocumentLines() {
    std::vector<std::string> out;
    addPreamble(out);
    const auto lists = catalogueLists();
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        const CatalogueList* list = nullptr;
        for (const CatalogueList& l : lists)
            if (cell >= l.first && cell <= l.last) list = &l;
        // A shared list is written once, at its first cell.
        if (list != nullptr && cell != list->first) continue;
        out.push_back(header(list, cell));
        if (list == nullptr)
            out.emplace_back("  Typed only: no equation derives it.");
        else
            for (const Alternative& a : list->alternatives) addAlternative(out, *list, a);
        // Every block needs this line, typed-only cells included; without it the help would run on
        // into the next cell's block.
        out.emplace_back("  end;");
        out.emplace_back("");
    }
    return out;
}

std::string equationsDocument() {
    std::string text;
    for (const std::string& line : equationsDocumentLines()) text += line + '\n';
    return text;
}

}  // namespace difmix
