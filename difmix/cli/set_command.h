// `difmix set VARFILE (--case N | --cases A..B | --all) NAME=VALUE ...`: typed cells, title,
// configuration or halt variable of stored cases changed as the sheet would change them.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cli/case_edits.h"
#include "difmix/cli/command_line.h"
#include "difmix/cli/option_parser.h"

namespace difmix::cli {

inline constexpr std::string_view kSetUsage =
    "VARFILE (--case N | --cases A..B | --all) NAME=VALUE ...";

struct SetOptions {
    std::string varFile;
    CaseChoiceValues cases;
    std::vector<std::string> assignments;
    bool help = false;
};

std::variant<SetOptions, std::string> parseSetOptions(CommandArgs args);

// NAME=VALUE, NAME[unit]=VALUE or NAME=VALUE[unit] items as changes to a case; the message when
// one is not such an item, names something unknown or holds a value the sheet would refuse.
std::variant<CaseEdits, std::string> editsOfAssignments(const std::vector<std::string>& list);

int runSet(CommandArgs args, CommandIo& io);

}  // namespace difmix::cli
