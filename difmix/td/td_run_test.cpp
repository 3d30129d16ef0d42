// The TD run driver: the table and its rows, the print frequency, the event texts and where
// they wrap, the stop criteria, the interruption by a key, the far-field hand-off, and the
// runs that must end with a clear line instead of a hang or a number that is not one.
#include "difmix/td/td_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "difmix/td/td_test_support.h"

namespace difmix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

bool hasEvent(const TdPrintedRow& row, std::string_view text) {
    return std::find(row.events.begin(), row.events.end(), text) != row.events.end();
}
int countEvent(const TdRunResult& r, std::string_view text) {
    return static_cast<int>(
        std::count_if(r.rows.begin(), r.rows.end(),
                      [&](const TdPrintedRow& row) { return hasEvent(row, text); }));
}

// A light effluent rising through linear stratification at 150 m (800 to 1000 steps).
TdCase stratifiedPlume() {
    TdCase c;
    c.linearStratification(20, 0.025);
    c.port(150, 0.2, 0.1, 90, -1.25);
    c.config.farFieldStart = 'M';
    return c;
}

// A bent-over jet in a weak current that overlaps itself after its trap level.
TdCase overlappingJet() {
    TdCase c;
    c.linearStratification(20, 0.01, 0.05);
    c.port(50, 0.2, 2, 45, 10);
    c.farField();
    return c;
}

// Fresh water rising from 10 m in uniform water: it reaches the surface.
TdCase surfacing(int np = 1, double spacing = 1000) {
    TdCase c;
    c.ambient({{0, 0, 24}, {40, 0, 24}});
    c.port(10, 0.2, 1, 90, 0, np, spacing);
    return c;
}

TEST(TdRun, TableHeaderAndFirstRow) {
    TdCase c = surfacing();
    TdHarness h;
    h.run(c);
    const std::vector<std::string> lines = h.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "TD INITIAL DILUTION CALCULATION (linear mode)");
    // The default output variables pdep, dia, echi, dil, x: pdep under its own heading, the
    // others a blank and their label, units right-aligned.
    EXPECT_EQ(lines[1], " plume dep plume dia poll conc  dilution   hor dis");
    EXPECT_EQ(lines[2], "         m         m                             m");
    EXPECT_EQ(lines[3], "     10.00    0.2000     100.0     1.000     0.000");
    EXPECT_EQ(lines[4], "");
    EXPECT_THAT(h.messages.shown, ElementsAre("TD running, <key> to interrupt"));
    EXPECT_EQ(h.screen.preparations, 1);
}

TEST(TdRun, PrintFrequency) {
    // A slow plume in weak stratification, stopped at its ninth reversal about the trap level:
    // more than a thousand steps.
    for (int every : {1, 500}) {
        TdCase c;
        c.linearStratification(20, 0.005);
        c.port(150, 0.2, 0.02, 90, -1.25);
        c.config.farFieldStart = 'M';
        c.config.reversals = 9;
        c.set(kIfrq, every);
        TdHarness h;
        const TdRunResult r = h.run(c);
        ASSERT_GT(r.steps, 1000) << every;
        std::vector<int> periodic;
        for (const TdPrintedRow& row : r.rows) {
            if (row.step % every == 0)
                periodic.push_back(row.step);
            else
                EXPECT_FALSE(row.events.empty()) << "step " << row.step;
        }
        std::vector<int> expected;
        for (int step = 0; step <= r.steps; step += every) expected.push_back(step);
        EXPECT_EQ(periodic, expected) << every;
        if (every == 1) {
            EXPECT_EQ(r.rows.size(), static_cast<std::size_t>(r.steps) + 1);
        }
    }
}

