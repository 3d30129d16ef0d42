// The series of a figure are the model's own results: every TD step as an independent observer
// of the same run sees it, the events where the printed rows name them, the far-field table,
// the ambient rows as typed, and the NKG wastefield of the model's report.
#include "difmix/plot/plot_series.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/engine/recording_dialogue_test_support.h"
#include "difmix/nkg/nkg_test_support.h"
#include "difmix/td/td_test_support.h"

namespace difmix::plot {
namespace {

// Tells two observers of one run.
struct BothObservers final : TdObserver {
    TdObserver& a;
    TdObserver& b;
    BothObservers(TdObserver& first, TdObserver& second) : a(first), b(second) {}
    void stepped(const TdElement& e, bool printed) override {
        a.stepped(e, printed);
        b.stepped(e, printed);
    }
};

// The event kind that a printed row's text names.
std::optional<EventKind> kindOfText(const std::string& text) {
    static const std::map<std::string, EventKind> kinds = {
        {"trap level", EventKind::Trap},        {"local maximum rise or fall", EventKind::MaxRise},
        {"merging", EventKind::Merging},        {"surface hit", EventKind::Surface},
        {"bottom hit", EventKind::Bottom},      {"begin overlap", EventKind::OverlapBegin},
        {"end overlap", EventKind::OverlapEnd},
    };
    const auto it = kinds.find(text);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

struct TdCaseRun {
    TdRunResult result;
    CaseSeries series;
    std::vector<PathRecorder::Point> steps;
};

TdCaseRun runWithSeries(const TdCase& c) {
    TdSeriesCollector collector(c.cells, 4);
    PathRecorder recorder;
    BothObservers both(collector, recorder);
    TdHarness h;
    TdCaseRun run;
    run.result = h.run(c, &both);
    run.series = collector.finish(run.result);
    run.steps = recorder.points;
    return run;
}

// What every TD series must satisfy against the run it followed.
void expectSeriesOfRun(const TdCaseRun& run, const std::string& name) {
    const CaseSeries& s = run.series;
    ASSERT_EQ(s.path.size(), run.steps.size()) << name;
    ASSERT_EQ(static_cast<int>(s.path.size()), run.result.steps + 1) << name;
    for (std::size_t i = 0; i < s.path.size(); ++i) {
        EXPECT_EQ(s.path[i].step, run.steps[i].step) << name << " " << i;
        EXPECT_EQ(s.path[i].x, run.steps[i].x) << name << " " << i;
        EXPECT_EQ(s.path[i].depth, run.steps[i].depth) << name << " " << i;
        EXPECT_EQ(s.path[i].diameter, run.steps[i].dia) << name << " " << i;
        EXPECT_EQ(s.path[i].dilution, run.steps[i].dilution) << name << " " << i;
    }
    // Events: exactly those the printed rows name, at the same steps, and the stop at the end.
    std::multimap<int, EventKind> printed;
    for (const TdPrintedRow& row : run.result.rows)
        for (const std::string& text : row.events)
            if (const std::optional<EventKind> k = kindOfText(text)) printed.insert({row.step, *k});
    std::multimap<int, EventKind> drawn;
    for (const PathEvent& e : s.events) {
        ASSERT_LT(e.point, s.path.size()) << name;
        if (e.kind != EventKind::Stop) drawn.insert({s.path[e.point].step, e.kind});
    }
    EXPECT_EQ(drawn, printed) << name;
    ASSERT_FALSE(s.events.empty()) << name;
    EXPECT_EQ(s.events.back().kind, EventKind::Stop) << name;
    EXPECT_EQ(s.events.back().point, s.path.size() - 1) << name;
    // The far field as the run tabulated it, starting where the plume was handed over.
    ASSERT_TRUE(run.result.farField) << name;
    const FarFieldResult& f = *run.result.farField;
    ASSERT_EQ(s.farField.size(), f.rows.size()) << name;
    ASSERT_FALSE(f.rows.empty()) << name;
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        EXPECT_EQ(s.farField[i].distance, f.rows[i].distance) << name;
        EXPECT_EQ(s.farField[i].dilution43, f.rows[i].dilution43) << name;
        EXPECT_EQ(s.farField[i].dilutionConst, f.rows[i].dilutionConst) << name;
    }
    ASSERT_TRUE(s.farFieldStart) << name;
    EXPECT_EQ(*s.farFieldStart, s.path.back().x) << name;
    EXPECT_EQ(s.number, 4) << name;
}

TEST(PlotSeries, TrappedPlumeInAStratifiedCurrent) {
    TdCase c;
    c.linearStratification(20, 0.01, 0.05);
    c.port(50, 0.2, 2, 45, 10);
    c.farField();
    const TdCaseRun run = runWithSeries(c);
    expectSeriesOfRun(run, "trapped");
    const CaseSeries& s = run.series;
    // Overlap after the trap level starts the far field (the default configuration).
    EXPECT_EQ(run.result.stop, TdStop::FarFieldStart);
    ASSERT_GE(s.events.size(), 3u);
    EXPECT_EQ(s.events[s.events.size() - 2].kind, EventKind::OverlapBegin);
    // The trap level is the depth of the step whose row says "trap level", below the surface
    // and above the port.
    int trapStep = -1;
    for (const TdPrintedRow& row : run.result.rows)
        for (const std::string& text : row.events)
            if (text == "trap level" && trapStep < 0) trapStep = row.step;
    ASSERT_GT(trapStep, 0);
    ASSERT_TRUE(s.trapDepth);
    EXPECT_EQ(*s.trapDepth, run.steps[static_cast<std::size_t>(trapStep)].depth);
    EXPECT_GT(*s.trapDepth, 0);
    EXPECT_LT(*s.trapDepth, 50);
    // The port 1 m above the bottom; the ambient rows as typed: sigma-t 20 + 0.01 per metre.
    EXPECT_EQ(s.portDepth, 50);
    EXPECT_EQ(s.bottomDepth, 51);
    ASSERT_EQ(s.profile.size(), 10u);
    for (std::size_t i = 0; i < s.profile.size(); ++i) {
        EXPECT_DOUBLE_EQ(s.profile[i].depth, 20.0 * static_cast<double>(i));
        EXPECT_NEAR(s.profile[i].sigmaT, 20 + 0.2 * static_cast<double>(i), 1e-9);
    }
    EXPECT_FALSE(s.nkg);
    EXPECT_FALSE(s.wastefield);
}

TEST(PlotSeries, SurfacingPlume) {
    // Fresh water rising from 10 m through uniform water reaches the surface.
    TdCase c;
    c.ambient({{0, 0, 24}, {40, 0, 24}});
    c.port(10, 0.2, 1, 90, 0);
    c.farField();
    const TdCaseRun run = runWithSeries(c);
    expectSeriesOfRun(run, "surfacing");
    const CaseSeries& s = run.series;
    EXPECT_EQ(run.result.stop, TdStop::Surface);
    ASSERT_GE(s.events.size(), 2u);
    EXPECT_EQ(s.events[s.events.size() - 2].kind, EventKind::Surface);
    EXPECT_EQ(s.events[s.events.size() - 2].point, s.path.size() - 1);
    EXPECT_FALSE(s.trapDepth);
    // A vertical jet in still water: no horizontal travel, diameter growing from the port's.
    EXPECT_NEAR(s.path.front().diameter, 0.2, 1e-9);
    EXPECT_GT(s.path.back().diameter, 1.0);
    EXPECT_EQ(s.path.front().dilution, 1);
}

TEST(PlotSeries, NkgWastefieldAndFarField) {
    nkg::Site site;
    site.hang = 60;
    site.ambient = {{0, 22.0}, {10, 23.0}, {20, 23.6}, {30, 24.0}};
    CellTable cells = nkg::cellsOf(site);
    nkg::put(cells, kVel, 2.5);
    nkg::put(cells, kEchi, 1000);
    nkg::put(cells, kFard, 0.0005);
    nkg::put(cells, kFarv, 0.1);
    nkg::put(cells, kDinc, 100);
    nkg::put(cells, kDmax, 300);
    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    const nkg::NkgRunReport report = nkg::runNkg(cells, Config{}, 1, io);
    ASSERT_FALSE(report.reason);
    ASSERT_TRUE(report.farField);
    const CaseSeries s = nkgSeries(cells, 2, report);
    const nkg::NkgResult& r = report.result;
    EXPECT_TRUE(s.nkg);
    EXPECT_EQ(s.number, 2);
    EXPECT_TRUE(s.path.empty());
    EXPECT_EQ(s.portDepth, 30);
    ASSERT_TRUE(s.wastefield);
    EXPECT_EQ(s.wastefield->riseHeight, r.ze);
    EXPECT_EQ(s.wastefield->thickness, r.he);
    EXPECT_EQ(s.wastefield->mixingLength, r.xi);
    EXPECT_EQ(s.wastefield->topDepth, 30 - r.ze);
    EXPECT_EQ(s.wastefield->dilution, r.Sfa);
    // x_i = 38.1995 m and S_fa = 82.0576 by hand for this diffuser.
    EXPECT_NEAR(s.wastefield->mixingLength, 38.1995, 1e-3);
    EXPECT_NEAR(s.wastefield->dilution, 82.0576, 1e-3);
    ASSERT_EQ(s.farField.size(), report.farField->rows.size());
    ASSERT_EQ(s.farField.size(), 3u);
    EXPECT_EQ(s.farField[2].distance, 300);
    for (std::size_t i = 0; i < s.farField.size(); ++i)
        EXPECT_EQ(s.farField[i].dilution43, report.farField->rows[i].dilution43);
    EXPECT_EQ(s.farFieldStart, report.farField->startX);
    ASSERT_EQ(s.profile.size(), 4u);
    EXPECT_EQ(s.profile[2].depth, 20);
    EXPECT_NEAR(s.profile[2].sigmaT, 23.6, 1e-9);
}

TEST(PlotSeries, NonlinearProfileIsSigmaTOfSalinityAndTemperature) {
    CellTable t;
    t.build();
    for (auto [c, v] : {std::pair<CellNo, double>{kS, 0},
                        {kT, 20},
                        {depthCell(1), 0},
                        {salinityCell(1), 35},
                        {tempCell(1), 20},
                        {depthCell(2), 40},
                        {salinityCell(2), 35},
                        {tempCell(2), 10}}) {
        t.setValue(c, v);
        t.setCellState(c, CellState::Independent);
    }
    const std::vector<ProfilePoint> p = ambientProfile(t);
    ASSERT_EQ(p.size(), 2u);
    // Sea water of 35 ppt: sigma-t 24.78 at 20 deg C and 26.95 at 10 deg C (UNESCO 1980 tables;
    // the Knudsen-Ekman formula differs from them by a few hundredths).
    EXPECT_NEAR(p[0].sigmaT, 24.78, 0.05);
    EXPECT_NEAR(p[1].sigmaT, 26.95, 0.05);
    EXPECT_EQ(p[1].depth, 40);
}

}  // namespace
}  // namespace difmix::plot
