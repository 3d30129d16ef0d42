// The fatal-error exit.
#include "difmix/platform/fatal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace difmix {

namespace {
// A process-wide hook is the one piece of global state here: the exit may be
// reached from anywhere, including a signal handler, and must still restore the
// terminal.
std::atomic<FatalCleanup> gCleanup{nullptr};
}  // namespace

void setFatalCleanup(FatalCleanup cleanup) {
    gCleanup.store(cleanup);
}

void fatalExit(std::string_view message) {
    if (FatalCleanup cleanup = gCleanup.exchange(nullptr)) cleanup();
    std::fprintf(stderr, "difmix: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::exit(kFatalExitCode);
}

}  // namespace difmix
