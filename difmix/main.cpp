// DIFMIX: start-up and shutdown only. The program works in the current folder
// on a terminal of at least 80 x 25 characters.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "difmix/platform/fatal.h"
#include "difmix/platform/terminal_backend.h"
#include "difmix/ui/session.h"
#include "difmix/ui/startup.h"

int main() {
    std::string error;
    std::unique_ptr<difmix::TerminalBackend> terminal = difmix::TerminalBackend::open(error);
    if (!terminal) {
        std::fprintf(stderr, "difmix: %s\n", error.c_str());
        return difmix::kFatalExitCode;
    }
    try {
        difmix::Session session(*terminal);
        session.screen.setDisplayKind(terminal->displayKind());
        const int status = difmix::runDifmix(session);
        terminal.reset();  // gives the terminal back
        return status;
    } catch (const std::exception& e) {
        // Never expected: a bug, reported on one line after the terminal is restored.
        difmix::fatalExit(std::string("internal error: ") + e.what());
    } catch (...) {
        difmix::fatalExit("internal error");
    }
}
