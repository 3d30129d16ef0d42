// Model runs from the sheet: the range of cases (from the current one to a case the user
// names), the output destination, and for each case of the range its sheet recorded in the
// destination and the model's table. The models, their refusals and the rules that judge the
// answers are the run layer's; the questions and the destination are the sheet's. Afterwards the
// first case of the range is read again, so a run never changes a stored case.
#pragma once

#include <string_view>

#include "difmix/run/dispatch_rules.h"
#include "difmix/run/run_models.h"
#include "difmix/ui/commands.h"

namespace difmix {

class Session;
struct LoopState;

inline constexpr std::string_view kDestinationPrompt =
    "Write to (\"prn\" for printer, \"console\", or disk file name): ";

// The run command of `model` on the session (^U, ^B and the main menu). ShowCase afterwards
// (the first case of the range is in the table again), or a stop when a case file cannot be
// read.
After runModels(Session& session, LoopState& state, const RunModel& model);

}  // namespace difmix
