// Work on the ambient table as a whole: copying a column's value down (fill), interpolating
// the empty cells of a column in depth, and inserting or deleting a row. Fill and interpolation
// run one cell per pass of the main loop, in place of the editor, so that every filled cell
// goes through the after-edit step as if typed.
#pragma once

#include <string>

#include "difmix/cases/cell_table.h"

namespace difmix {

struct LoopState;

// One fill step on `cell`, the cell below the one filled last: the text to take for it. Ends
// the fill (and asks the loop to return to the pause cell) at the first row without a known
// depth, where the cell keeps its text, or at row 10, which is still filled.
std::string fillStep(const CellTable& cells, LoopState& state, CellNo cell);

// One interpolation step on `cell`, the cell above the one interpolated last: the text to take
// for it, linear in depth between the nearest known cell above and the cell below. Ends the
// interpolation (returning to the pause cell) when the next cell up is known, in row 1, or in
// a row without a known depth, and when this cell cannot be worked out (it keeps its text).
std::string interpolateStep(const CellTable& cells, LoopState& state, CellNo cell);

// The text an interpolated value is typed as: 6 significant digits where they fit the field.
std::string interpolatedText(double v);

// Whether interpolation can start on `cell`: a known ambient cell below row 1 whose cell above
// is empty.
bool canInterpolate(const CellTable& cells, CellNo cell);

// The ambient row of `cell` (1..10) moved as a whole, all six columns: text, precision, state
// and value. Copy: rows r..9 one row down (row 10 is lost), so row r is there twice; nothing
// for row 10. Delete: rows r+1..10 one row up and row 10 emptied.
void copyAmbientRow(CellTable& cells, int row);
void deleteAmbientRow(CellTable& cells, int row);

}  // namespace difmix
