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

// "usage: NAME ARGS" for an app as declared: its arguments and options in the order they were
// declared, optional ones in brackets, options that exclude each other in one bracket ("[--case
// N | --cases A..B | --all]", in parentheses when one is needed), "..." after one given more
// than once, a short name before a long one; "[--help]" alone when there is nothing else.
// An app with commands: "usage: NAME [--help | --version | COMMAND [ARGS]]".
std::string usageOf(const CLI::App& app, std::string_view name);

// The help layout of every DIFMIX command.
class HelpFormatter final : public CLI::Formatter {
  public:
    HelpFormatter();
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_name(const CLI::Option* option, bool positional) const override;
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

// How often an option may be given.
enum class Given {
    Once,      // twice is a usage error
    LastWins,  // the last one counts
    EachTime,  // each one counts ("--vary A --vary B")
    Many,      // a positional that takes every name left ("NAME=VALUE ...")
};

// The group heading of options that exclude each other of which one must be given: the usage
// line puts them in parentheses instead of brackets.
inline constexpr std::string_view kOneNeeded = ", one needed";

// An option that takes one value (or a positional, by a name without dashes), which `take`
// checks and stores (throwing CLI::ValidationError with the user's message when the value
// cannot be used). `valueName` stands for the value in the usage line and the help; for a
// positional it is the name shown when given. A required one is `->required()`: missing, it is
// "no NAME given".
CLI::Option* addValueOption(CLI::App& app, const std::string& names, const std::string& valueName,
                            const std::string& description,
                            std::function<void(const std::string&)> take,
                            Given given = Given::Once);

// A flag: no value, and "--flag=value" is a usage error.
CLI::Option* addFlag(CLI::App& app, const std::string& names, const std::string& description,
                     bool& set);
CLI::Option* addFlag(CLI::App& app, const std::string& names, const std::string& description);

// The most cases a command runs at a time.
inline constexpr int kMaxJobs = 256;

// "--jobs N" (1..kMaxJobs, the last one given counts): `take` gets the number and the text as
// given.
CLI::Option* addJobsOption(CLI::App& app, std::function<void(int, const std::string&)> take);

// The usage error a value check throws.
[[noreturn]] void badValue(std::string message);

}  // namespace difmix::cli
