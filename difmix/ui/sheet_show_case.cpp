// Showing a freshly loaded case.
#include "difmix/ui/sheet_show_case.h"

#include "difmix/engine/show_case.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/session.h"

namespace difmix {

// The colours and the cursor are left as redrawScreen sets them; the current cell is not touched
// here.
void redrawSheet(Session& session) {
    Backend& backend = session.console.backend();
    const Date date = backend.date();
    const TimeOfDay time = backend.timeOfDay();
    session.screen.fullWindow();
    // The case index counts from 0 and the header from 1: index 0 of a single case shows as case 1
    // of 1.
    redrawScreen(session.screen, session.cells, date, time, session.files.caseIndex() + 1,
                 session.files.caseCount());
}

void showCase(Session& session, LoopState& state) {
    redrawSheet(session);
    // An empty result leaves the current cell where it was.
    if (auto cursor = deriveShownCase(session.engine, session.currentCell, state.keyCode))
        session.currentCell = *cursor;
}

}  // namespace difmix
