// `difmix ensemble VARFILE --case N --currents RECORD.csv`: one case run by its models at every
// time of a current record (and under the density profile of the casts in force), with the
// statistics a permit asks for: how often and for how long the dilution at the edge of the
// mixing zone stays below the criterion.
#pragma once

#include "difmix/cli/command_line.h"

namespace difmix::cli {

CommandRun declareEnsemble(CLI::App& app);

inline constexpr Command kEnsembleCommand{
    "ensemble", "run a case at every time of a current record", declareEnsemble};

}  // namespace difmix::cli
