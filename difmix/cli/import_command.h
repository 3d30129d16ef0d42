// `difmix import TABLE`: cases from a CSV or JSON table (and a measured profile for their
// ambient tables) typed into a new VAR file, or added after the last case of one.
#pragma once

#include "difmix/cli/command_line.h"

namespace difmix::cli {

CommandRun declareImport(CLI::App& app);

inline constexpr Command kImportCommand{
    "import", "type the cases of a CSV or JSON table into a VAR file", declareImport};

}  // namespace difmix::cli
