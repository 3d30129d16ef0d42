// The far-field table: its distance grid, the two diffusion solutions against closed forms,
// the mass and pollutant bookkeeping, the "R" questions and the cases that give no table.
#include "difmix/farfield/far_field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/engine/recording_dialogue_test_support.h"

namespace difmix {
namespace {

using ::testing::HasSubstr;

struct FarFieldRun {
    StringSink out;
    RecordingDialogue messages;
    RecordingRunScreen screen;
    FarFieldResult result;
};

FarFieldStart plume() {
    FarFieldStart s;
    s.ambientConc = 0;
    s.dilution = 50;
    s.referenceMass = 2;
    s.mass = 100;  // 50 * 2
    s.pollutantMass = 200;
    s.width = 10;
    s.startX = 0;
    return s;
}

FarFieldSettings cells() {
    FarFieldSettings f;
    f.fard = 0.0003;
    f.farv = 0.1;
    f.dinc = 100;
    f.dmax = 300;
    f.cellsKnown = true;
    return f;
}

void run(FarFieldRun& r, const FarFieldStart& s, const FarFieldSettings& f) {
    r.result = farField(s, f, r.out, r.messages, r.screen);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

TEST(FarFieldErf, TablePointsAndTheSumBetweenThem) {
    EXPECT_EQ(farFieldErf(0), 0);
    // 1.0 is a table point: 0.8427 plus a sum over a zero-length step.
    EXPECT_NEAR(farFieldErf(1.0), 0.8427, 1e-12);
    // Between table points the rectangle sum follows the true erf to the table's 4 decimals
    // (math.erf: 0.276326, 0.723822, 0.998857).
    EXPECT_NEAR(farFieldErf(0.25), 0.276326, 2e-4);
    EXPECT_NEAR(farFieldErf(0.77), 0.723822, 2e-4);
    EXPECT_NEAR(farFieldErf(2.3), 0.998857, 2e-4);
    // Far out only the last table point and a sum of vanishing terms remain: never above 1.
    EXPECT_LE(farFieldErf(50), 1.0);
    EXPECT_GT(farFieldErf(50), 0.995);
    EXPECT_LE(farFieldErf(INFINITY), 1.0);
}

TEST(FarField, DistanceGrid) {
    struct Case {
        const char* name;
        double x0, dinc, dmax;
        std::vector<double> distances;
        double dmaxUsed;
    };
    const Case cases[] = {
        {"rows up to far dis", 37, 10, 60, {40, 50, 60}, 60},
        {"far dis raised for one row", 37, 10, 20, {40}, 40},
        {"negative start from 0", -5, 10, 30, {10, 20, 30}, 30},
        {"start on a grid point", 40, 10, 60, {50, 60}, 60},
        {"last step cut at far dis", 0, 10, 25, {10, 20, 25}, 25},
    };
    for (const Case& c : cases) {
        FarFieldRun r;
        FarFieldStart s = plume();
        s.startX = c.x0;
        FarFieldSettings f = cells();
        f.dinc = c.dinc;
        f.dmax = c.dmax;
        run(r, s, f);
        std::vector<double> got;
        for (const FarFieldRow& row : r.result.rows) got.push_back(row.distance);
        EXPECT_EQ(got, c.distances) << c.name;
        EXPECT_EQ(r.result.dmax, c.dmaxUsed) << c.name;
        ASSERT_FALSE(r.result.rows.empty()) << c.name;
        // The first row has travelled from X0, not from the grid point below it.
        EXPECT_DOUBLE_EQ(r.result.rows[0].time, (c.distances[0] - c.x0) / f.farv) << c.name;
    }
}

TEST(FarField, DilutionsAgainstTheClosedForms) {
    FarFieldRun r;
    run(r, plume(), cells());
    ASSERT_EQ(r.result.rows.size(), 3u);
    // W = 10, alpha = 0.0003, t = 1000 s, S0 = 50 with math.erf:
    // A1 = 1.5 / ((1 + 8 alpha W^(4/3) t / W^2)^3 - 1) = 0.60205, S1 = 50 / erf(sqrt(A1)) = 68.729
    // A2 = W^2 / (16 alpha W^(4/3) t) = 0.96700, S2 = 50 / erf(sqrt(A2)) = 59.832
    EXPECT_NEAR(r.result.rows[0].dilution43, 68.729, 0.02);
    EXPECT_NEAR(r.result.rows[0].dilutionConst, 59.832, 0.02);
    double prev43 = 50, prevConst = 50;
    for (const FarFieldRow& row : r.result.rows) {
        EXPECT_GE(row.dilution43, prev43);
        EXPECT_GE(row.dilutionConst, prevConst);
        prev43 = row.dilution43;
        prevConst = row.dilutionConst;
    }
}

TEST(FarField, ConcentrationFollowsTheEntrainedMass) {
    const FarFieldStart s = plume();
    {
        // No decay and clean ambient water: the pollutant mass stays, the mass grows by
        // (S - S0) M0.
        FarFieldRun r;
        run(r, s, cells());
        for (const FarFieldRow& row : r.result.rows) {
            EXPECT_NEAR(row.conc43, s.pollutantMass / (s.mass + (row.dilution43 - 50) * 2), 1e-12);
            EXPECT_NEAR(row.concConst, s.pollutantMass / (s.mass + (row.dilutionConst - 50) * 2),
                        1e-12);
        }
    }
    {
        // Decay over the far-field time, step by step: P exp(-k t) in all.
        FarFieldRun r;
        FarFieldSettings f = cells();
        f.decayPerSecond = 1e-4;
        run(r, s, f);
        for (const FarFieldRow& row : r.result.rows)
            EXPECT_NEAR(
                row.conc43,
                s.pollutantMass * std::exp(-1e-4 * row.time) / (s.mass + (row.dilution43 - 50) * 2),
                1e-12);
    }
    {
        // Ambient water at the plume's own concentration keeps it there without decay.
        FarFieldRun r;
        FarFieldStart same = s;
        same.ambientConc = s.pollutantMass / s.mass;
        run(r, same, cells());
        for (const FarFieldRow& row : r.result.rows) {
            EXPECT_NEAR(row.conc43, same.ambientConc, 1e-12);
            EXPECT_NEAR(row.concConst, same.ambientConc, 1e-12);
        }
    }
}

// The solutions at a distance of their own, between table rows, and where the table ends.
TEST(FarFieldAt, BetweenRowsOnRowsAndAtTheEnds) {
    FarFieldRun r;
    run(r, plume(), cells());
    const FarFieldResult& table = r.result;
    // 150 m at 0.1 m/s: t = 1500 s. With math.erf, W = 10, alpha = 0.0003, S0 = 50:
    // A1 = 0.326229, S1 = 50 / erf(sqrt(A1)) = 86.093; A2 = 0.644665, S2 = 67.220.
    // Clean water, no decay: c = P / (M + (S - S0) M0) = 1.16153 and 1.48766.
    const std::optional<FarFieldAtDistance> mid = farFieldAt(table, 150);
    ASSERT_TRUE(mid.has_value());
    EXPECT_DOUBLE_EQ(mid->time, 1500);
    EXPECT_NEAR(mid->dilution43, 86.093, 0.03);
    EXPECT_NEAR(mid->dilutionEddy, 67.220, 0.03);
    EXPECT_NEAR(mid->conc43, 1.16153, 1e-3);
    EXPECT_NEAR(mid->concEddy, 1.48766, 1e-3);

    // On a row the point is that row, with decay and ambient pollutant too.
    FarFieldRun decaying;
    FarFieldStart s = plume();
    s.ambientConc = 0.5;
    FarFieldSettings f = cells();
    f.decayPerSecond = 2e-4;
    run(decaying, s, f);
    for (const FarFieldRow& row : decaying.result.rows) {
        const std::optional<FarFieldAtDistance> p = farFieldAt(decaying.result, row.distance);
        ASSERT_TRUE(p.has_value()) << row.distance;
        EXPECT_EQ(p->conc43, row.conc43) << row.distance;
        EXPECT_EQ(p->concEddy, row.concConst) << row.distance;
        EXPECT_EQ(p->dilution43, row.dilution43) << row.distance;
        EXPECT_EQ(p->dilutionEddy, row.dilutionConst) << row.distance;
    }

    // At its start the far field has the plume as handed over; outside its span nothing.
    const std::optional<FarFieldAtDistance> start = farFieldAt(table, 0);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->dilution43, 50);
    EXPECT_EQ(start->conc43, 2);
    EXPECT_TRUE(farFieldAt(table, 300).has_value());
    EXPECT_FALSE(farFieldAt(table, 300.001).has_value());
    EXPECT_FALSE(farFieldAt(table, -1).has_value());
    EXPECT_FALSE(farFieldAt(FarFieldResult{}, 10).has_value());
}

TEST(FarFieldDistanceFor, SolvesEachSolutionForTheDilution) {
    FarFieldRun r;
    run(r, plume(), cells());
    const FarFieldResult& table = r.result;
    // The closed forms by hand (the table's erf) at a distance x from X0 = 0.
    const double w43 = std::pow(10.0, 4.0 / 3.0);
    auto law = [&](double x) {
        const double t = x / 0.1;
        return 50 / farFieldErf(std::sqrt(1.5 / (std::pow(1 + 8 * 0.0003 * w43 * t / 100, 3) - 1)));
    };
    auto eddy = [&](double x) {
        const double t = x / 0.1;
        return 50 / farFieldErf(std::sqrt(100 / (16 * 0.0003 * w43 * t)));
    };
    for (double S : {55.0, 80.0, 86.0, 100.0}) {
        const std::optional<double> x43 = farFieldDistanceFor(table, FarFieldMethod::PowerLaw43, S);
        ASSERT_TRUE(x43.has_value()) << S;
        EXPECT_NEAR(law(*x43), S, 1e-9 * S) << S;
        EXPECT_GT(*x43, 0) << S;
    }
    const std::optional<double> xe = farFieldDistanceFor(table, FarFieldMethod::ConstantEddy, 65);
    ASSERT_TRUE(xe.has_value());
    EXPECT_NEAR(eddy(*xe), 65, 65e-9);
    EXPECT_GT(*xe, 100);  // the first row (100 m) has 59.8
    EXPECT_LT(*xe, 200);
    // Not reached by the last row (300 m); reached at once below the start's dilution.
    EXPECT_FALSE(farFieldDistanceFor(table, FarFieldMethod::PowerLaw43, 1000).has_value());
    EXPECT_EQ(farFieldDistanceFor(table, FarFieldMethod::ConstantEddy, 40), 0);
}

TEST(FarField, TableText) {
    FarFieldRun r;
    FarFieldSettings f = cells();
    f.dmax = 100;
    run(r, plume(), f);
    const std::vector<std::string> got = lines(r.out.text());
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], "FARFIELD CALCULATION (based on Brooks, 1960, see guide)");
    EXPECT_EQ(got[1], "Farfield dispersion based on wastefield width of      10.00m");
    EXPECT_EQ(got[2], "   --4/3 Power Law--   -Const Eddy Diff-");
    EXPECT_EQ(got[3], "      conc  dilution      conc  dilution  distance         Time");
    EXPECT_EQ(got[4], std::string(39, ' ') + "         m        sec   hrs");
    // c1 = 200 / (100 + 18.729 * 2) = 1.4550, c2 = 200 / (100 + 9.832 * 2) = 1.6714;
    // 100 m, 1000 s, 0.3 h.
    EXPECT_EQ(got[5], "     1.455      68.7     1.671      59.8     100.0      1000   0.3");
    EXPECT_EQ(r.screen.written, "");
}

