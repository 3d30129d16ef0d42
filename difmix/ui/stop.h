// How a run of the sheet ends other than by Save or Discard: an error the program cannot go on
// from (a case file that cannot be written or read) or a case file it must not touch. A command
// that meets one returns it; the main loop unwinds, and main restores the terminal, prints the
// message and exits with the status.
#pragma once

#include <string>
#include <utility>

namespace difmix {

// Exit status after a case file the program must not use (the user has been told why on the
// message line).
inline constexpr int kStoppedExitCode = 1;
// Exit status after an unexpected I/O error on a case file.
inline constexpr int kFailedExitCode = 2;

struct Stop {
    int exitStatus = kFailedExitCode;
    // The one line main prints after the terminal is restored ("cannot write kqzstuff.var: No
    // space left on device"); empty when the user has already been told on the sheet.
    std::string message;

    friend bool operator==(const Stop&, const Stop&) = default;
};

// An unexpected error on a case file.
inline Stop failedStop(std::string message) {
    return Stop{kFailedExitCode, std::move(message)};
}

}  // namespace difmix
