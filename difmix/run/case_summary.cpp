// The mixing-zone results from what TD and NKG returned: events, the dilution at a distance
// (near field from the model, far field from its solution at that distance) and the distance
// at which a dilution is reached.
#include "difmix/run/case_summary.h"

#include <algorithm>
#include <cmath>

#include "difmix/base/text_util.h"

namespace difmix {

std::string_view atRegionName(AtRegion region) {
    switch (region) {
        case AtRegion::Near:
            return "near";
        case AtRegion::Far:
            return "far";
        case AtRegion::Beyond:
            return "beyond";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so this return
    // gives such a value a name too.
    return "beyond";
}

std::string_view summaryStatusName(SummaryStatus status) {
    switch (status) {
        case SummaryStatus::Ran:
            return "ran";
        case SummaryStatus::Refused:
            return "refused";
        case SummaryStatus::Stopped:
            return "stopped";
    }
    return "refused";
}

// Called for each step in path order. It keeps the first depth as the port's, the latest step, the
// whole path if asked for, and the point where each event was first raised.
void TdPathRecorder::stepped(const TdElement& element, bool /*printed*/) {
    const TdPathStep step{element.cell(kPdep), element.cell(kX), element.cell(kDil),
                          element.cell(kEchi)};
    // An empty last_ marks the first step, so this test must come before last_ is assigned. Each
    // rise is measured from this depth: a port at 20 and a step at 12 give a rise of 8.
    if (!last_) portDepth_ = step.depth;
    last_ = step;
    if (wholePath_) steps_.push_back(step);
    const TdEvents& ev = element.events();
    // Most steps raise no event.
    if (!(ev.trap || ev.merging || ev.reversal || ev.surface || ev.overlap != overlapBefore_))
        return;
    // The first step of each event; the element's own flags hold only the last step's.
    auto mark = [&](std::optional<PlumePoint>& into, bool raised) {
        // A point already set is kept, so a flag raised again later in the run does not move its
        // event.
        if (raised && !into)
            into = PlumePoint{step.depth, portDepth_ - step.depth, step.x, step.dilution};
    };
    mark(events_.trap, ev.trap);
    mark(events_.merging, ev.merging);
    mark(events_.maxRise, ev.reversal);
    mark(events_.surface, ev.surface);
    // Overlap may stay raised over many steps, so only its change from clear to raised counts. A
    // change back to clear also passes the early return above, which lets overlapBefore_ follow
    // it.
    mark(events_.overlap, ev.overlap && !overlapBefore_);
    overlapBefore_ = ev.overlap;
}

// Interpolates linearly in the first segment, in path order, that spans the distance; on a path
// that turns back, the earlier passage wins. With x from 2 to 4 and dilution from 10 to 20,
// distance 3 gives 15.
std::optional<PathValue> pathValueAt(const std::vector<TdPathStep>& steps, double distance) {
    // A single step makes no segment, so the loop would never see it; it answers only for exactly
    // its own x.
    if (steps.size() == 1 && steps[0].x == distance)
        return PathValue{steps[0].dilution, steps[0].conc};
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const TdPathStep& a = steps[i];
        const TdPathStep& b = steps[i + 1];
        // x may fall along the path, hence min and max; both ends of the segment belong to it.
        if (!(std::min(a.x, b.x) <= distance && distance <= std::max(a.x, b.x))) continue;
        // A vertical segment would divide by zero below, so the earlier step's values stand for
        // it.
        if (a.x == b.x) return PathValue{a.dilution, a.conc};
        const double f = (distance - a.x) / (b.x - a.x);
        return PathValue{a.dilution + f * (b.dilution - a.dilution),
                         a.conc + f * (b.conc - a.conc)};
    }
    return std::nullopt;
}

// Gives x at the first upward crossing of the dilution. Steps of dilution 40 at x = 3 and 60 at x
// = 5 reach 50 at 3 + 10 / 20 x 2 = 4.
std::optional<double> pathDistanceFor(const std::vector<TdPathStep>& steps, double dilution) {
    if (steps.empty()) return std::nullopt;
    if (steps[0].dilution >= dilution) return steps[0].x;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const TdPathStep& a = steps[i];
        const TdPathStep& b = steps[i + 1];
        // The strict test on the left and the inclusive one on the right keep the divisor above
        // zero.
        if (a.dilution < dilution && dilution <= b.dilution)
            return a.x + (dilution - a.dilution) / (b.dilution - a.dilution) * (b.x - a.x);
    }
    return std::nullopt;
}

