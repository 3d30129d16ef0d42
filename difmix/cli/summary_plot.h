// The figure across cases of `difmix run --plot-summary`: which input goes along the axis
// (--by, or the one that varies most) and the points each model contributes.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "difmix/cli/summary_output.h"
#include "difmix/plot/case_series.h"

namespace difmix::cli {

// A cell's value in every case of the run (empty where the case does not know it).
struct InputValues {
    std::string name, unit;
    std::vector<std::optional<double>> values;
};

// The input named by `by` (checked to vary), or without it the one whose values spread most
// relative to their size; the message when there is none.
std::variant<std::size_t, std::string> chooseByInput(const std::vector<InputValues>& inputs,
                                                     const std::optional<std::string>& by);

// The dilution a model's point shows: at the first --at distance, or at the trap level (TD's
// quoted event, NKG's flux-average dilution, RISCOL's centre-line and TREVA's average).
std::optional<double> plottedDilution(const ModelSummary& m, const SummaryRequest& request);
// The rise height above the port: TD's highest event, NKG's ze, the batch programs' own.
std::optional<double> plottedRise(const ModelSummary& m);

plot::SummarySeries summarySeries(const std::vector<CaseSummaries>& cases,
                                  const SummaryRequest& request, const InputValues& by);

}  // namespace difmix::cli
