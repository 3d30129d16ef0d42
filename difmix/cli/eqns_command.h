// `difmix eqns`: prints the equations document, the text the variable help (^L) lists from a
// file "eqns" in the working folder. `difmix eqns > eqns` makes that file.
#pragma once

#include <string_view>

#include "difmix/cli/command_line.h"

namespace difmix::cli {

inline constexpr std::string_view kEqnsUsage = "[--help]";

int runEqns(CommandArgs args, CommandIo& io);

}  // namespace difmix::cli
