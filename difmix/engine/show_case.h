// Deriving a case that has just been loaded into the cell table (from the VAR file, a model run
// or the UDF): the step every command that changes the current case ends with, after the
// caller has redrawn the screen. The sheet, `difmix show`, the run dispatch and the UDF reader
// share it, so that a case looks the same wherever it is shown.
#pragma once

#include <optional>

#include "difmix/engine/engine.h"

namespace difmix {

// Sets every cell's state from its entry and its value from its text, clears the dependents and
// runs the after-edit step on `currentCell` as if its value had just been typed (so that the
// case is derived again around it). On the title (kOn) or any number outside 1..102 nothing
// counts as typed: the case is derived and the after-edit step runs on the title. `lastKey` is
// the key code of the command that loaded the case (Tab keeps the last-used alternative).
// Returns the cell to put the cursor on when conflict resolution deleted one.
std::optional<CellNo> deriveShownCase(Engine& engine, CellNo currentCell, int lastKey);

}  // namespace difmix
