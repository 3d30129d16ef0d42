// `difmix report`: one self-contained HTML document of stored cases, their inputs, the model
// runs on them with their figures and notes, for a reviewer to read or print. It only reads
// the case file; the report is written whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cli/command_line.h"
#include "difmix/cli/run_case.h"

namespace difmix::cli {

inline constexpr std::string_view kReportUsage =
    "[VARFILE] [--case N | --cases A..B | --all] [--model td,nkg] [--title TEXT] [--jobs N] "
    "-o FILE.html";

struct ReportOptions {
    std::optional<std::string> varFile;  // else the setup file's, else "kqzstuff.var"
    std::optional<int> firstCase;        // without a choice every case
    std::optional<int> lastCase;
    std::vector<CliModel> models{CliModel::Td};  // in the order given
    std::optional<std::string> title;
    int jobs = 1;
    std::string output;
    bool help = false;
};

// The options, or the message of the usage error.
std::variant<ReportOptions, std::string> parseReportOptions(CommandArgs args);

// The command as a shell reads it: each argument as it is when it needs no quoting, else in
// single quotes.
std::string shellCommand(std::string_view program, CommandArgs args);

int runReport(CommandArgs args, CommandIo& io);

}  // namespace difmix::cli
