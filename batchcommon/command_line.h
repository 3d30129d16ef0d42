// The command line and exit statuses the batch plume programs share: --help, no names (the
// program asks for them) or the UDF and report names; 0, 1 or 2 at the end.
#pragma once

#include <span>
#include <string>

namespace batch {

// Exit statuses.
inline constexpr int kExitOk = 0;       // every case of the UDF was read and reported
inline constexpr int kExitStopped = 1;  // standard input ended during a question, or the rest
                                        // of the UDF cannot be followed
inline constexpr int kExitFailure = 2;  // bad arguments, or a file that cannot be used

// The exit-status paragraph of both programs' usage texts.
inline constexpr const char* kExitStatusHelp =
    "Exit status: 0 done, 1 standard input ended during a question or the rest of\n"
    "the UDF cannot be read, 2 bad arguments or a file that cannot be used.\n";

struct CommandLine {
    enum class Kind { Help, Ask, Named, Bad };
    Kind kind = Kind::Ask;
    std::string udfName, reportName;  // for Named
};

// "--help" or "-h" alone asks for the usage; no arguments leave the names to the dialogue; two
// names that are not options name the files; anything else is a usage error.
CommandLine parseCommandLine(std::span<const std::string> args);

}  // namespace batch
