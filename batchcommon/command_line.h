// The command line and exit statuses the batch plume programs share: --help, --batch,
// --summary FILE.json, and no names (the program asks for them) or the UDF and report names;
// 0, 1 or 2 at the end.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace batch {

// Exit statuses.
inline constexpr int kExitOk = 0;       // every case of the UDF was read and reported
inline constexpr int kExitStopped = 1;  // standard input ended during a question, the rest
                                        // of the UDF cannot be followed, or (--batch) a case
                                        // was skipped
inline constexpr int kExitFailure = 2;  // bad arguments, or a file that cannot be used

// The exit-status paragraph of both programs' usage texts.
inline constexpr const char* kExitStatusHelp =
    "Exit status: 0 done, 1 standard input ended during a question, the rest of the\n"
    "UDF cannot be read, or (with --batch) a case was skipped; 2 bad arguments or a\n"
    "file that cannot be used.\n";

struct CommandLine {
    enum class Kind { Help, Ask, Named, Bad };
    Kind kind = Kind::Ask;
    std::string udfName, reportName;         // for Named
    bool batch = false;                      // every question takes its "no" answer
    std::optional<std::string> summaryName;  // --summary FILE.json
    std::string problem;                     // for Bad: what is wrong, for the one-line message
};

// "--help" or "-h" asks for the usage; "--batch" and "--summary FILE" (or "--summary=FILE")
// may stand anywhere; besides them no names leave the names to the dialogue and two name the
// files. --batch needs the two names, since it answers no question. Anything else is a usage
// error, with `problem` saying which.
CommandLine parseCommandLine(std::span<const std::string> args);

// "usage: PROGRAM [--batch] [--summary FILE.json] [UDF REPORT]", the one usage line of both.
std::string usageLine(std::string_view program);

}  // namespace batch