namespace {

// Must hold before the callers dereference the result for its start or look a distance up in it.
bool tabulated(const std::optional<FarFieldResult>& ff) {
    return ff && ff->tabulated && !ff->rows.empty();
}

// A distance past the far field's start: the solution there, or beyond its last distance.
AtPoint farPoint(const FarFieldResult& ff, double distance, bool withConc) {
    AtPoint p;
    p.distance = distance;
    const std::optional<FarFieldAtDistance> f = farFieldAt(ff, distance);
    if (!f) {
        p.region = AtRegion::Beyond;
        p.note = std::string(kBeyondFarDis);
        return p;
    }
    p.region = AtRegion::Far;
    p.dilution43 = f->dilution43;
    p.dilutionEddy = f->dilutionEddy;
    if (withConc) {
        p.concentration43 = f->conc43;
        p.concentrationEddy = f->concEddy;
    }
    return p;
}

AtPoint nearPoint(double distance, double dilution, std::optional<double> conc) {
    AtPoint p;
    p.distance = distance;
    p.region = AtRegion::Near;
    // The near field has one dilution, so the fields of both far-field methods carry it.
    p.dilution43 = p.dilutionEddy = dilution;
    if (conc) p.concentration43 = p.concentrationEddy = *conc;
    return p;
}

// Shares the region Beyond with a distance past the far field's end; only the note tells the two
// apart.
AtPoint notReached(double distance) {
    AtPoint p;
    p.distance = distance;
    p.region = AtRegion::Beyond;
    p.note = std::string(kNotReached);
    return p;
}

// The criterion in the far field once the near field has not reached it.
CriterionPoint farCriterion(const std::optional<FarFieldResult>& ff, double dilution) {
    CriterionPoint c;
    c.dilution = dilution;
    if (tabulated(ff)) {
        c.distance = farFieldDistanceFor(*ff, FarFieldMethod::PowerLaw43, dilution);
        c.distanceEddy = farFieldDistanceFor(*ff, FarFieldMethod::ConstantEddy, dilution);
    }
    // One method reaching the dilution is enough; the other's distance may stay empty.
    if (c.distance || c.distanceEddy)
        c.region = AtRegion::Far;
    else
        c.note = std::string(kCriterionNotReached);
    return c;
}

CriterionPoint nearCriterion(double dilution, double distance) {
    CriterionPoint c;
    c.dilution = dilution;
    c.distance = c.distanceEddy = distance;
    c.region = AtRegion::Near;
    return c;
}

SummaryStatus tdStatus(TdStop stop) {
    switch (stop) {
        case TdStop::Reversals:
        case TdStop::Surface:
        case TdStop::FarFieldStart:
            return SummaryStatus::Ran;
        case TdStop::Refused:
            return SummaryStatus::Refused;
        // Any stop not listed above counts as Stopped: its summary still gets its results, along
        // with a reason.
        default:
            return SummaryStatus::Stopped;
    }
}

// The trap level, or the surface for a plume that reaches it (surface contact ends the run
// whatever the far-field start). The element overlap is the usual start of the far field, not
// a level a permit quotes; only a start the user chose instead of it (maximum rise, the pause
// criterion) names the event the far field starts from.
std::string quotedTdEvent(const TdEventPoints& e, const Config& config) {
    if (e.surface) return "surface";
    if (config.farFieldStart == 'P') return "stop";
    // Without a recorded maximum rise this choice falls through to the trap level, then to the
    // stop.
    if (config.farFieldStart == 'M' && e.maxRise) return "maxRise";
    if (e.trap) return "trap";
    return "stop";
}

}  // namespace