TEST(TdRun, MaximumReversals) {
    // Light effluent discharged downwards starts against its buoyancy: it turns up (the first
    // reversal) and stops at its maximum rise (the second) unless the count says otherwise.
    struct Case {
        int configured;
        int reversals;
    };
    for (const Case& k : {Case{0, 2}, Case{1, 1}, Case{3, 3}}) {
        TdCase c;
        c.linearStratification(20, 0.025);
        c.port(150, 0.2, 1, -90, -1.25);
        c.config.farFieldStart = 'M';
        c.config.reversals = k.configured;
        TdHarness h;
        const TdRunResult r = h.run(c);
        EXPECT_EQ(r.stop, TdStop::Reversals) << k.configured;
        EXPECT_EQ(countEvent(r, "local maximum rise or fall"), k.reversals) << k.configured;
        EXPECT_TRUE(hasEvent(r.rows.back(), "local maximum rise or fall")) << k.configured;
    }
    {
        // Discharged upwards: one reversal, at the maximum rise.
        TdHarness h;
        const TdRunResult r = h.run(stratifiedPlume());
        EXPECT_EQ(countEvent(r, "local maximum rise or fall"), 1);
    }
}

TEST(TdRun, OverlapStartsTheFarFieldOrIsFlagged) {
    {
        TdCase c = overlappingJet();
        c.config.farFieldStart = 'O';
        TdHarness h;
        const TdRunResult r = h.run(c);
        EXPECT_EQ(r.stop, TdStop::FarFieldStart);
        EXPECT_TRUE(hasEvent(r.rows.back(), "begin overlap"));
        EXPECT_FALSE(hasEvent(r.rows.back(), "dilution overestimated"));
        ASSERT_TRUE(r.farField);
        EXPECT_FALSE(r.farField->rows.empty());
    }
    {
        TdCase c = overlappingJet();
        c.config.farFieldStart = 'M';
        TdHarness h;
        const TdRunResult r = h.run(c);
        EXPECT_EQ(r.stop, TdStop::Reversals);
        const auto begin = std::find_if(r.rows.begin(), r.rows.end(), [](const TdPrintedRow& row) {
            return hasEvent(row, "begin overlap");
        });
        ASSERT_NE(begin, r.rows.end());
        EXPECT_TRUE(hasEvent(*begin, "dilution overestimated"));
        EXPECT_NE(begin + 1, r.rows.end());  // the run goes on
        // The pair does not fit on one row: the second text starts a line of its own.
        EXPECT_THAT(h.out.text(), HasSubstr(" -> begin overlap\n -> dilution overestimated\n"));
    }
}

TEST(TdRun, SurfaceDischargeModeTexts) {
    struct Case {
        const char* title;
        const char* surface;
        const char* merging;
    };
    for (const Case& k : {Case{"plain", "surface hit", "merging"},
                          Case{"^ZSriver bank", "bank(s) reached", "surface reflection begins"}}) {
        TdCase c = surfacing(4, 1);
        c.cells.setTitle(k.title);
        TdHarness h;
        const TdRunResult r = h.run(c);
        EXPECT_EQ(r.stop, TdStop::Surface) << k.title;
        EXPECT_EQ(countEvent(r, k.surface), 1) << k.title;
        EXPECT_EQ(countEvent(r, k.merging), 1) << k.title;
        EXPECT_TRUE(hasEvent(r.rows.back(), k.surface)) << k.title;
    }
}

TEST(TdRun, EightColumnsWrapAfterSeven) {
    TdCase c = surfacing();
    for (VarNo v : {kU, kV, kDen}) c.cells.outputVariables().insert(v);
    ASSERT_EQ(c.cells.outputVariables().count(), 8);
    TdHarness h;
    h.run(c);
    const std::vector<std::string> lines = h.lines();
    // Banner, two header lines of 80 characters (headers do not wrap), then the first row in
    // two lines: seven fields of 10, and the eighth.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1].size(), 80u);
    EXPECT_EQ(lines[3].size(), 70u);
    EXPECT_EQ(lines[4].size(), 10u);
    // The last row ends with its event after the eighth field.
    const std::string& last = lines[lines.size() - 2];
    EXPECT_THAT(last, HasSubstr(" -> surface hit"));
    EXPECT_EQ(last.size(), 10u + 15u);
}

