// DIFMIX's command-line side: `difmix COMMAND ...` runs one command without a terminal and
// ends. The commands form a table (name, summary, the function that declares its options);
// a new command is a new file and one entry in the table, and the dispatcher, `--help`, the
// usage lines and the usage errors follow from what the command declares. The options are
// parsed with CLI11 (command_options.h holds the shared help layout and error wording).
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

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

// What runs once a command's options are parsed: it returns the exit status.
using CommandRun = std::function<int(CommandIo& io)>;

struct Command {
    std::string_view name;
    std::string_view summary;  // one line for `difmix --help`
    // Declares the command's arguments and options on `app` (its description, positionals,
    // options and their checks) and returns the function that runs it. The parsed values
    // live in that function's closure; a value that cannot be used throws
    // CLI::ValidationError with the message the user sees.
    CommandRun (*declare)(CLI::App& app);
};

// Every command, in the order --help lists them.
std::span<const Command> commands();

// "usage: difmix NAME ARGS", generated from what the command declares.
std::string usageLine(const Command& command);

// Runs the command line `args` (without the program name): --help, --version or a command.
// A usage error is one line on `io.err` ("difmix NAME: what is wrong; usage: ...") and
// kFailureExit.
int runCommandLine(CommandArgs args, CommandIo& io);

// Writes "difmix: text" as one line on the error stream and returns kFailureExit.
int fail(CommandIo& io, std::string_view text);

}  // namespace difmix::cli
