// Naming, checking and typing the cells of a case.
#include "difmix/cli/case_edits.h"

#include <algorithm>

#include "difmix/base/text_util.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_view.h"
#include "difmix/engine/cell_edit.h"
#include "difmix/engine/show_case.h"
#include "difmix/platform/cp437.h"

namespace difmix::cli {

namespace {

// Title positions 1..16 carry the configuration in their high bits.
constexpr std::size_t kFlagPositions = 16;

// Only ASCII letters change; other bytes pass through, whatever the locale.
std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The cell a name is, among the screen cells.
std::optional<CellNo> cellNamed(std::string_view name) {
    // The search is limited to the screen cells, so a variable outside that range is not accepted
    // as a column.
    if (auto v = findVariable(name, kFirstCell, kLastCell)) return static_cast<CellNo>(*v);
    // The depths' short names start with a blank, which a table's header loses.
    if (name.size() == 2 && name[0] == 'd' && name[1] >= '1' && name[1] <= '9')
        return depthCell(name[1] - '0');
    if (name == "dx") return depthCell(kAmbientRows);
    return std::nullopt;
}

// The built descriptors, whose units the names are checked against.
const CellTable& builtTable() {
    // Built once, on first use, and only read afterwards, so checking a name needs no case at
    // hand.
    static const CellTable table = [] {
        CellTable t;
        t.build();
        return t;
    }();
    return table;
}

// Digits with an optional point and exponent: a number, even when too large for a Real.
bool looksLikeNumber(std::string_view s) {
    // checkNumber asks this only after typedNumber has refused the text, to pick the message:
    // "1e999" is out of range, while "1e" is no number. It must match to the end of the text, and
    // "5." and ".5" both pass.
    std::size_t i = 0;
    // Moves `i` past a run of digits and returns how many there were, so that a missing run can be
    // told from a present one.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t n = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        n += digits();
    }
    // Digits before and after the point are counted together, so a lone "." or a lone sign fails
    // here.
    if (n == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == s.size();
}

// The length and the number are judged on the tidied text, not on the raw value, which is used for
// the messages only.
std::optional<std::string> checkNumber(std::string_view value) {
    const std::string tidied = tidyTypedText(value);
    if (tidied.empty()) return std::nullopt;  // the cell is emptied
    // The field takes 9 characters, but the text a cell keeps has 10: a leading point gets its
    // zero, and a value typed in another unit is kept converted in all ten ("-1.234E-05").
    // Records hold such texts, and their tables must read back.
    if (tidied.size() > kMaxCellText)
        return cli::quoted(value) + " is longer than the 10 characters of a cell's text";
    if (typedNumber(tidied)) return std::nullopt;
    if (looksLikeNumber(tidied))
        return cli::quoted(value) + " is beyond the range of a cell's value";
    return cli::quoted(value) + " is not a number";
}

std::optional<std::string> checkUnit(CellNo cell, std::string_view unit) {
    // The halt cell's unit is left to applyEdits, which looks it up after the halt variable has
    // been set.
    if (unit.empty() || cell == kHalt) return std::nullopt;  // the halt cell's follow its variable
    if (unitIndexOf(builtTable().descriptor(cell), unit)) return std::nullopt;
    return unitProblem(builtTable().descriptor(cell), cell, unit);
}

}  // namespace

// Empty entries in the descriptor's units are skipped, so a cell without units says "it has none"
// instead of listing blanks.
std::string unitProblem(const CellDescriptor& d, CellNo cell, std::string_view unit) {
    std::string units;
    for (const std::string& u : d.units) {
        if (u.empty()) continue;
        units += units.empty() ? "" : ", ";
        units += u;
    }
    return columnNameOf(cell) + " has no unit " + cli::quoted(unit) +
           (units.empty() ? " (it has none)" : " (its units: " + units + ")");
}

std::optional<int> unitIndexOf(const CellDescriptor& d, std::string_view unit) {
    // No unit means the first one, even for a cell that has no units at all. An empty entry is
    // therefore never matched by name below.
    if (unit.empty()) return 0;
    for (int k = 0; k < 3; ++k) {
        const std::string& u = d.units[static_cast<std::size_t>(k)];
        if (!u.empty() && lowerCase(u) == lowerCase(unit)) return k;
    }
    return std::nullopt;
}

// The name itself is compared exactly, letter case included, after outer blanks are trimmed. Only
// the unit in brackets is compared without regard to case.
std::variant<ColumnName, std::string> parseColumnName(std::string_view raw) {
    std::string name = trimSpaces(raw);
    ColumnName column;
    if (const auto open = name.find('['); open != std::string::npos) {
        if (!name.ends_with(']')) return "unknown name " + cli::quoted(raw);
        // For "pdep[ft]" the bracket is at 4 and the length is 8, so 8 - 4 - 2 = 2 characters from
        // position 5 give "ft". The last character is known to be "]", so the length cannot go
        // below zero. The unit is taken first because the next statement shortens `name`.
        column.unit = trimSpaces(std::string_view(name).substr(open + 1, name.size() - open - 2));
        name = trimSpaces(std::string_view(name).substr(0, open));
        if (column.unit.empty()) return "an empty unit in " + cli::quoted(raw);
    }
    // Shared ending for the names that are not cells: a unit on one of them is an error, not
    // something to ignore.
    const auto plain = [&](ColumnName::Kind kind) -> std::variant<ColumnName, std::string> {
        if (!column.unit.empty()) return name + " takes no unit";
        column.kind = kind;
        return column;
    };
    if (name == "title") return plain(ColumnName::Kind::Title);
    if (name == "configuration") return plain(ColumnName::Kind::Configuration);
    if (name == "haltvar") return plain(ColumnName::Kind::HaltVariable);
    const std::optional<CellNo> cell = cellNamed(name);
    if (!cell) return "unknown name " + cli::quoted(raw);
    column.cell = *cell;
    if (auto problem = checkUnit(*cell, column.unit)) return *problem;
    return column;
}

// Trimming drops the leading blank of the depths' short names; cellNamed accepts the result again,
// so exported headers can be read back.
std::string columnNameOf(CellNo cell) {
    return trimSpaces(kCatalogue[cell].shortName);
}

// Both alternatives are strings, so results are built and told apart by index: 0 is the title, 1
// the message. Each character becomes one byte. For example C3 A9 gives (3 << 6) | 0x29 = 0xE9, an
// e with acute accent, which is 0x82 in code page 437.
std::variant<std::string, std::string> titleFromUtf8(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        std::size_t n = 1;
        if (c >= 0xF0) {
            n = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            n = 2;
            cp = c & 0x1F;
        } else if (c >= 0x80) {
            // A byte 0x80..0xBF can only continue a character, so it cannot start one; the length
            // 0 marks that for the test below.
            n = 0;
        }
        if (n == 0 || i + n > utf8.size())
            return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                          "the title is not UTF-8 text");
        for (std::size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        // Control characters are refused before the lookup, and the byte 0x7F after it.
        const std::optional<unsigned char> b = cp < 0x20 ? std::nullopt : unicodeToCp437(cp);
        if (!b || *b == 0x7F)
            return std::variant<std::string, std::string>(
                std::in_place_index<1>, "the title has a character that code page 437 cannot show");
        // `out.size()` is the position the byte would take, counted from 0, so the 17th character
        // is the first that may have its high bit set.
        if (*b >= 0x80 && out.size() < kFlagPositions)
            return std::variant<std::string, std::string>(
                std::in_place_index<1>,
                "the title's first 16 characters carry the configuration: a character outside "
                "ASCII can only come after them");
        out.push_back(static_cast<char>(*b));
    }
    // Counted after the conversion, so the limit applies to characters and not to the longer UTF-8
    // text.
    if (out.size() > kMaxTitle)
        return std::variant<std::string, std::string>(
            std::in_place_index<1>,
            "the title has " + std::to_string(out.size()) + " characters, more than 60");
    return std::variant<std::string, std::string>(std::in_place_index<0>, out);
}

