// `difmix eqns`: prints the equations document, the text the variable help (^L) lists from a
// file "eqns" in the working folder. `difmix eqns > eqns` makes that file.
#pragma once

#include "difmix/cli/command_line.h"

namespace difmix::cli {

CommandRun declareEqns(CLI::App& app);

inline constexpr Command kEqnsCommand{
    "eqns", "print the equations document the variable help lists", declareEqns};

}  // namespace difmix::cli
