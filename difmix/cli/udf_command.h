// `difmix udf`: writes stored cases as universal data file lines, the same lines the
// spreadsheet's construct-Udf-file command appends to "udf.in", so that a script can hand
// cases to the batch plume programs. The VAR file is only read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "difmix/cli/command_line.h"

namespace difmix::cli {

inline constexpr std::string_view kUdfUsage =
    "[VARFILE] [--case N | --cases A..B | --all] [-o FILE]";

struct UdfOptions {
    std::optional<std::string> varFile;  // else the setup file's, else "kqzstuff.var"
    std::optional<int> firstCase;        // 1-based; without a choice every case
    std::optional<int> lastCase;
    std::optional<std::string> outFile;  // appended to; else standard output
    bool help = false;
};

std::variant<UdfOptions, std::string> parseUdfOptions(CommandArgs args);

int runUdf(CommandArgs args, CommandIo& io);

}  // namespace difmix::cli
