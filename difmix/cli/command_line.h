// DIFMIX's command-line side: `difmix COMMAND ...` runs one command without a terminal and
// ends. The commands form a table (name, usage, run function); a new command is a new entry
// and a new file, and the dispatcher, --help and the usage texts follow from the table.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace difmix::cli {

// Exit status of a command that did its work, and of one that could not (a usage error, a
// file that cannot be read, a case that cannot be shown).
inline constexpr int kSuccessExit = 0;
inline constexpr int kFailureExit = 2;

// Where a command works and writes.
struct CommandIo {
    std::filesystem::path dir;  // the working folder: relative names are taken from here
    std::ostream& out;
    std::ostream& err;
};

using CommandArgs = std::span<const std::string_view>;

struct Command {
    std::string_view name;
    std::string_view usage;    // the arguments after the name, for the usage line
    std::string_view summary;  // one line for `difmix --help`
    // Runs with the arguments after the command name; returns the exit status.
    int (*run)(CommandArgs args, CommandIo& io);
};

// Every command, in the order --help lists them.
std::span<const Command> commands();

// "usage: difmix NAME USAGE".
std::string usageLine(std::string_view name, std::string_view usage);
inline std::string usageLine(const Command& command) {
    return usageLine(command.name, command.usage);
}

// Runs the command line `args` (without the program name, at least one argument): --help,
// --version or a command. Unknown commands and options give one line on `io.err`, the error
// and the usage, and kFailureExit.
int runCommandLine(CommandArgs args, CommandIo& io);

// Writes "difmix: text" as one line on the error stream and returns kFailureExit.
int fail(CommandIo& io, std::string_view text);

}  // namespace difmix::cli
