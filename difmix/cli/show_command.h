// `difmix show`: prints stored cases the way the spreadsheet shows them, every cell with its
// state, text and value and what the engine said while deriving. It only reads: the VAR file,
// the setup file and the backup are never written.
#pragma once

#include "difmix/cli/command_line.h"

namespace difmix::cli {

CommandRun declareShow(CLI::App& app);

inline constexpr Command kShowCommand{"show", "print the derived sheet of stored cases",
                                      declareShow};

}  // namespace difmix::cli
