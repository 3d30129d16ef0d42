// The start-up and shutdown sequence.
#include "difmix/ui/startup.h"

#include "difmix/ui/case_files.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/session.h"
#include "difmix/ui/welcome.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

std::optional<Stop> startUp(Session& session) {
    // Settings are reset before the files are read, so nothing from an earlier use of the session
    // is carried over.
    session.config = Config{};
    session.files.setCaseIndex(0);
    session.console.notes().clear();
    session.console.setUpVideo();
    showWelcome(session.console);

    const FileOutcome out =
        session.files.startUp(session.cells, session.config, session.engine.previous());
    // On a stop the current cell is not set, so the main loop must not run after it.
    if (!out.ok()) return stopFor(out, session.console);
    session.currentCell = session.files.startCell();
    return std::nullopt;
}

Stop runDifmix(Session& session) {
    std::optional<Stop> stop = startUp(session);
    if (!stop) stop = mainLoop(session);
    session.screen.fullWindow();
    session.console.setColours(colour::kYellow, colour::kBlack);
    session.screen.clrScr();
    session.console.backend().refresh();
    // No stop means a normal end. Status 0 is spelled out because a default Stop carries
    // kFailedExitCode.
    return stop.value_or(Stop{0, {}});
}

}  // namespace difmix
