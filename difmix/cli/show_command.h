// `difmix show`: prints stored cases the way the spreadsheet shows them, every cell with its
// state, text and value and what the engine said while deriving. It only reads: the VAR file,
// the setup file and the backup are never written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "difmix/cli/command_line.h"
#include "difmix/cli/show_report.h"

namespace difmix::cli {

inline constexpr std::string_view kShowUsage =
    "[VARFILE] [--case N | --cases A..B | --all] [--format text|json|csv] [--answers KEYS]";

struct ShowOptions {
    std::optional<std::string> varFile;  // else the setup file's, else "kqzstuff.var"
    // Cases by number (1-based); without a choice every case.
    std::optional<int> firstCase;
    std::optional<int> lastCase;
    ReportFormat format = ReportFormat::Text;
    std::string answers;  // keys for the engine's questions, in order
    bool help = false;
};

// The options, or the message of the usage error.
std::variant<ShowOptions, std::string> parseShowOptions(CommandArgs args);

int runShow(CommandArgs args, CommandIo& io);

}  // namespace difmix::cli
