// `difmix udf`: writes stored cases as universal data file lines, the same lines the
// spreadsheet's construct-Udf-file command appends to "udf.in", so that a script can hand
// cases to the batch plume programs. The VAR file is only read.
#pragma once

#include "difmix/cli/command_line.h"

namespace difmix::cli {

CommandRun declareUdf(CLI::App& app);

inline constexpr Command kUdfCommand{"udf", "write stored cases as universal data file lines",
                                     declareUdf};

}  // namespace difmix::cli
