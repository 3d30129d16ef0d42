// The options of the commands that make and change cases, parsed with CLI11: each command
// declares its options on a CLI::App in a small function of its own, and the case choice
// (--case N | --cases A..B | --all) is one group declared the same way for every command.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "difmix/cli/command_line.h"

namespace difmix::cli {

// What --case, --cases and --all were given as (at most one of them).
struct CaseChoiceValues {
    std::string caseNumber;
    std::string caseRange;
    bool all = false;
    // Into the first and last case (both empty for --all or no choice); the message when a
    // value is no case number or range.
    std::optional<std::string> resolve(std::optional<int>& first, std::optional<int>& last) const;
    bool given() const { return !caseNumber.empty() || !caseRange.empty() || all; }
};

// Declares --case N, --cases A..B and --all, excluding each other.
void addCaseChoice(CLI::App& app, CaseChoiceValues& values);

// An App for a command whose --help is answered by the command itself (`help` is set).
void prepareApp(CLI::App& app, bool& help);

// Parses `args` (the arguments after the command's name); the message when they do not fit.
std::optional<std::string> parseArgs(CLI::App& app, CommandArgs args);

}  // namespace difmix::cli
