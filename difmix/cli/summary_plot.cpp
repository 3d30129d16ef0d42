// Choosing the axis of the figure across cases and collecting its points.
#include "difmix/cli/summary_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace difmix::cli {

namespace {

// How much the known values spread: their range over their largest size; 0 when at most one
// distinct value is known.
double spread(const InputValues& in) {
    // Opposite infinities stand for nothing seen yet. With no finite value hi stays below lo, and
    // with one distinct value the two are equal, so both cases end in the 0 returned below.
    double lo = INFINITY, hi = -INFINITY;
    for (const std::optional<double>& v : in.values)
        if (v && std::isfinite(*v)) {
            lo = std::min(lo, *v);
            hi = std::max(hi, *v);
        }
    if (!(hi > lo)) return 0;
    // Dividing by the larger magnitude makes inputs in different units comparable: 0.5 and 1 give
    // 0.5, while 0.1 to 0.12 gives about 0.17.
    return (hi - lo) / std::max({std::fabs(lo), std::fabs(hi), 1e-300});
}

// A line drawn through the cases in their file order goes back and forth when the input does
// not rise from case to case (a sweep whose varied cell is not the last); drawn in the input's
// order it reads as a curve. Cases with the same input keep their order.
void sortByInput(std::vector<double>& input, std::vector<double>& value) {
    // The indices are sorted, not the values, so that both lists can be rearranged alike. They
    // must be equally long: inputs {2, 1} with values {40, 53} give the order {1, 0}, hence {1, 2}
    // and {53, 40}.
    std::vector<std::size_t> order(input.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return input[a] < input[b]; });
    std::vector<double> in, out;
    for (std::size_t i : order) {
        in.push_back(input[i]);
        out.push_back(value[i]);
    }
    input = std::move(in);
    value = std::move(out);
}

}  // namespace

// Returns an index into `inputs`, or the message as the other alternative. A name given in `by`
// wins even when another input spreads more.
std::variant<std::size_t, std::string> chooseByInput(const std::vector<InputValues>& inputs,
                                                     const std::optional<std::string>& by) {
    if (by) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i].name != *by) continue;
            // The exact comparison works because spread returns a literal 0 when nothing varies.
            // The first cell of the name settles the matter, and no other input is tried in its
            // place.
            if (spread(inputs[i]) == 0)
                return "--by " + *by + ": the cell does not vary among the cases";
            return i;
        }
        return "--by " + *by + ": no cell of that name";
    }
    std::optional<std::size_t> best;
    // Starting at 0 with a strict comparison keeps out inputs that do not vary, and on a tie the
    // earlier input stays chosen.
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
    // A model with no value at the requested distance gets no point. Falling back to its trap
    // level would put a value on the line that the axis label does not describe.
    if (!request.at.empty()) return m.at.empty() ? std::nullopt : m.at[0].dilution43;
    if (m.nkg) return m.nkg->Sfa;
    if (m.batch)
        return m.model == "riscol" ? m.batch->dilutionCentreline : m.batch->dilutionAverage;
    const TdEventPoints& e = m.events;
    // Any other event name, an empty one included, selects the stop event. An event that was not
    // reached gives no point.
    const std::optional<PlumePoint>& quoted = m.quotedEvent == "surface"   ? e.surface
                                              : m.quotedEvent == "overlap" ? e.overlap
                                              : m.quotedEvent == "trap"    ? e.trap
                                              : m.quotedEvent == "maxRise" ? e.maxRise
                                                                           : e.stop;
    return quoted ? std::optional<double>(quoted->dilution) : std::nullopt;
}

// This does not depend on the requested distance, so a model can have a rise height in a case
// where it has no dilution.
std::optional<double> plottedRise(const ModelSummary& m) {
    if (m.status == SummaryStatus::Refused) return std::nullopt;
    if (m.nkg) return m.nkg->ze;
    if (m.batch) return m.batch->riseHeight;
    std::optional<double> rise;
    const TdEventPoints& e = m.events;
    // Events that did not occur are skipped, and the result stays empty when none did. A trap at 9
    // and a maximum rise at 10 give 10.
    for (const std::optional<PlumePoint>* p :
         {&e.merging, &e.trap, &e.maxRise, &e.surface, &e.overlap, &e.stop})
        if (*p && (!rise || (*p)->height > *rise)) rise = (*p)->height;
    return rise;
}

plot::SummarySeries summarySeries(const std::vector<CaseSummaries>& cases,
                                  const SummaryRequest& request, const InputValues& by) {
    plot::SummarySeries s;
    s.inputName = by.unit.empty() ? by.name : by.name + " (" + by.unit + ")";
    // The label must name the same entry, at[0], that plottedDilution reads; further distances are
    // not plotted.
    s.dilutionWhere =
        request.at.empty() ? "at the trap level" : "at " + shortestNumber(request.at[0]) + " m";
    s.criterion = request.criterion;
    // Finds the model's line or adds it, so lines stand in the order in which models first appear.
    // Adding one may move the others in memory, so a returned reference holds only until the next
    // call.
    auto lineOf = [&](const ModelSummary& m) -> plot::SummaryLine& {
        for (plot::SummaryLine& l : s.lines)
            if (l.model == m.model) return l;
        s.lines.push_back(plot::SummaryLine{m.model, {}, {}, {}, {}, {}});
        return s.lines.back();
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        // The list of inputs may be shorter than the list of cases; a case beyond its end counts
        // as unknown.
        const bool known = c < by.values.size() && by.values[c].has_value();
        const double x = known ? *by.values[c] : 0;
        for (const ModelSummary& m : cases[c].models) {
            plot::SummaryLine& line = lineOf(m);
            // Set before unknown inputs are skipped, so even a line without points can carry its
            // kind. The first kind that is not empty stays.
            if (line.dilutionKind.empty()) line.dilutionKind = m.dilutionKind;
            if (!known) continue;
            if (const std::optional<double> d = plottedDilution(m, request)) {
                line.input.push_back(x);
                line.dilution.push_back(*d);
            }
            if (const std::optional<double> r = plottedRise(m)) {
                // Rise heights keep their own inputs because either quantity may be missing alone.
                // Pushing in pairs gives sortByInput the equal lengths it needs.
                line.riseInput.push_back(x);
                line.riseHeight.push_back(*r);
            }
        }
    }
    for (plot::SummaryLine& l : s.lines) {
        sortByInput(l.input, l.dilution);
        sortByInput(l.riseInput, l.riseHeight);
    }
    return s;
}

}  // namespace difmix::cli
