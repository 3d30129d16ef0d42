// The temporary main loop.
#include "difmix/ui/temporary_loop.h"

#include "difmix/platform/keys.h"
#include "difmix/ui/quit_dialogue.h"
#include "difmix/ui/screen_dump.h"
#include "difmix/ui/session.h"
#include "difmix/ui/sheet_screen.h"

namespace difmix {

void drawCurrentCase(Session& session) {
    TextScreen& s = session.screen;
    Backend& b = session.console.backend();
    s.fullWindow();
    // The case index counts from 0 and the screen from 1, so a single case reads "1 of 1".
    redrawScreen(s, session.cells, b.date(), b.timeOfDay(), session.files.caseIndex() + 1,
                 session.files.caseCount());
    writeNonlinearIndicator(s, nonlinearFlag(session.cells));
    writeStatusLine(s, session.cells, session.currentCell, 0, session.config,
                    session.files.varFileName());
    session.console.restoreColours();
}

void temporaryMainLoop(Session& session) {
    for (;;) {
        // Redrawing on every turn removes the quit question after a return to the sheet;
        // unassigned keys simply lead back here.
        drawCurrentCase(session);
        const Key key = session.console.backend().readKey();
        if (key.ch == keych::kEsc) {
            if (quitDialogue(session)) return;
        } else if (key.ch == keych::kTilde) {
            // The screen was redrawn just before the key was read, so the dump holds the current
            // case and no leftover dialogue.
            dumpScreenToFile(session.console);
        }
    }
}

}  // namespace difmix
