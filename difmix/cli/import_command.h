// `difmix import TABLE`: cases from a CSV or JSON table (and a measured profile for their
// ambient tables) typed into a new VAR file, or added after the last case of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "difmix/cli/command_line.h"

namespace difmix::cli {

inline constexpr std::string_view kImportUsage =
    "TABLE [-o VARFILE] [--append] [--profile CAST] [--format csv|json]";

struct ImportOptions {
    std::string table;
    std::string varFile;  // empty: the file the setup names, else kqzstuff.var
    bool append = false;
    std::string profile;
    std::string format;  // empty: from the table's extension
    bool help = false;
};

std::variant<ImportOptions, std::string> parseImportOptions(CommandArgs args);

int runImport(CommandArgs args, CommandIo& io);

}  // namespace difmix::cli
