// The mixing-zone results: interpolation along a TD path, the events against the printed table,
// the dilution at distances in both fields and at their boundaries, the criterion, and NKG.
#include "difmix/run/case_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/run/run_test_support.h"

namespace difmix {
namespace {

TEST(CaseSummaryPath, InterpolatesBetweenTheStepsAroundADistance) {
    // x goes out, back a little (a plume turned by the current) and out again.
    const std::vector<TdPathStep> path = {
        {0, 0, 1, 100}, {0, 2, 3, 40}, {0, 6, 11, 10}, {0, 5, 12, 9}, {0, 10, 20, 5}};
    struct Case {
        double distance;
        std::optional<double> dilution, conc;
    };
    const Case table[] = {
        {0, 1, 100},       // the port
        {1, 2, 70},        // halfway between the first two steps
        {5.5, 10, 13.75},  // the first pair that encloses it (2..6), not the one turning back
        {6, 11, 10},       // on a step
        {8, 16.8, 6.6},    // between the turned-back step (5) and the last (10)
        {10, 20, 5},       // the last step
        {10.5, std::nullopt, std::nullopt},  // past the path
    };
    for (const Case& c : table) {
        const std::optional<PathValue> v = pathValueAt(path, c.distance);
        ASSERT_EQ(v.has_value(), c.dilution.has_value()) << c.distance;
        if (!v) continue;
        EXPECT_DOUBLE_EQ(v->dilution, *c.dilution) << c.distance;
        EXPECT_DOUBLE_EQ(v->conc, *c.conc) << c.distance;
    }
    // The dilution 7 is crossed between x = 2 (3) and x = 6 (11): halfway, at 4.
    EXPECT_DOUBLE_EQ(*pathDistanceFor(path, 7), 4);
    EXPECT_DOUBLE_EQ(*pathDistanceFor(path, 1), 0);
    EXPECT_DOUBLE_EQ(*pathDistanceFor(path, 11.5), 5.5);  // between 11 at 6 and 12 at 5
    EXPECT_FALSE(pathDistanceFor(path, 20.5).has_value());
}

// A TD run with its path recorded and its printed rows kept.
struct TdCase {
    TypedCase c;
    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    TdPathRecorder path;
    TdRunResult run;

