// The JSON of one case of `difmix run` (docs/difmix-run.md): what ran and how it stopped, the
// rows and far field as numbers, the units of those numbers, the output columns' cells as the
// case shows them, and what the model and the engine said.
#pragma once

#include <string>

#include "difmix/cli/json_writer.h"
#include "difmix/cli/run_case.h"

namespace difmix::cli {

// Appends the case's object (indented as an element of the top-level array, no separator);
// with `summary`, its "summary" list (one object per model, in the order given).
void appendRunCaseJson(std::string& out, const CaseRunOutput& c,
                       const std::vector<ModelSummary>* summary = nullptr);

// The "summary" list of one case.
void appendSummaryJson(JsonText& j, const std::vector<ModelSummary>& summary);

}  // namespace difmix::cli
