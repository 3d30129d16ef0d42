// `difmix run`: the TD or NKG model over stored cases without a terminal, for scripts and for
// thousands of cases. Its text output is what a disk-file destination of the sheet receives;
// it only reads: no file is ever changed, and no question waits for a key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cases/variable_catalogue.h"
#include "difmix/cli/command_line.h"
#include "difmix/cli/run_case.h"

namespace difmix::cli {

inline constexpr std::string_view kRunUsage =
    "[VARFILE] [--case N | --cases A..B | --all] [--model td|nkg] [--answers KEYS] "
    "[--format text|json] [--columns NAME,...] [--jobs N] [--with-screens] [--plot FILE]";

struct RunOptions {
    std::optional<std::string> varFile;  // else the setup file's, else "kqzstuff.var"
    CliModel model = CliModel::Td;
    std::optional<int> firstCase;  // without a choice every case
    std::optional<int> lastCase;
    bool json = false;
    std::string answers;
    std::optional<std::vector<VarNo>> columns;  // --columns, by short name
    int jobs = 1;
    bool withScreens = false;
    std::optional<std::string> plotFile;  // --plot: .svg, .png or .pdf
    bool help = false;
};

// The options, or the message of the usage error.
std::variant<RunOptions, std::string> parseRunOptions(CommandArgs args);

int runRun(CommandArgs args, CommandIo& io);

}  // namespace difmix::cli
