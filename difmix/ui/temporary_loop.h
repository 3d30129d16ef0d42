// A stand-in for the main command loop until the spreadsheet screen exists: it
// shows the current case as a plain list of cells and offers only the quit
// dialogue (Esc) and the screen dump ("~").
#pragma once

namespace difmix {

class Session;

// The case as a list: short name and text of every cell 1..102, five to a row,
// typed cells in yellow, the others in white; the case counter on row 1 and the
// VAR file name on row 25.
void drawCaseList(Session& session);

// Returns when the user has saved or discarded.
void temporaryMainLoop(Session& session);

}  // namespace difmix
