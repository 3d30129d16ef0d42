// `difmix set VARFILE (--case N | --cases A..B | --all) NAME=VALUE ...`: typed cells, title,
// configuration or halt variable of stored cases changed as the sheet would change them.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cli/case_edits.h"
#include "difmix/cli/command_line.h"

namespace difmix::cli {

// NAME=VALUE, NAME[unit]=VALUE or NAME=VALUE[unit] items as changes to a case; the message when
// one is not such an item, names something unknown or holds a value the sheet would refuse.
std::variant<CaseEdits, std::string> editsOfAssignments(const std::vector<std::string>& list);

CommandRun declareSet(CLI::App& app);

inline constexpr Command kSetCommand{
    "set", "change typed cells, title or configuration of stored cases", declareSet};

}  // namespace difmix::cli