TEST(FarField, NoTable) {
    struct Case {
        const char* name;
        FarFieldSettings settings;
        std::string screenLine;
    };
    FarFieldSettings missing = cells();
    missing.cellsKnown = false;
    FarFieldSettings noDiffusion = cells();
    noDiffusion.fard = 0;
    FarFieldSettings noIncrement = cells();
    noIncrement.dinc = 0;
    const Case cases[] = {
        {"a cell missing", missing,
         "far vel, far inc, or far dis missing for farfield simulation\n"},
        {"far dif 0", noDiffusion, "far dif and far inc must be above 0 for farfield simulation\n"},
        {"far inc 0", noIncrement, "far dif and far inc must be above 0 for farfield simulation\n"},
    };
    for (const Case& c : cases) {
        FarFieldRun r;
        run(r, plume(), c.settings);
        EXPECT_EQ(r.out.text(), "FARFIELD CALCULATION (based on Brooks, 1960, see guide)\n")
            << c.name;
        EXPECT_EQ(r.screen.written, c.screenLine) << c.name;
        EXPECT_FALSE(r.result.tabulated) << c.name;
    }
}

TEST(FarField, AStartOutOfReachOfTheGridEnds) {
    // 1e20 m in steps of 1 m: neither a hang counting up to it nor rows that never advance.
    FarFieldRun r;
    FarFieldStart s = plume();
    s.startX = 1e20;
    FarFieldSettings f = cells();
    f.dinc = 1;
    run(r, s, f);
    EXPECT_TRUE(r.result.rows.empty());
    EXPECT_THAT(r.out.text(), HasSubstr("Farfield calculation stopped"));
}

