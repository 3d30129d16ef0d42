// Start and end of a DIFMIX run: the welcome screens, opening the files of the
// working folder, the main loop, and the cleared screen at the end.
#pragma once

#include <optional>

namespace difmix {

class Session;

// Exit status after a start-up that found a VAR file it must not touch or a
// corrupted case (the user has been told why).
inline constexpr int kStoppedExitCode = 1;

// Welcome screens and files. Nothing when the main loop may start; otherwise
// the exit status to end with. An unexpected I/O error ends the program.
std::optional<int> startUp(Session& session);

// The whole run: start-up, the main loop until Save or Discard, then the screen
// cleared in yellow on black. Returns the exit status.
int runDifmix(Session& session);

}  // namespace difmix
