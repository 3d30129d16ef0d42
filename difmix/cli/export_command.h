// `difmix export [VARFILE] [--case N | --cases A..B | --all] [--format csv|json] [-o FILE]`: the
// typed cells, title, configuration and halt variable of stored cases, in the form
// `difmix import` reads, so that importing an export gives the same records.
#pragma once

#include "difmix/cli/command_line.h"

namespace difmix::cli {

CommandRun declareExport(CLI::App& app);

inline constexpr Command kExportCommand{
    "export", "write the typed cells of stored cases as CSV or JSON", declareExport};

}  // namespace difmix::cli