TEST(FarField, AFarDistanceOutOfAllProportionEndsAfterTenThousandRows) {
    FarFieldRun r;
    FarFieldSettings f = cells();
    f.dinc = 1;
    f.dmax = 1e12;
    run(r, plume(), f);
    EXPECT_EQ(r.result.rows.size(), 10000u);
    EXPECT_EQ(r.result.rows.back().distance, 10000);
    EXPECT_EQ(r.result.stopLine,
              "Farfield calculation stopped after 10000 rows: far dis too large for far inc");
}

TEST(FarField, ANonNumberEndsTheTableWithALine) {
    // A wastefield width of 0 divides 0 by 0 in both solutions.
    FarFieldRun r;
    FarFieldStart s = plume();
    s.width = 0;
    run(r, s, cells());
    EXPECT_TRUE(r.result.rows.empty());
    EXPECT_THAT(r.out.text(), HasSubstr("Farfield calculation stopped: a result is not a number"));
    EXPECT_THAT(r.out.text(), Not(HasSubstr("nan")));
}

TEST(FarField, ResetInputAsksForWidthAndStart) {
    FarFieldRun r;
    FarFieldSettings f = cells();
    f.askStart = true;
    f.dmax = 200;
    r.screen.row = 24;
    r.screen.answers = {"20", "not a number"};
    FarFieldStart s = plume();
    s.startX = 37.5;
    run(r, s, f);
    EXPECT_EQ(r.screen.prompts,
              (std::vector<std::string>{"Input wastefield width: ",
                                        "Input starting longitudinal coordinate: "}));
    EXPECT_EQ(r.screen.defaults, (std::vector<std::string>{"10.00", "37.50"}));
    // Below row 23 two line ends make room first.
    EXPECT_EQ(r.screen.written, "\n\n");
    EXPECT_EQ(r.result.width, 20);
    EXPECT_EQ(r.result.startX, 37.5);  // not a number: the transmitted start stays
    const std::vector<std::string> got = lines(r.out.text());
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[1], "");
    EXPECT_EQ(got[2], "Input wastefield width: 20");
    EXPECT_EQ(got[3], "");
    EXPECT_EQ(got[4], "Farfield dispersion based on wastefield width of      20.00m");
    ASSERT_EQ(r.result.rows.size(), 2u);
    EXPECT_EQ(r.result.rows[0].distance, 100);
}

}  // namespace
}  // namespace difmix
