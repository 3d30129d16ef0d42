// Choosing the axis of the figure across cases and collecting its points.
#include "difmix/cli/summary_plot.h"

#include <algorithm>
#include <cmath>

namespace difmix::cli {

namespace {

// How much the known values spread: their range over their largest size; 0 when at most one
// distinct value is known.
double spread(const InputValues& in) {
    double lo = INFINITY, hi = -INFINITY;
    for (const std::optional<double>& v : in.values)
        if (v && std::isfinite(*v)) {
            lo = std::min(lo, *v);
            hi = std::max(hi, *v);
        }
    if (!(hi > lo)) return 0;
    return (hi - lo) / std::max({std::fabs(lo), std::fabs(hi), 1e-300});
}

}  // namespace

std::variant<std::size_t, std::string> chooseByInput(const std::vector<InputValues>& inputs,
                                                     const std::optional<std::string>& by) {
    if (by) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i].name != *by) continue;
            if (spread(inputs[i]) == 0)
                return "--by " + *by + ": the cell does not vary among the cases";
            return i;
        }
        return "--by " + *by + ": no cell of that name";
    }
    std::optional<std::size_t> best;
    double most = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (const double s = spread(inputs[i]); s > most) {
            most = s;
            best = i;
        }
    if (!best) return std::string("--plot-summary: no input varies among the cases");
    return *best;
}

std::optional<double> plottedDilution(const ModelSummary& m, const SummaryRequest& request) {
    if (m.status == SummaryStatus::Refused) return std::nullopt;
    if (!request.at.empty()) return m.at.empty() ? std::nullopt : m.at[0].dilution43;
    if (m.nkg) return m.nkg->Sfa;
    if (m.batch)
        return m.model == "riscol" ? m.batch->dilutionCentreline : m.batch->dilutionAverage;
    const TdEventPoints& e = m.events;
    const std::optional<PlumePoint>& quoted = m.quotedEvent == "surface"   ? e.surface
                                              : m.quotedEvent == "overlap" ? e.overlap
                                              : m.quotedEvent == "trap"    ? e.trap
                                                                           : e.stop;
    return quoted ? std::optional<double>(quoted->dilution) : std::nullopt;
}

std::optional<double> plottedRise(const ModelSummary& m) {
    if (m.status == SummaryStatus::Refused) return std::nullopt;
    if (m.nkg) return m.nkg->ze;
    if (m.batch) return m.batch->riseHeight;
    std::optional<double> rise;
    const TdEventPoints& e = m.events;
    for (const std::optional<PlumePoint>* p :
         {&e.merging, &e.trap, &e.maxRise, &e.surface, &e.overlap, &e.stop})
        if (*p && (!rise || (*p)->height > *rise)) rise = (*p)->height;
    return rise;
}

plot::SummarySeries summarySeries(const std::vector<CaseSummaries>& cases,
                                  const SummaryRequest& request, const InputValues& by) {
    plot::SummarySeries s;
    s.inputName = by.unit.empty() ? by.name : by.name + " (" + by.unit + ")";
    s.dilutionWhere =
        request.at.empty() ? "at the trap level" : "at " + shortestNumber(request.at[0]) + " m";
    s.criterion = request.criterion;
    auto lineOf = [&](const ModelSummary& m) -> plot::SummaryLine& {
        for (plot::SummaryLine& l : s.lines)
            if (l.model == m.model) return l;
        s.lines.push_back(plot::SummaryLine{m.model, {}, {}, {}, {}, {}});
        return s.lines.back();
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const bool known = c < by.values.size() && by.values[c].has_value();
        const double x = known ? *by.values[c] : 0;
        for (const ModelSummary& m : cases[c].models) {
            plot::SummaryLine& line = lineOf(m);
            if (line.dilutionKind.empty()) line.dilutionKind = m.dilutionKind;
            if (!known) continue;
            if (const std::optional<double> d = plottedDilution(m, request)) {
                line.input.push_back(x);
                line.dilution.push_back(*d);
            }
            if (const std::optional<double> r = plottedRise(m)) {
                line.riseInput.push_back(x);
                line.riseHeight.push_back(*r);
            }
        }
    }
    return s;
}

}  // namespace difmix::cli
