// Start and end of a DIFMIX run: the welcome screens, opening the files of the
// working folder, the main loop, and the cleared screen at the end.
#pragma once

#include <optional>

#include "difmix/ui/stop.h"

namespace difmix {

class Session;

// Welcome screens and files. Nothing when the main loop may start; otherwise the stop to end
// with: a VAR file the program must not touch or a corrupted case (the user has been told why,
// kStoppedExitCode), or an I/O error (its one line, kFailedExitCode).
std::optional<Stop> startUp(Session& session);

// The whole run: start-up, the main loop until Save or Discard, then the screen cleared in
// yellow on black. Returns how the run ended: exit status 0 and no message after Save or
// Discard, else the stop. The caller restores the terminal and then prints the message.
Stop runDifmix(Session& session);

}  // namespace difmix
