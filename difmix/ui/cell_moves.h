// Moving the cursor between the cells of the sheet: left, up, right and down, with the
// special cases of the layout (the far-field block beside the effluent rows, the ambient table
// whose columns run downwards) and the rule that the cursor never goes deeper into the ambient
// table than the first row without a depth.
#pragma once

#include "difmix/cases/cell_table.h"

namespace difmix {

enum class CellMove : std::uint8_t { Left, Up, Right, Down };

// The cell the cursor goes to from `from` (0 = the title, 1..102 the cells). Down and the
// rest-at-the-first-empty-depth rule read the depth texts of the ambient table.
CellNo moveCell(CellMove move, CellNo from, const CellTable& table);

// A cell in ambient rows 2..10 whose row has no depth moves up to the first row of the run of
// depth-less rows it is in (never above row 2); any other cell stays where it is.
CellNo restAtFirstEmptyDepth(CellNo cell, const CellTable& table);

}  // namespace difmix
