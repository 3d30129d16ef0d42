// Cases changed from files and the command line the way the sheet changes them: what a column
// or a NAME= names (a cell by its short name with an optional unit, the title, the
// configuration, the halt variable), the checks a value must pass before it is typed, and the
// typing itself, one cell after the other through the sheet's own edit and the engine's
// after-edit step, so that the stored case is exactly what the sheet would have stored.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cases/case_record.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/cli/answer_dialogue.h"
#include "difmix/engine/engine.h"

namespace difmix::cli {

// What a table column, a JSON key or the NAME of NAME=VALUE stands for.
struct ColumnName {
    enum class Kind { Cell, Title, Configuration, HaltVariable };
    Kind kind = Kind::Cell;
    CellNo cell = 0;
    std::string unit;  // the unit in brackets, "" for unit 1
};

// "qt", "pdep[ft]", "t[deg F]", "d1" (the depths may be written with or without the blank of
// their short names; "dx" is the tenth one, "dnx"), "title", "configuration", "haltvar". The
// error message when it is none of those, or names a unit the cell does not have.
std::variant<ColumnName, std::string> parseColumnName(std::string_view name);

// The name a cell is written under in exported tables: its short name, the depths without their
// leading blank.
std::string columnNameOf(CellNo cell);

// "pdep has no unit "yd" (its units: m, ft, in)".
std::string unitProblem(const CellDescriptor& d, CellNo cell, std::string_view unit);

// The unit index (0, 1, 2) of `unit` among the cell's units (case does not count), or nothing.
std::optional<int> unitIndexOf(const CellDescriptor& d, std::string_view unit);

struct CellAssignment {
    CellNo cell = 0;
    std::string text;   // as typed; empty: the cell is emptied
    std::string unit;   // the unit it is typed in, "" for unit 1
    std::string where;  // for messages: "line 3, column pdep[ft]"
};

// The changes to make to one case. Cells not listed keep their text.
struct CaseEdits {
    std::optional<std::string> title;  // code page 437
    std::optional<Config> config;
    std::optional<VarNo> haltVariable;
    std::vector<CellAssignment> cells;
};

// Checks `value` for what `column` names and adds it to `edits`; the message (without the
// place) when it is not one the sheet would take. A cell's value must be a number the sheet
// accepts, of at most the 10 characters of a cell's text; the title at most 60 characters of
// code page 437 (the text is UTF-8); the configuration five letters as the configuration menu
// sets them; the halt variable one of those the halt condition offers.
std::optional<std::string> addValue(CaseEdits& edits, const ColumnName& column,
                                    std::string_view value, std::string where);

// The title as UTF-8 text turned into code page 437, or the reason it cannot be stored.
std::variant<std::string, std::string> titleFromUtf8(std::string_view utf8);

// Types the edits into the case on `engine`'s table: title, configuration and halt variable,
// then the emptied cells, then the typed ones, each in ascending cell order through the sheet's
// edit of a cell and the after-edit step; then the case is derived as `difmix show` derives a
// stored case. The message (with the place) when a value conflicts with the typed cells it
// would be derived from, or names a unit the cell does not have.
std::optional<std::string> applyEdits(Engine& engine, Config& config, const CaseEdits& edits,
                                      CellNo currentCell);

// One case being changed: a cell table, configuration and engine of its own, started as the
// sheet starts a new VAR file's case or as it goes to a stored case. Questions of the equations
// get the answer of "any other key".
class CaseEditor {
  public:
    // The default case, derived as the sheet shows it when it creates a new VAR file.
    CaseEditor();
    // A stored case, loaded and derived as the sheet shows it when it goes to that case; false
    // (nothing loaded) when the record is corrupted.
    bool load(std::span<const std::uint8_t, kRecordSize> record, CellNo currentCell);
    std::optional<std::string> apply(const CaseEdits& edits, CellNo currentCell = kPdep) {
        return applyEdits(engine_, config_, edits, currentCell);
    }
    // The record; the message when its typed cells do not fit.
    std::variant<RecordBytes, std::string> record() const;

    CellTable& table() { return table_; }
    Config& config() { return config_; }

  private:
    CellTable table_;
    Config config_;
    AnswerDialogue dialogue_;
    Engine engine_;
};

// The cells' short names joined for messages: "qt, np and q".
std::string cellList(const std::vector<CellNo>& cells);

}  // namespace difmix::cli