TEST(TdRun, AKeyInterruptsAndQStops) {
    struct Case {
        char answer;
        bool stops;
    };
    for (const Case& k : {Case{'q', true}, Case{'Q', true}, Case{27, true}, Case{'x', false}}) {
        TdCase c = stratifiedPlume();
        TdHarness h;
        KeysAtSteps keys({3});
        h.messages.pressKeys(std::string(1, k.answer));
        const TdRunResult r = h.run(c, nullptr, &keys);
        EXPECT_THAT(h.messages.questions, ElementsAre("~Quit (or ~<esc~>), all others to continue"))
            << k.answer;
        EXPECT_EQ(r.aborted, k.stops) << k.answer;
        EXPECT_EQ(r.stop == TdStop::Quit, k.stops) << k.answer;
        if (k.stops) {
            EXPECT_EQ(r.steps, 3);
        } else {
            EXPECT_GT(r.steps, 800);
            EXPECT_EQ(h.messages.shown.size(), 2u);  // "TD running" again
        }
        // The empty line after the answer, between the first row's empty line and the rest.
        EXPECT_THAT(h.out.text(), HasSubstr("\n\n\n")) << k.answer;
    }
}

TEST(TdRun, LeavingTheDepthRangePrintsOneLastRow) {
    TdCase c;
    c.ambient({{0, 0, 24}, {40, 0, 24}});
    c.port(30, 0.2, 1, -90, 40);  // dense, downwards
    c.set(kHo, 30);
    TdHarness h;
    const TdRunResult r = h.run(c);
    EXPECT_EQ(r.stop, TdStop::DepthRange);
    const std::vector<std::string> lines = h.lines();
    const auto at = std::find(lines.begin(), lines.end(), "Leaving defined depth range ");
    ASSERT_NE(at, lines.end());
    ASSERT_NE(at, lines.begin());
    EXPECT_EQ((at - 1)->size(), 50u);                  // a row of five fields
    EXPECT_GT(r.values(r.rows.back())[0].second, 40);  // pdep of that row
    EXPECT_EQ(h.screen.clears, 1);
    EXPECT_EQ(h.screen.written,
              "No farfield prediction; far dif, far inc, far dis, or far vel defined?\n");
}

TEST(TdRun, APortBelowTheTableLeavesItAtTheFirstStep) {
    // The start reads the ambient extended below the deepest row; the first step finds no
    // row at or below the port, so the start row is printed once more before the line.
    TdCase c;
    c.ambient({{0, 0, 24}, {40, 0, 25}});
    c.port(50, 0.2, 1, 90, 0);
    c.set(kHo, 10);
    TdHarness h;
    const TdRunResult r = h.run(c);
    EXPECT_EQ(r.stop, TdStop::DepthRange);
    EXPECT_EQ(r.steps, 1);
    const std::vector<std::string> lines = h.lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "TD INITIAL DILUTION CALCULATION (linear mode)");
    EXPECT_EQ(lines[3], "     50.00    0.2000     100.0     1.000     0.000");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], lines[3]);
    EXPECT_EQ(lines[6], "Leaving defined depth range ");
    EXPECT_EQ(lines[7], "");
    EXPECT_FALSE(r.farField);
}