// A refused value returns before `edits` is touched. A second value for the same thing replaces
// the first.
std::optional<std::string> addValue(CaseEdits& edits, const ColumnName& column,
                                    std::string_view value, std::string where) {
    switch (column.kind) {
        case ColumnName::Kind::Title: {
            auto title = titleFromUtf8(value);
            if (title.index() == 1) return std::get<1>(title);
            edits.title = std::get<0>(title);
            return std::nullopt;
        }
        case ColumnName::Kind::Configuration: {
            // Blanks around the letters and lower case are accepted.
            const std::string upper = upperCase(trimSpaces(value));
            auto config = Config::fromLetters(upper);
            if (!config) {
                static constexpr std::string_view kLetters[] = {"A or N", "T or R", "V or N",
                                                                "M, O or P", "a digit 0..9"};
                if (upper.size() != 5)
                    return "the configuration " + cli::quoted(value) +
                           " is not five characters such as \"ATNO0\"";
                // To find the wrong character, each one is put alone into the letters of a default
                // configuration, which are valid, and the first that makes them invalid is
                // reported. "ATNX0" passes the first three probes and fails at k = 3, so character
                // 4 must be M, O or P.
                for (std::size_t k = 0; k < 5; ++k) {
                    std::string probe = Config{}.letters();
                    probe[k] = upper[k];
                    if (!Config::fromLetters(probe))
                        return "the configuration " + cli::quoted(value) + ": character " +
                               std::to_string(k + 1) + " must be " + std::string(kLetters[k]);
                }
            }
            edits.config = config;
            return std::nullopt;
        }
        case ColumnName::Kind::HaltVariable: {
            const std::string name = trimSpaces(value);
            // The search covers all variables here, not just the screen cells; isHaltVariable then
            // narrows it to those on offer.
            const std::optional<VarNo> v = findVariable(name);
            if (!v || !isHaltVariable(*v)) {
                std::string names;
                for (VarNo h : kHaltVariables) {
                    names += names.empty() ? "" : ", ";
                    names += kCatalogue[h].shortName;
                }
                return "the halt variable " + cli::quoted(value) + " is not one of " + names;
            }
            edits.haltVariable = *v;
            return std::nullopt;
        }
        case ColumnName::Kind::Cell:
            break;
    }
    if (auto problem = checkNumber(value)) return *problem;
    CellAssignment a;
    a.cell = column.cell;
    // A value of blanks only passes checkNumber and becomes an empty text here, which applyEdits
    // takes as emptying the cell.
    a.text = removeBlanks(value);
    a.unit = column.unit;
    a.where = std::move(where);
    // At most one assignment per cell is kept, whatever its unit: pdep=10 followed by pdep[ft]=30
    // leaves only the 30 ft. applyEdits would otherwise type the cell twice.
    std::erase_if(edits.cells, [&](const CellAssignment& b) { return b.cell == a.cell; });
    edits.cells.push_back(std::move(a));
    return std::nullopt;
}