    explicit TdCase(int which, char farFieldStart = 0) : TdCase(chosen(which, farFieldStart)) {}
    explicit TdCase(TypedCase typed) : c(std::move(typed)) {
        c.cells.outputVariables().clear();
        for (VarNo v : {kPdep, kDil, kX}) c.cells.outputVariables().insert(v);
        RunIo io{out, dialogue, screen, control};
        run = runTd(c.cells, c.config, io, {&path, true});
    }
    static TypedCase chosen(int which, char farFieldStart) {
        TypedCase t = derivedRealisticCases()[static_cast<std::size_t>(which)];
        if (farFieldStart) t.config.farFieldStart = farFieldStart;
        return t;
    }
    ModelSummary summary(const SummaryRequest& request) const {
        return summarizeTd(run, path, c.cells, c.config, request);
    }
};

double printed(const TdRunResult& run, const TdPrintedRow& row, VarNo v) {
    for (auto [var, value] : run.values(row))
        if (var == v) return value;
    return NAN;
}

TEST(CaseSummaryTd, EventsAreThoseOfThePrintedRows) {
    for (int which : {0, 1, 2}) {
        const TdCase t(which);
        const ModelSummary s = t.summary({});
        ASSERT_EQ(s.status, SummaryStatus::Ran) << which;
        EXPECT_EQ(s.dilutionKind, "average");
        struct Event {
            std::string_view text;
            const std::optional<PlumePoint>& point;
        };
        const Event events[] = {{"trap level", s.events.trap},
                                {"merging", s.events.merging},
                                {"local maximum rise or fall", s.events.maxRise},
                                {"surface hit", s.events.surface},
                                {"begin overlap", s.events.overlap}};
        for (const Event& e : events) {
            const TdPrintedRow* first = nullptr;
            for (const TdPrintedRow& row : t.run.rows)
                for (const std::string& text : row.events)
                    if (text == e.text && !first) first = &row;
            ASSERT_EQ(first != nullptr, e.point.has_value()) << which << " " << e.text;
            if (!first) continue;
            EXPECT_EQ(e.point->dilution, printed(t.run, *first, kDil)) << which << " " << e.text;
            EXPECT_EQ(e.point->x, printed(t.run, *first, kX)) << which << " " << e.text;
            EXPECT_EQ(e.point->depth, printed(t.run, *first, kPdep)) << which << " " << e.text;
            EXPECT_DOUBLE_EQ(e.point->height,
                             printed(t.run, t.run.rows[0], kPdep) - e.point->depth);
        }
        ASSERT_TRUE(s.events.stop.has_value());
        EXPECT_EQ(s.events.stop->dilution, printed(t.run, t.run.rows.back(), kDil)) << which;
    }
}

TEST(CaseSummaryTd, QuotesTheTrapOrSurfaceUnlessTheUserChoseAnotherFarFieldStart) {
    // With the usual start at the element overlap, a trapped plume is quoted at its trap level
    // and a surfacing one at the surface, even when the elements overlap and the far field
    // starts there: the 20-port diffuser with its ports 1 m apart overlaps after trapping.
    TypedCase close = realisticCases()[0];
    typeInto(close.cells, kSpc, 1);
    derive(close);
    const ModelSummary overlapped = TdCase(close).summary({});
    ASSERT_TRUE(overlapped.events.overlap && overlapped.events.trap);
    ASSERT_FALSE(overlapped.events.surface);
    EXPECT_EQ(overlapped.quotedEvent, "trap");
    for (int which : {0, 1, 2}) {
        const ModelSummary s = TdCase(which, 'O').summary({});
        ASSERT_EQ(s.status, SummaryStatus::Ran) << which;
        EXPECT_EQ(s.quotedEvent, s.events.surface ? "surface" : "trap") << which;
    }
    // A start the user chose names its own event; surface contact still ends the run first.
    for (int which : {0, 1, 2}) {
        const ModelSummary m = TdCase(which, 'M').summary({});
        if (!m.events.surface && m.events.maxRise) {
            EXPECT_EQ(m.quotedEvent, "maxRise") << which;
        }
        const ModelSummary p = TdCase(which, 'P').summary({});
        EXPECT_EQ(p.quotedEvent, p.events.surface ? "surface" : "stop") << which;
    }
}

TEST(CaseSummaryTd, DilutionAtDistancesInBothFieldsAndAtTheirBoundaries) {
    const TdCase t(0);
    ASSERT_TRUE(t.run.farField && !t.run.farField->rows.empty());
    const FarFieldResult& ff = *t.run.farField;
    const std::vector<TdPathStep>& steps = t.path.steps();
    ASSERT_GT(steps.size(), 10u);
    // A distance between two steps of the near field, chosen from the observer's steps.
    const std::size_t i = steps.size() / 2;
    const double between = (steps[i].x + 3 * steps[i + 1].x) / 4;
    ASSERT_LT(steps[i].x, steps[i + 1].x);
    const double nearExpected = (steps[i].dilution + 3 * steps[i + 1].dilution) / 4;
    // A far-field distance off the grid, and the closed forms at it by hand.
    const double far = ff.startX + 0.37 * (ff.dmax - ff.startX);
    const double time = (far - ff.startX) / ff.settings.farv;
    const double w = ff.width, w43 = std::pow(w, 4.0 / 3.0), alpha = ff.settings.fard;
    const double S0 = ff.start.dilution;
    const double law =
        S0 / farFieldErf(std::sqrt(1.5 / (std::pow(1 + 8 * alpha * w43 * time / (w * w), 3) - 1)));
    const double eddy = S0 / farFieldErf(std::sqrt(w * w / (16 * alpha * w43 * time)));

    const ModelSummary s = t.summary({{between, far, ff.startX, ff.dmax + 1}, std::nullopt});
    ASSERT_EQ(s.at.size(), 4u);
    EXPECT_EQ(s.at[0].region, AtRegion::Near);
    EXPECT_NEAR(*s.at[0].dilution43, nearExpected, 1e-9 * nearExpected);
    EXPECT_EQ(s.at[0].dilution43, s.at[0].dilutionEddy);
    EXPECT_EQ(s.at[1].region, AtRegion::Far);
    EXPECT_NEAR(*s.at[1].dilution43, law, 1e-9 * law);
    EXPECT_NEAR(*s.at[1].dilutionEddy, eddy, 1e-9 * eddy);
    // Exactly at the far-field start: the near field's last step, which the far field starts from.
    EXPECT_EQ(s.at[2].region, AtRegion::Near);
    EXPECT_EQ(*s.at[2].dilution43, steps.back().dilution);
    EXPECT_EQ(*s.at[2].dilution43, S0);
    // Past far dis: no number, the reason instead.
    EXPECT_EQ(s.at[3].region, AtRegion::Beyond);
    EXPECT_FALSE(s.at[3].dilution43 || s.at[3].dilutionEddy);
    EXPECT_EQ(s.at[3].note, kBeyondFarDis);
    // Concentrations only where the case has the effluent's.
    EXPECT_EQ(s.at[1].concentration43.has_value(), t.c.cells.isKnown(kEchi));
    ASSERT_TRUE(s.farFieldStart.has_value());
    EXPECT_EQ(s.farFieldStart->x, ff.startX);
}

TEST(CaseSummaryTd, ConcentrationWhereTheCaseGivesTheEffluents) {
    TdCase t(0);
    typeInto(t.c.cells, kEchi, 100);
    derive(t.c);
    t.path = TdPathRecorder();
    RunIo io{t.out, t.dialogue, t.screen, t.control};
    t.run = runTd(t.c.cells, t.c.config, io, {&t.path, false});
    const FarFieldResult& ff = *t.run.farField;
    const ModelSummary s = t.summary({{0, ff.rows[0].distance}, std::nullopt});
    EXPECT_EQ(*s.at[0].concentration43, 100);
    EXPECT_EQ(*s.at[1].concentration43, ff.rows[0].conc43);
    EXPECT_EQ(*s.at[1].concentrationEddy, ff.rows[0].concConst);
}

TEST(CaseSummaryTd, CriterionNearFarAndNotReached) {
    const TdCase t(0);
    const std::vector<TdPathStep>& steps = t.path.steps();
    const FarFieldResult& ff = *t.run.farField;
    // Near: halfway between the dilutions of two steps.
    const std::size_t i = steps.size() / 3;
    const double S = (steps[i].dilution + steps[i + 1].dilution) / 2;
    const ModelSummary near = t.summary({{}, S});
    ASSERT_TRUE(near.criterion && near.criterion->distance);
    EXPECT_EQ(near.criterion->region, AtRegion::Near);
    EXPECT_GE(*near.criterion->distance, steps[i].x);
    EXPECT_LE(*near.criterion->distance, steps[i + 1].x);
    // Far: the distance gives the dilution back through the solution evaluated there.
    const double Sfar = (ff.start.dilution + ff.rows.back().dilution43) / 2;
    const ModelSummary far = t.summary({{}, Sfar});
    ASSERT_TRUE(far.criterion && far.criterion->distance);
    EXPECT_EQ(far.criterion->region, AtRegion::Far);
    const std::optional<FarFieldAtDistance> back = farFieldAt(ff, *far.criterion->distance);
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->dilution43, Sfar, 1e-9 * Sfar);
    // Beyond both solutions' last row.
    const double tooMuch = 10 * std::max(ff.rows.back().dilution43, ff.rows.back().dilutionConst);
    const ModelSummary none = t.summary({{}, tooMuch});
    ASSERT_TRUE(none.criterion.has_value());
    EXPECT_FALSE(none.criterion->distance || none.criterion->distanceEddy);
    EXPECT_EQ(none.criterion->note, kCriterionNotReached);
}

TEST(CaseSummaryTd, StoppedAndRefusedRuns) {
    TdCase t(0);
    TdRunResult stopped = t.run;
    stopped.stop = TdStop::StepLimit;
    stopped.stopLine = " TD stopped after 100000 steps";
    stopped.farField.reset();
    const ModelSummary s = summarizeTd(stopped, t.path, t.c.cells, t.c.config, {{1e6}, 2});
    EXPECT_EQ(s.status, SummaryStatus::Stopped);
    EXPECT_EQ(s.reason, "TD stopped after 100000 steps");
    // Without a far field a distance past the path is not reached; the criterion is crossed on
    // the path.
    EXPECT_EQ(s.at[0].note, kNotReached);
    EXPECT_EQ(s.criterion->distance, pathDistanceFor(t.path.steps(), 2));

    TdRunResult refused;
    refused.stopLine = "NO GO, dia must be above 0.";
    const ModelSummary r = summarizeTd(refused, TdPathRecorder(), t.c.cells, t.c.config, {{5}, 2});
    EXPECT_EQ(r.status, SummaryStatus::Refused);
    EXPECT_EQ(r.reason, "NO GO, dia must be above 0.");
    EXPECT_TRUE(r.at.empty());
}

// A 20-port diffuser: NKG's mixing region, its end and the far field after it.
TEST(CaseSummaryNkg, MixingRegionItsEndAndTheFarField) {
    const TypedCase c = derivedRealisticCases()[0];
    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    const nkg::NkgRunReport run = nkg::runNkg(c.cells, c.config, 0, io);
    ASSERT_FALSE(run.reason.has_value());
    ASSERT_TRUE(run.farField && !run.farField->rows.empty());
    const double xi = run.result.xi, Sfa = run.result.Sfa;
    const double far = run.farField->rows[0].distance / 2 + xi / 2;
    const ModelSummary s = summarizeNkg(run, c.cells, {{xi / 2, xi, far}, Sfa / 2});
    EXPECT_EQ(s.dilutionKind, "flux-average");
    ASSERT_TRUE(s.nkg.has_value());
    EXPECT_DOUBLE_EQ(s.nkg->Sfa, 1.15 * s.nkg->Sm);
    EXPECT_EQ(s.at[0].note, kInsideMixingRegion);
    EXPECT_FALSE(s.at[0].dilution43.has_value());
    EXPECT_EQ(*s.at[1].dilution43, Sfa);
    EXPECT_EQ(s.at[2].region, AtRegion::Far);
    EXPECT_EQ(s.at[2].dilution43, farFieldAt(*run.farField, far)->dilution43);
    // A dilution NKG reaches by the end of its mixing region is reached there.
    EXPECT_EQ(s.criterion->distance, xi);
    EXPECT_EQ(s.criterion->region, AtRegion::Near);

    nkg::NkgRunReport refused;
    refused.reason = nkg::Incompatibility::NegativeBuoyancy;
    const ModelSummary r = summarizeNkg(refused, c.cells, {});
    EXPECT_EQ(r.status, SummaryStatus::Refused);
    EXPECT_EQ(r.reason, "NKG not compatible with input conditions: negative buoyancy");
}

}  // namespace
}  // namespace difmix
