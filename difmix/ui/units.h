// The units-Konversion key that picks the unit the user types a cell in. The factors of a cell
// and the conversion of a typed value back to unit 1 are the cell edit's (engine/cell_edit.h).
#pragma once

#include <string>

#include "difmix/cases/cell_table.h"
#include "difmix/engine/cell_edit.h"
#include "difmix/platform/text_screen.h"

namespace difmix {

// The unit after `unitIndex` for typing `cell` (back to unit 1 after unit 3 or where the cell
// has no such unit); its name is written at column 1 of row 24, padded to 30 columns.
int nextUnit(TextScreen& screen, const CellTable& table, CellNo cell, int unitIndex);

}  // namespace difmix