// engine_ is declared after table_ and dialogue_, so both are constructed before it is built from
// them; keep that order. The table has to be built before the case can be derived on it.
CaseEditor::CaseEditor() : engine_(table_, dialogue_) {
    table_.build();
    deriveShownCase(engine_, kPdep, kNoCommandKey);
}

bool CaseEditor::load(std::span<const std::uint8_t, kRecordSize> record, CellNo currentCell) {
    return loadAndDerive(record, table_, config_, engine_, currentCell) == RecordStatus::Ok;
}

// The encoder reports typed cells it had to drop. Any drop turns into a message, so that a case is
// not stored with some of its typed cells missing.
std::variant<RecordBytes, std::string> CaseEditor::record() const {
    RecordWriteReport report;
    RecordBytes bytes = encodeCase(table_, config_, engine_.previous(), &report);
    if (report.droppedIndependents > 0)
        return std::variant<RecordBytes, std::string>(
            std::in_place_index<1>, "the case has " + std::to_string(table_.independent().count()) +
                                        " typed cells, more than the 69 a case record holds");
    return std::variant<RecordBytes, std::string>(std::in_place_index<0>, bytes);
}

// With two or more cells the last is joined by " and " and the others by commas. One cell gives
// its bare name, and an empty list an empty text.
std::string cellList(const std::vector<CellNo>& cells) {
    std::string out;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0) out += k + 1 == cells.size() ? " and " : ", ";
        out += columnNameOf(cells[k]);
    }
    return out;
}

// On an error the function returns at once: the title, configuration, halt variable and cells
// already applied stay changed, and the final derivation is not run.
std::optional<std::string> applyEdits(Engine& engine, Config& config, const CaseEdits& edits,
                                      CellNo currentCell) {
    CellTable& cells = engine.cells();
    if (edits.title) cells.setTitle(*edits.title);
    if (edits.config) config = *edits.config;
    // Must come before the cells, because the units of the halt cell follow its variable and are
    // looked up in the loop below.
    if (edits.haltVariable) cells.setHaltVariable(*edits.haltVariable);

    // Pointers are sorted instead of the assignments, so `edits` stays as given and can be applied
    // to further cases.
    std::vector<const CellAssignment*> order;
    for (const CellAssignment& a : edits.cells) order.push_back(&a);
    // Emptied cells first, so that a default the user took away cannot conflict with a cell
    // typed after it; then the typed ones in the order the sheet keeps them.
    std::stable_sort(order.begin(), order.end(),
                     [](const CellAssignment* a, const CellAssignment* b) {
                         // With cell 5 typed, cell 3 emptied and cell 2 typed, the order becomes
                         // 3, 2, 5.
                         const bool ae = a->text.empty(), be = b->text.empty();
                         if (ae != be) return ae;
                         return a->cell < b->cell;
                     });
    for (const CellAssignment* a : order) {
        // Looked up in the descriptors of this case's table, because the check made when the name
        // was parsed used a table of its own and passed over the halt cell.
        const std::optional<int> unit = unitIndexOf(cells.descriptor(a->cell), a->unit);
        if (!unit)
            return a->where + ": " + unitProblem(cells.descriptor(a->cell), a->cell, a->unit);
        const TypedCellResult r = typeCellText(engine, a->cell, a->text, *unit);
        switch (r.outcome) {
            case TypedCellResult::Outcome::Stored:
                break;
            case TypedCellResult::Outcome::NotNumber:
                return a->where + ": " + cli::quoted(a->text) + " is not a number";
            case TypedCellResult::Outcome::Conflict:
                // There are no typed cells to name in this case, so the message explains the
                // refusal without a list.
                if (r.conflictsWith.empty())
                    return a->where + ": " + columnNameOf(a->cell) +
                           " cannot be typed: it is pending and derived from no typed cell "
                           "(the sheet would ask to remove others)";
                return a->where + ": " + columnNameOf(a->cell) + " conflicts with " +
                       cellList(r.conflictsWith) + ": it is derived from " +
                       (r.conflictsWith.size() == 1 ? "that cell" : "those cells") +
                       " (the sheet would ask which to delete)";
        }
    }
    // Runs once, after the last cell has been typed, and also when there were no cells to type, so
    // a new title or configuration alone still leads to a derived case.
    deriveShownCase(engine, currentCell, kNoCommandKey);
    return std::nullopt;
}

}  // namespace difmix::cli
