// `difmix report`: one self-contained HTML document of stored cases, their inputs, the model
// runs on them with their figures and notes, for a reviewer to read or print. It only reads
// the case file; the report is written whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "difmix/cli/command_line.h"

namespace difmix::cli {

// The command as a shell reads it: each argument as it is when it needs no quoting, else in
// single quotes.
std::string shellCommand(std::string_view program, CommandArgs args);

CommandRun declareReport(CLI::App& app);

inline constexpr Command kReportCommand{
    "report", "write an HTML study report of stored cases and their runs", declareReport};

}  // namespace difmix::cli
