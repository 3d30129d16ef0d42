// One model at one record time of an ensemble: the case run in memory with the mixing-zone
// summary of its run, what the statistics take from it (the dilution at each --at distance by
// the 4/3 law beyond the near field, or why there is none), and its row of RESULT.csv.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "difmix/cases/case_record.h"
#include "difmix/cli/answer_dialogue.h"
#include "difmix/cli/current_record.h"
#include "difmix/cli/ensemble_case.h"
#include "difmix/cli/ensemble_stats.h"
#include "difmix/cli/run_case.h"
#include "difmix/run/case_summary.h"

namespace difmix::cli {

// The reason of a distance without a dilution because the model did not run to its end (the
// refusal or stop is counted with the model instead).
inline constexpr std::string_view kDidNotRun = "did not run";

struct AtOutcome {
    std::optional<double> dilution;  // the 4/3 law's beyond the near field
    std::string missing;             // why there is none
};

struct ModelOutcome {
    ModelSummary summary;
    std::vector<AtOutcome> at;  // one per --at distance
};

// Runs `model` on the case of `record` (loaded and derived as a stored case is) and summarises
// the run for the request.
ModelOutcome runOutcome(const RecordBytes& record, CliModel model, const SummaryRequest& request,
                        AnswerDialogue& dialogue);

// Counts the outcome: run, or refused or stopped with its reason.
void tally(ModelTally& tally, const ModelOutcome& outcome);

// The header and a row of RESULT.csv, each ended by CR LF: the record time, the current and
// the cast used, then the columns of the mixing-zone summary of `difmix run --format csv`.
std::string outcomeHeader(const SummaryRequest& request);
std::string outcomeRow(const CurrentLine& line, const std::string& castTime,
                       const CaseCurrent& current, const ModelOutcome& outcome,
                       const SummaryRequest& request, int caseNumber, const std::string& title);

}  // namespace difmix::cli