TEST(TdRun, FarFieldHandOff) {
    {
        // Four unmerged ports 50 m apart: W = (4 - 1) 50 + dia.
        TdCase c = stratifiedPlume();
        c.port(150, 0.2, 0.1, 90, -1.25, 4, 50);
        c.farField();
        TdHarness h;
        const TdRunResult r = h.run(c);
        ASSERT_TRUE(r.farField);
        EXPECT_DOUBLE_EQ(r.farField->width, 150 + r.values(r.rows.back())[1].second);
        EXPECT_THAT(h.out.text(), HasSubstr("\nPlumes not merged, Brooks method may be invalid.\n"
                                            "FARFIELD CALCULATION"));
        EXPECT_EQ(h.screen.written, "");
    }
    struct Case {
        const char* name;
        bool farv0;
        const char* screen;
    };
    for (const Case& k : {Case{"far vel 0", true, "No farfield prediction when far vel = 0.\n"},
                          Case{"no far cells", false,
                               "No farfield prediction; far dif, far inc, far dis, or far vel "
                               "defined?\n"}}) {
        TdCase c = stratifiedPlume();
        if (k.farv0) c.farField(0);
        TdHarness h;
        const TdRunResult r = h.run(c);
        EXPECT_FALSE(r.farField) << k.name;
        EXPECT_EQ(h.screen.written, k.screen) << k.name;
        EXPECT_THAT(h.out.text(), Not(HasSubstr("FARFIELD"))) << k.name;
    }
}

TEST(TdRun, TheFarFieldEntrainsTheAmbientPollutantOfTheFinalDepth) {
    // Ambient pollutant 0.01 per metre of depth. Without decay, the first far-field row of
    // the 4/3 law holds c = (P + dM c_a) / (M + dM) with dM = (S - S0) M0, so
    // c_a = (c (M + dM) - P) / dM must be 0.01 times the depth where the element ended.
    TdCase c = overlappingJet();
    for (int row = 1; row <= 10; ++row) c.set(concCell(row), 0.01 * 20 * (row - 1));
    TdHarness h;
    PathRecorder path;
    const TdRunResult r = h.run(c, &path);
    ASSERT_TRUE(r.farField);
    ASSERT_FALSE(r.farField->rows.empty());
    const TdVariables& end = path.points.back().vars;
    const FarFieldRow& first = r.farField->rows.front();
    const double dM = (first.dilution43 - path.points.back().dilution) * end.mass0;
    ASSERT_GT(dM, 0);
    const double ca = (first.conc43 * (end.mass + dM) - end.pollutant) / dM;
    EXPECT_NEAR(ca, 0.01 * path.points.back().depth, 1e-9);
}

TEST(TdRun, BottomContactAtOnceQuestionsTheGeometry) {
    // A port 5 cm below the surface on the bottom: surface and bottom at the first step.
    TdCase c;
    c.ambient({{0, 0, 24}, {40, 0, 24}});
    c.port(0.05, 0.2, 1, 0, 0);
    c.set(kHo, 0);
    TdHarness h;
    const TdRunResult r = h.run(c);
    EXPECT_EQ(r.steps, 1);
    EXPECT_THAT(h.screen.written,
                HasSubstr("bottom geometry consistent?  Try increasing port elev and/or ambient "
                          "depth\n"));
    EXPECT_TRUE(hasEvent(r.rows.back(), "bottom hit"));
}

