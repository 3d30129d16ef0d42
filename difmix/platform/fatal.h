// The way out for errors the program cannot go on from (a disk that is full, a
// keyboard that is gone): the terminal is put back first, then one line on
// standard error, then exit status 2.
#pragma once

#include <string_view>

namespace difmix {

inline constexpr int kFatalExitCode = 2;

// What must be undone before the line is printed (the terminal backend puts the
// terminal back). Only one hook is kept; nullptr removes it.
using FatalCleanup = void (*)();
void setFatalCleanup(FatalCleanup cleanup);

// Runs the cleanup, prints "difmix: <message>" and exits with status 2.
[[noreturn]] void fatalExit(std::string_view message);

}  // namespace difmix
