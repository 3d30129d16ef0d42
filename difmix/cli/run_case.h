// One case of `difmix run`: the stored record loaded and derived as the sheet shows it, the
// model run on it into a string, and what the run said on the way. Cases share nothing, so any
// number of them can run at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "difmix/cases/case_record.h"
#include "difmix/cases/cell_set.h"
#include "difmix/cli/answer_dialogue.h"
#include "difmix/cli/case_view.h"
#include "difmix/nkg/run_nkg.h"
#include "difmix/platform/backend.h"
#include "difmix/plot/plot_series.h"
#include "difmix/run/case_summary.h"
#include "difmix/td/td_run.h"

namespace difmix::cli {

// The models `difmix run` can run.
enum class CliModel { Td, Nkg };

struct CaseRunInput {
    const RecordBytes* record = nullptr;
    CliModel model = CliModel::Td;
    int number = 1;  // 1-based
    int caseCount = 1;
    CellNo currentCell = kPdep;
    CellSet columns;  // the output variables
    std::string varFileName;
    bool withScreens = false;
    bool plot = false;     // collect the series of the case's figure
    bool runModel = true;  // false: only load and derive the case (for the batch programs)
    // Keep the derived table and the TD run's path in the result (`table`, `path`).
    bool keepDerived = false;
    // What the result carries of the model's output: the text a disk file receives (`text`)
    // and the TD rows as numbers (`result->rows`). Without the text the tables are not
    // formatted at all.
    bool keepText = true;
    bool keepRows = true;
    // The mixing-zone results to compute (`summary`); implies keepDerived for the TD path.
    std::optional<SummaryRequest> summary;
    Date date;  // the clock of the sheet in the recorded screens
    TimeOfDay time;
};

struct CaseRunOutput {
    int number = 0;
    CliModel model = CliModel::Td;
    bool corrupted = false;
    std::string title;
    Config config;
    CellSet columns;               // the output variables
    std::vector<CellView> inputs;  // the cells among them, as the derived case shows them
    // Exactly what a disk-file destination receives for the case (with the screen dump when
    // asked for).
    std::string text;
    // Why the model did not run (the sheet's message, marks taken out).
    std::optional<std::string> refused;
    std::optional<TdRunResult> result;     // a TD run
    std::optional<nkg::NkgRunReport> nkg;  // an NKG run (also when it found the case incompatible)
    std::vector<std::string> screenLines;  // lines a run writes to the screen only
    // What the engine and the model told the user about the case, each once, in order (the
    // screen's own prompts left out).
    std::vector<DialogueEvent> messages;
    std::optional<plot::CaseSeries> series;  // when asked for and the model ran
    // With keepDerived or a summary request: the case as derived (the models' input), and for
    // a TD run every step of its path with the first step of each event.
    std::shared_ptr<const CellTable> table;
    std::optional<TdPathRecorder> path;
    // With a summary request: the model's mixing-zone results on the case (not for a
    // corrupted record, nor without runModel).
    std::optional<ModelSummary> summary;
};

// The model's key as --model names it: "td", "nkg".
std::string_view cliModelKey(CliModel model);

// Runs the chosen model on one case. The dialogue answers the questions of both the derivation and
// the run.
CaseRunOutput runCase(const CaseRunInput& input, AnswerDialogue& dialogue);

}  // namespace difmix::cli
