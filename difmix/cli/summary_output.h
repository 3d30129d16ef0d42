// The mixing-zone summary of `difmix run` as a user gets it: CSV (one row per case and model,
// a header naming every value by its path with its unit in brackets) and the text table that
// `--summary` prints after all cases.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "difmix/run/case_summary.h"

namespace difmix::cli {

// An input column of the rows: the cell's short name, its unit and the case's value.
struct SummaryInputColumn {
    std::string name, unit;
};

// One case and the summaries of the models run on it, in the --model order.
struct CaseSummaries {
    int caseNumber = 0;                         // 1-based
    std::string title;                          // code page 437
    std::vector<std::optional<double>> inputs;  // one per input column; empty: not known
    std::vector<ModelSummary> models;
};

// The distance as it names its columns: "at.100", "at.30.48".
std::string atKey(double distance);

// A number in its shortest round-trip form.
std::string shortestNumber(double v);

// The names of the columns (a unit in brackets after the name: "events.trap.depth[m]") and the
// fields of one case's rows (one per model), as the CSV has them: one naming for every form.
std::vector<std::string> summaryColumns(const SummaryRequest& request,
                                        const std::vector<SummaryInputColumn>& inputs);
std::vector<std::vector<std::string>> summaryRowFields(const SummaryRequest& request,
                                                       std::size_t inputCount,
                                                       const CaseSummaries& c);

// The header row, and the rows of one case (one per model), each ended by CR LF.
std::string summaryCsvHeader(const SummaryRequest& request,
                             const std::vector<SummaryInputColumn>& inputs);
std::string summaryCsvRows(const SummaryRequest& request, std::size_t inputCount,
                           const CaseSummaries& c);

// The header row and one row per case and model, each ended by CR LF as CSV files are.
std::string summaryCsv(const SummaryRequest& request, const std::vector<SummaryInputColumn>& inputs,
                       const std::vector<CaseSummaries>& cases);

// The opt-in text table.
std::string summaryText(const SummaryRequest& request, const std::vector<CaseSummaries>& cases);

}  // namespace difmix::cli
