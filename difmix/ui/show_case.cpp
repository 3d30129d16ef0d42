// Showing a freshly loaded case.
#include "difmix/ui/show_case.h"

#include "difmix/ui/main_loop.h"
#include "difmix/ui/session.h"
#include "difmix/ui/sheet_screen.h"

namespace difmix {

void redrawSheet(Session& session) {
    Backend& backend = session.console.backend();
    const Date date = backend.date();
    const TimeOfDay time = backend.timeOfDay();
    session.screen.fullWindow();
    redrawScreen(session.screen, session.cells, date, time, session.files.caseIndex() + 1,
                 session.files.caseCount());
}

void showCase(Session& session, LoopState& state) {
    redrawSheet(session);
    // The states are restored before clearDependents runs, so the clearing works on this case's
    // own states and not on those of the case shown before.
    restoreCellStates(session.cells);
    Engine& engine = session.engine;
    engine.clearDependents();
    const CellNo cell = session.currentCell;
    if (cell == kOn) {
        // The title is no cell of the equations: re-derive without making it typed.
        engine.deriveAll();
        // The returned cursor is dropped, so the title stays the current cell.
        engine.afterEdit(cell, false, state.keyCode);
        return;
    }
    engine.valueEdited = true;
    // Read before afterEdit runs. An empty cell passes false, as the title does, so showing a case
    // does not count a blank cell as typed.
    const bool hadText = !session.cells.text(cell).empty();
    if (auto cursor = engine.afterEdit(cell, hadText, state.keyCode)) session.currentCell = *cursor;
}

}  // namespace difmix
