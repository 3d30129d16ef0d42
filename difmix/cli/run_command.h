// `difmix run`: the TD or NKG model over stored cases without a terminal, for scripts and for
// thousands of cases. Its text output is what a disk-file destination of the sheet receives;
// it only reads: no file is ever changed, and no question waits for a key.
#pragma once

#include "difmix/cli/command_line.h"

namespace difmix::cli {

CommandRun declareRun(CLI::App& app);

inline constexpr Command kRunCommand{"run", "run the TD or NKG model on stored cases", declareRun};

}  // namespace difmix::cli
