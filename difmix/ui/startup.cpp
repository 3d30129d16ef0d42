// The start-up and shutdown sequence.
#include "difmix/ui/startup.h"

#include "difmix/platform/fatal.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/session.h"
#include "difmix/ui/welcome.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

// An empty result means that the main loop may start; a number is the exit status of a start that
// was stopped.
std::optional<int> startUp(Session& session) {
    session.config = Config{};
    session.files.setCaseIndex(0);
    session.console.notes().clear();
    session.console.setUpVideo();
    showWelcome(session.console);

    // The configuration and case index were reset above, before this call takes them over and
    // fills the cells.
    const FileOutcome out =
        session.files.startUp(session.cells, session.config, session.engine.previous);
    switch (out.kind) {
        case FileOutcome::Kind::Ok:
            session.currentCell = session.files.startCell();
            return std::nullopt;
        case FileOutcome::Kind::Failed:
            // front() needs a non-empty list, hence the fixed text when no message came back.
            fatalExit(out.messages.empty() ? "cannot open the files" : out.messages.front());
        case FileOutcome::Kind::InUse:
        case FileOutcome::Kind::NotVarFile:
        case FileOutcome::Kind::Corrupted:
            break;
    }
    // For these three outcomes every message is shown in turn before the program stops.
    for (const std::string& message : out.messages) waitMessage(session.console, false, message);
    return kStoppedExitCode;
}

int runDifmix(Session& session) {
    int status = 0;
    if (const std::optional<int> stopped = startUp(session)) {
        status = *stopped;
    } else {
        status = mainLoop(session);
    }
    // Both paths end here. The window is widened and the colours set before clrScr, so the whole
    // screen is cleared in them.
    session.screen.fullWindow();
    session.console.setColours(colour::kYellow, colour::kBlack);
    session.screen.clrScr();
    session.console.backend().refresh();
    return status;
}

}  // namespace difmix
