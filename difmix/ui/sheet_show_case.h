// Show case: after another case (or another VAR file) has been loaded into the cell table,
// the whole screen is drawn again and the case re-derived from its typed cells.
#pragma once

namespace difmix {

class Session;
struct LoopState;

// Redraw the screen, set every cell's state from its entry and its value from its text, clear
// the dependents and run the after-edit step on the current cell.
void showCase(Session& session, LoopState& state);

// The full sheet of the current case: header with the case counter, title, cells, row 23.
void redrawSheet(Session& session);

}  // namespace difmix