TEST(TdRun, RunsThatCannotGoOnEndWithALine) {
    struct Case {
        const char* name;
        TdCase c;
        TdStop stop;
        const char* line;
    };
    std::vector<Case> cases;
    {
        // No aspiration and no current: nothing to entrain, the time step is undefined.
        TdCase c = stratifiedPlume();
        c.set(kA, 0);
        cases.push_back({"asp coeff 0", c, TdStop::NoEntrainment,
                         "TD stopped: the element entrains nothing (asp coeff 0 in still water?)"});
    }
    {
        // A neutral horizontal jet deep in uniform still water neither rises nor falls; it only
        // spreads, ever more slowly, and is still far from the surface after 100000 steps.
        TdCase c;
        c.ambient({{0, 0, 24}, {400, 0, 24}});
        c.port(300, 0.2, 1, 0, 24);
        c.set(kIfrq, 2000);
        cases.push_back({"neutral jet", c, TdStop::StepLimit,
                         "TD stopped after 100000 steps without reaching a stop criterion"});
    }
    {
        // Two rows at the same depth as the port: the bracket divides 0 by 0.
        TdCase c;
        c.ambient({{0, 0, 24}, {0, 0, 24}, {40, 0, 24}});
        c.set(kDena, 24);
        c.port(0, 0.2, 1, 90, 0);
        cases.push_back(
            {"zero-height bracket", c, TdStop::NotANumber, "TD stopped: a result is not a number"});
    }
    {
        TdCase c = stratifiedPlume();
        c.erase(densityCell(4));
        cases.push_back({"empty table density", c, TdStop::Refused, "NO GO, cell da4 is empty."});
    }
    {
        TdCase c = stratifiedPlume();
        c.erase(depthCell(3));
        cases.push_back({"gap in the depths", c, TdStop::Refused, "NO GO, cell d3 is empty."});
    }
    {
        // One depth gives no bracket at all.
        TdCase c;
        c.ambient({{0, 0, 24}});
        c.port(10, 0.2, 1, 90, 0);
        cases.push_back({"one ambient row", c, TdStop::Refused, "NO GO, cell d2 is empty."});
    }
    {
        TdCase c = stratifiedPlume();
        c.set(kVel, 0);
        cases.push_back({"no speed", c, TdStop::Refused, "NO GO, vel must be above 0."});
    }
    for (const Case& k : cases) {
        TdHarness h;
        const TdRunResult r = h.run(k.c);
        EXPECT_EQ(r.stop, k.stop) << k.name;
        EXPECT_EQ(r.stopLine, k.line) << k.name;
        EXPECT_THAT(h.out.text(), HasSubstr(std::string(k.line) + "\n")) << k.name;
        EXPECT_THAT(h.out.text(), Not(HasSubstr("nan"))) << k.name;
        EXPECT_THAT(h.out.text(), Not(HasSubstr("inf"))) << k.name;
        EXPECT_FALSE(r.farField) << k.name;
    }
}

TEST(TdRun, EmptyAmbientCurrentAndConcentrationReadAsZero) {
    TdCase typed = stratifiedPlume();
    TdCase empty = stratifiedPlume();
    for (int row = 1; row <= 10; ++row) {
        typed.set(concCell(row), 0);
        empty.erase(currentCell(row));
        empty.erase(concCell(row));
    }
    TdHarness a, b;
    a.run(typed);
    b.run(empty);
    EXPECT_EQ(a.out.text(), b.out.text());
    EXPECT_THAT(b.out.text(), Not(HasSubstr("E+24")));
}

TEST(TdRun, EmptyOutputColumnsPrintBlank) {
    TdCase c = surfacing();
    c.cells.outputVariables().insert(kFr);  // never derived here
    TdHarness h;
    const TdRunResult r = h.run(c);
    EXPECT_EQ(h.lines()[3],
              "     10.00    0.2000     100.0" + std::string(10, ' ') + "     1.000     0.000");
    EXPECT_EQ(r.values(r.rows[0]).size(), 5u);
}

TEST(TdRun, LeavesTheCaseAsItWas) {
    TdCase c = overlappingJet();
    const CellTable before = c.cells;
    TdHarness h;
    h.run(c);
    for (int v = 0; v < kVariableCount; ++v)
        EXPECT_EQ(c.cells.value(static_cast<VarNo>(v)), before.value(static_cast<VarNo>(v))) << v;
    for (int cell = 0; cell <= kOff; ++cell) {
        EXPECT_EQ(c.cells.state(static_cast<CellNo>(cell)),
                  before.state(static_cast<CellNo>(cell)));
        EXPECT_EQ(c.cells.text(static_cast<CellNo>(cell)), before.text(static_cast<CellNo>(cell)));
    }
}

