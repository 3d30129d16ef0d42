// Units at the edges of the sheet: the factors of a cell, the units-Konversion key that picks
// the unit the user types in, and the conversion of the typed value back to unit 1.
#pragma once

#include <string>

#include "difmix/base/unit_factors.h"
#include "difmix/cases/cell_table.h"
#include "difmix/platform/text_screen.h"
#include "difmix/sheetview/sheet_screen.h"

namespace difmix {

// The unit after `unitIndex` for typing `cell` (back to unit 1 after unit 3 or where the cell
// has no such unit); its name is written at column 1 of row 24, padded to 30 columns.
int nextUnit(TextScreen& screen, const CellTable& table, CellNo cell, int unitIndex);

// The cell's value, typed in unit `unitIndex`, converted to unit 1 and stored (within the
// range of a Real); the unit index goes back to 0. Returns the new cell text: the value
// formatted with the cell's width and precision, blanks removed, with fewer digits where that
// text would not fit the 10 characters of a cell text.
std::string convertTypedValue(CellTable& table, CellNo cell, int& unitIndex);

}  // namespace difmix
