// What the options of every command share: the layout of `--help` (the usage line first, then
// what the command does, then its arguments and options by group), the usage line generated
// from the declared options, the wording of usage errors, and small helpers to declare an
// option whose value is checked and stored by the command.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/cli/command_line.h"

namespace difmix::cli {

// "usage: NAME ARGS" for an app as declared: its positionals, then its options in the order
// they were declared, options that exclude each other in one bracket ("[--case N | --cases
// A..B | --all]"), a short name before a long one; "[--help]" alone when there is nothing else.
// An app with commands: "usage: NAME [--help | --version | COMMAND [ARGS]]".
std::string usageOf(const CLI::App& app, std::string_view name);

// The help layout of every DIFMIX command.
class HelpFormatter final : public CLI::Formatter {
  public:
    HelpFormatter();
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
};

// Sets up an app the DIFMIX way: the help layout, "-h,--help", and no CLI11 extras.
void prepareApp(CLI::App& app);

// What the user did wrong, in DIFMIX's words ("--case needs a value", "unknown option
// \"-x\"", "give only one of --case, --cases and --all"), for a parse error of `app`.
// `commandLevel` says whether `app` is a command (its arguments are quoted and a second
// positional is "more than one ... given") or the program itself; `extras` are the arguments
// nothing took, which come first; `args` the command line as given, for the spelling of the
// option the user typed.
std::string usageProblem(const CLI::App& app, const CLI::ParseError& error, bool commandLevel,
                         const std::vector<std::string>& extras, CommandArgs args);

// An option that takes one value, which `take` checks and stores (throwing
// CLI::ValidationError with the user's message when the value cannot be used). Given twice it
// is a usage error unless `lastWins`.
CLI::Option* addValueOption(CLI::App& app, const std::string& names, const std::string& valueName,
                            const std::string& description,
                            std::function<void(const std::string&)> take, bool lastWins = false);

// A flag: no value, and "--flag=value" is a usage error.
CLI::Option* addFlag(CLI::App& app, const std::string& names, const std::string& description,
                     bool& set);
CLI::Option* addFlag(CLI::App& app, const std::string& names, const std::string& description);

// The usage error a value check throws.
[[noreturn]] void badValue(std::string message);

}  // namespace difmix::cli