TEST(TdRun, HaltConditionPausesTheRun) {
    // Far-field start "P": the run stops where x reaches the halt value, and prints that row.
    TdCase c = overlappingJet();
    c.config.farFieldStart = 'P';
    c.set(kHalt, 5);  // x >= 5 m (the default halt variable and relation)
    TdHarness h;
    const TdRunResult r = h.run(c);
    EXPECT_EQ(r.stop, TdStop::FarFieldStart);
    const double x = r.values(r.rows.back())[4].second;
    EXPECT_GE(x, 5);
    EXPECT_LT(x, 6);
    EXPECT_TRUE(r.farField);
}

TEST(TdRun, ADestinationThatDiscardsGetsNoTableAndTheSameResults) {
    // A run into a destination that keeps nothing skips the table text; the rows, their events,
    // the stop and the far field must come out as from a run that wrote it. The cases reach the
    // events the table printing handles: reversals (which move the depths the next reversal and
    // the far field start from), overlap with its warning, the surface, and a far field.
    TdCase reversing;
    reversing.linearStratification(20, 0.025);
    reversing.port(150, 0.2, 1, -90, -1.25);
    reversing.config.farFieldStart = 'M';
    reversing.config.reversals = 3;
    reversing.farField();
    TdCase overlapStart = overlappingJet();
    overlapStart.config.farFieldStart = 'O';
    TdCase overlapFlagged = overlappingJet();
    overlapFlagged.config.farFieldStart = 'M';
    TdCase surface = surfacing();
    surface.farField();
    const std::pair<const char*, const TdCase*> cases[] = {{"reversing", &reversing},
                                                           {"overlap start", &overlapStart},
                                                           {"overlap flagged", &overlapFlagged},
                                                           {"surface", &surface}};
    for (const auto& [name, c] : cases) {
        TdHarness written;
        const TdRunResult a = written.run(*c);
        DiscardSink discard;
        RecordingDialogue messages;
        RecordingRunScreen screen;
        NoInterruptions noKeys;
        RunIo io{discard, messages, screen, noKeys};
        const TdRunResult b = runTd(c->cells, c->config, io, {nullptr, true});
        EXPECT_THAT(written.out.text(), HasSubstr(" -> ")) << name;  // the table was there
        EXPECT_EQ(a.stop, b.stop) << name;
        EXPECT_EQ(a.steps, b.steps) << name;
        EXPECT_EQ(a.stopLine, b.stopLine) << name;
        EXPECT_EQ(written.screen.written, screen.written) << name;
        ASSERT_EQ(a.rows.size(), b.rows.size()) << name;
        for (std::size_t i = 0; i < a.rows.size(); ++i) {
            EXPECT_EQ(a.rows[i].step, b.rows[i].step) << name;
            EXPECT_TRUE(std::ranges::equal(a.values(a.rows[i]), b.values(b.rows[i])))
                << name << " row " << i;
            EXPECT_EQ(a.rows[i].events, b.rows[i].events) << name << " row " << i;
        }
        ASSERT_EQ(a.farField.has_value(), b.farField.has_value()) << name;
        if (!a.farField) continue;
        EXPECT_EQ(a.farField->width, b.farField->width) << name;
        EXPECT_EQ(a.farField->startX, b.farField->startX) << name;
        EXPECT_EQ(a.farField->stopLine, b.farField->stopLine) << name;
        ASSERT_EQ(a.farField->rows.size(), b.farField->rows.size()) << name;
        EXPECT_FALSE(a.farField->rows.empty()) << name;
        for (std::size_t i = 0; i < a.farField->rows.size(); ++i) {
            EXPECT_EQ(a.farField->rows[i].dilution43, b.farField->rows[i].dilution43) << name;
            EXPECT_EQ(a.farField->rows[i].conc43, b.farField->rows[i].conc43) << name;
            EXPECT_EQ(a.farField->rows[i].distance, b.farField->rows[i].distance) << name;
        }
    }
}

}  // namespace
}  // namespace difmix
