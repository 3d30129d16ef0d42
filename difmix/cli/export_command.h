// `difmix export [VARFILE] [--case N | --cases A..B | --all] [--format csv|json] [-o FILE]`: the
// typed cells, title, configuration and halt variable of stored cases, in the form
// `difmix import` reads, so that importing an export gives the same records.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "difmix/cli/command_line.h"
#include "difmix/cli/option_parser.h"

namespace difmix::cli {

inline constexpr std::string_view kExportUsage =
    "[VARFILE] [--case N | --cases A..B | --all] [--format csv|json] [-o FILE]";

struct ExportOptions {
    std::string varFile;
    CaseChoiceValues cases;
    std::string format;  // empty: from the output's extension, else csv
    std::string outFile;
    bool help = false;
};

std::variant<ExportOptions, std::string> parseExportOptions(CommandArgs args);

int runExport(CommandArgs args, CommandIo& io);

}  // namespace difmix::cli