ModelSummary summarizeTd(const TdRunResult& run, const TdPathRecorder& path, const CellTable& table,
                         const Config& config, const SummaryRequest& request) {
    ModelSummary s;
    s.model = "td";
    s.status = tdStatus(run.stop);
    if (s.status != SummaryStatus::Ran)
        s.reason =
            std::string(run.stopLine.empty() ? tdStopName(run.stop) : trimBlanks(run.stopLine));
    // A refused run ends here with its reason alone, while a stopped one goes on and reports the
    // path it covered.
    if (s.status == SummaryStatus::Refused) return s;
    s.dilutionKind = "average";
    const std::vector<TdPathStep>& steps = path.steps();
    s.events = path.events();
    if (const std::optional<TdPathStep>& last = path.last())
        s.events.stop =
            PlumePoint{last->depth, path.portDepth() - last->depth, last->x, last->dilution};
    s.quotedEvent = quotedTdEvent(s.events, config);
    const std::optional<FarFieldResult>& ff = run.farField;
    const bool far = tabulated(ff);
    // Depth and rise come from the last recorded step, but x and dilution from the far field's own
    // start, so that they agree with its solution.
    if (far && s.events.stop) {
        s.farFieldStart = *s.events.stop;
        s.farFieldStart->x = ff->startX;
        s.farFieldStart->dilution = ff->start.dilution;
    }
    const bool withConc = table.isKnown(kEchi);
    for (double d : request.at) {
        // The test is strict: a distance exactly at the start is looked up on the near-field path.
        if (far && d > ff->startX) {
            s.at.push_back(farPoint(*ff, d, withConc));
        } else if (const std::optional<PathValue> v = pathValueAt(steps, d)) {
            s.at.push_back(nearPoint(d, v->dilution,
                                     withConc ? std::optional<double>(v->conc) : std::nullopt));
        } else {
            s.at.push_back(notReached(d));
        }
    }
    if (request.criterion) {
        const double S = *request.criterion;
        const std::optional<double> near = pathDistanceFor(steps, S);
        // The near field comes first along the plume, so the far field is asked only when no
        // recorded step reaches the dilution.
        s.criterion = near ? nearCriterion(S, *near) : farCriterion(ff, S);
    }
    // A far field that stopped adds a warning and leaves the status as the near field set it.
    if (ff && ff->stopLine) s.warnings.push_back(*ff->stopLine);
    return s;
}

// There is no path to interpolate here: the single dilution Sfa, reached at xi, stands for the
// near field, and the far field takes over past its start.
ModelSummary summarizeNkg(const nkg::NkgRunReport& run, const CellTable& table,
                          const SummaryRequest& request) {
    ModelSummary s;
    s.model = "nkg";
    // Returns before run.result is read, so a refused run reports no values.
    if (run.reason) {
        s.status = SummaryStatus::Refused;
        s.reason = std::string(trimBlanks(nkg::kIncompatiblePrefix)) + " " +
                   std::string(nkg::reasonText(*run.reason));
        return s;
    }
    s.status = SummaryStatus::Ran;
    s.dilutionKind = "flux-average";
    const nkg::NkgResult& r = run.result;
    s.nkg = NkgValues{r.ze, r.he, r.zm, r.xi, r.Sm, r.Sfa, r.linePlume ? 'A' : 'B'};
    s.warnings = run.warnings;
    if (!run.farFieldNote.empty()) s.warnings.push_back(run.farFieldNote);
    if (run.farField && run.farField->stopLine) s.warnings.push_back(*run.farField->stopLine);

    const std::optional<FarFieldResult>& ff = run.farField;
    const bool far = tabulated(ff);
    // Without a tabulated far field the end of the mixing region, xi, serves as its start.
    const double startX = far ? ff->startX : r.xi;
    // ze is a height above the bottom and H the full depth, so H = 30 and ze = 12 give a depth of
    // 18.
    s.farFieldStart = PlumePoint{r.H - r.ze, r.ze, startX, r.Sfa};
    // The wastefield's concentration at the end of the mixing region, as the far field starts.
    std::optional<double> conc;
    if (table.isKnown(kEchi)) {
        const FarFieldStart start = far ? ff->start : nkg::farFieldStart(table, r);
        // Pollutant mass over total mass: 2 in 400 gives 0.005. It stays empty when the table has
        // no concentration, and then no point gets one.
        conc = start.pollutantMass / start.mass;
    }
    for (double d : request.at) {
        // With xi = 50 and a far field from 80, distance 40 gets only a note, 60 gets Sfa and 90
        // the far-field solution. Without a tabulated far field, each distance from xi on gets
        // Sfa.
        if (d < r.xi) {
            AtPoint p;
            p.distance = d;
            p.region = AtRegion::Near;
            p.note = std::string(kInsideMixingRegion);
            s.at.push_back(p);
        } else if (far && d > ff->startX) {
            s.at.push_back(farPoint(*ff, d, conc.has_value()));
        } else {
            s.at.push_back(nearPoint(d, r.Sfa, conc));
        }
    }
    if (request.criterion) {
        const double S = *request.criterion;
        // Dilution inside the mixing region is not resolved, so a criterion Sfa already meets is
        // placed at xi, even if it is far below Sfa.
        s.criterion = r.Sfa >= S ? nearCriterion(S, r.xi) : farCriterion(ff, S);
    }
    return s;
}

// Builds a refusal without any run result; distances and criterion asked for are left unanswered.
ModelSummary refusedSummary(std::string_view model, std::string_view reason,
                            const SummaryRequest& /*request*/) {
    ModelSummary s;
    s.model = std::string(model);
    s.status = SummaryStatus::Refused;
    s.reason = std::string(reason);
    return s;
}

}  // namespace difmix
