// The edit of one cell as the sheet takes it once the line editor has returned: the tidying of
// the typed text, its conversion to a number, the conversion from the unit it was typed in to
// the cell's unit 1, the rule that keeps a ten-character text the field only showed nine
// characters of, and the zero guard. The sheet's main loop and the commands that type cells
// from files share it, so that a value typed anywhere becomes the same cell text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/base/unit_factors.h"
#include "difmix/cases/cell_table.h"

namespace difmix {

class Engine;

// What an edit of a cell starts from and what the user typed.
struct CellEdit {
    std::string before;             // the cell's text, blanks removed
    std::string buffer;             // the text taken from the line editor, tidied
    bool startedWithUnits = false;  // the edit began with units-Konversion (an empty field)
    bool typed = false;             // the buffer converts to a number a Real can hold
    double typedValue = 0.0;
};

// The typed text with its blanks removed and a "0" put before a leading point ("0.5" for ".5",
// "-0.5" for "-.5"): the number reader wants a digit before the point.
std::string tidyTypedText(std::string_view raw);
std::string withLeadingZero(std::string text);
// The characters the number reader accepts (what is left when a text is corrected).
std::string numberCharacters(std::string_view text);
// The value of a tidied text when it is a number a Real can hold.
std::optional<double> typedNumber(std::string_view tidied);

// The factors of a cell from its unit-1 name (the decay rule reads the decay cell's value).
ConversionFactors cellFactors(const CellTable& table, CellNo cell, int unitIndex);

// The cell's value, typed in unit `unitIndex`, converted to unit 1 and stored (within the
// range of a Real); the unit index goes back to 0. Returns the new cell text: the value
// formatted with the cell's width and precision, blanks removed, with fewer digits where that
// text would not fit the 10 characters of a cell text.
std::string convertTypedValue(CellTable& table, CellNo cell, int& unitIndex);

// Stores an ended edit of `cell`: converts from the unit typed in (`unitIndex`, reset to 0 by
// the conversion) unless `keyCode` is units-Konversion again, and takes text and value when
// the text changed. Returns whether it did (the value-edited flag).
bool storeCellEdit(CellTable& table, CellNo cell, const CellEdit& edit, int& unitIndex,
                   int keyCode);

// Cells that must never hold exactly 0 (the models divide by them): the pollutant
// concentration, the current at the port and the ambient currents.
bool needsZeroGuard(CellNo cell);
// A typed 0 in such a cell becomes the text "1e-5" and the value 1e-5.
void applyZeroGuard(CellTable& table, CellNo cell);

// Typing a whole text into a cell without a keyboard: the text as the line editor would return
// it, in the unit `unitIndex`, ended with Enter.
struct TypedCellResult {
    enum class Outcome {
        Stored,     // taken (or the same text as before: nothing changed)
        NotNumber,  // the sheet would say "Not a number"
        Conflict,   // the cell is derived or pending now: the sheet would ask what to delete
    };
    Outcome outcome = Outcome::Stored;
    // For a conflict: the typed cells the value was derived from (empty when there are none).
    std::vector<CellNo> conflictsWith;
};

// Runs the sheet's edit of `cell` with `text` (empty: the cell is emptied) and, unless it
// conflicts, the after-edit step, which derives the case again. A conflict or a text that is no
// number leaves the cell table as it was before.
TypedCellResult typeCellText(Engine& engine, CellNo cell, std::string_view text, int unitIndex);

}  // namespace difmix
