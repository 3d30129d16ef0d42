// A stand-in for the main command loop until editing and the commands exist: it
// shows the current case on the spreadsheet screen and offers only the quit
// dialogue (Esc) and the screen dump ("~").
#pragma once

namespace difmix {

class Session;

// The whole spreadsheet screen of the current case, with the status line of the
// current cell and the help line.
void drawCurrentCase(Session& session);

// Returns when the user has saved or discarded.
void temporaryMainLoop(Session& session);

}  // namespace difmix
