// The figure of `difmix ensemble --plot`: for each model the dilution at the first --at
// distance through the record (time along the axis, a gap where the model gave none) and its
// exceedance curve (the dilution against the percentage of the times run at which it is
// exceeded), drawn as the two panels of a summary page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "difmix/plot/case_series.h"

namespace difmix::cli {

struct EnsemblePlotLine {
    std::string model;             // "td", "nkg"
    std::vector<float> dilutions;  // per record time, NaN where there is none
};

// `seconds` are the record times of the dilutions (the same for every model), `where` says
// which dilution it is ("at 200 m").
plot::SummarySeries ensembleSeries(const std::vector<double>& seconds,
                                   const std::vector<EnsemblePlotLine>& lines,
                                   const std::string& where, std::optional<double> criterion,
                                   const std::string& firstTime);

// The exceedance curve of `dilutions` (NaN left out): for the k-th smallest of n (k from 0) the
// percentage of times with a greater rank, 100 (n - 1 - k) / n, so that the point at 90 % is
// the nearest-rank tenth percentile of the statistics.
void exceedanceCurve(const std::vector<float>& dilutions, std::vector<double>& percent,
                     std::vector<double>& dilution);

}  // namespace difmix::cli
