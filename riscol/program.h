// The RISCOL program as a function of its arguments and console streams, so that
// tests can run it whole: the start dialogue, the files, and the loop over the
// cases of the UDF with checks, corrections, reruns and the report.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "batchcommon/command_line.h"

namespace riscol {

using batch::kExitFailure;
using batch::kExitOk;
using batch::kExitStopped;

// Runs RISCOL with the given arguments (without the program name).
// Returns the exit status.
int runRiscol(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err);

}  // namespace riscol
