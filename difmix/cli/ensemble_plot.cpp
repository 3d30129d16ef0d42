// The series of the ensemble's figure.
#include "difmix/cli/ensemble_plot.h"

#include <algorithm>
#include <cmath>

namespace difmix::cli {

namespace {

// Beyond ten days of record the time axis is in days.
constexpr double kDaysBeyondHours = 240;

}  // namespace

// Both output vectors are replaced, not appended to, and come back with equal length, percent[k]
// belonging to dilution[k]. When no number is left after the NaNs are dropped, both are empty and
// the division by n is never reached.
void exceedanceCurve(const std::vector<float>& dilutions, std::vector<double>& percent,
                     std::vector<double>& dilution) {
    dilution.clear();
    percent.clear();
    // NaN has to go before the sort, because it has no place in the ordering std::sort relies on.
    for (float d : dilutions)
        if (!std::isnan(d)) dilution.push_back(d);
    std::sort(dilution.begin(), dilution.end());
    const double n = static_cast<double>(dilution.size());
    for (std::size_t k = 0; k < dilution.size(); ++k)
        percent.push_back(100.0 * (n - 1 - static_cast<double>(k)) / n);
}

plot::SummarySeries ensembleSeries(const std::vector<double>& seconds,
                                   const std::vector<EnsemblePlotLine>& lines,
                                   const std::string& where, std::optional<double> criterion,
                                   const std::string& firstTime) {
    plot::SummarySeries s;
    s.dilutionWhere = where;
    s.criterion = criterion;
    s.marks = false;
    // An empty record has no first or last time to read, so start and span fall back to 0 and the
    // axis stays in hours.
    const double start = seconds.empty() ? 0 : seconds.front();
    const double span = seconds.empty() ? 0 : (seconds.back() - start) / 3600;
    const bool days = span > kDaysBeyondHours;
    const double unit = days ? 86400 : 3600;
    s.inputName = (days ? "days since " : "hours since ") + firstTime;
    s.pageTitle = "Dilution " + where + " over the record";
    s.top = plot::SummaryPanel{"Dilution " + where + " through time", s.inputName, "dilution", true,
                               true};
    s.bottom = plot::SummaryPanel{"Exceedance of the dilution " + where,
                                  "time exceeded (% of the times run)", "dilution", true, true};
    for (const EnsemblePlotLine& l : lines) {
        plot::SummaryLine line;
        line.model = l.model;
        line.dilutionKind = "4/3 law";
        // The shorter of the two lists sets the length. A NaN dilution is still pushed with its
        // time, which is what keeps the gap in the line.
        for (std::size_t i = 0; i < l.dilutions.size() && i < seconds.size(); ++i) {
            line.input.push_back((seconds[i] - start) / unit);
            line.dilution.push_back(l.dilutions[i]);
        }
        // The bottom panel's curve travels in the rise fields: percentages as riseInput, dilutions
        // as riseHeight.
        exceedanceCurve(l.dilutions, line.riseInput, line.riseHeight);
        s.lines.push_back(std::move(line));
    }
    return s;
}

}  // namespace difmix::cli
