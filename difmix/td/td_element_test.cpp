// The TD element step by step: mass growth, merging geometry, the entrainment terms and their
// sign tables, shielding, the cross-flow reduction of aspiration, the two mixing modes and the
// ambient interpolation.
#include "difmix/td/td_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "difmix/engine/seawater.h"
#include "difmix/td/td_test_support.h"

namespace difmix {
namespace {

constexpr double kPi = TdCase::kPi;

struct Element {
    TdElement e;
    explicit Element(const TdCase& c, bool nonlinear = false) {
        CaseValues values{};
        for (int v = 0; v < kVariableCount; ++v) values[v] = c.cells.value(static_cast<VarNo>(v));
        e.start(values, readAmbient(c.cells, nonlinear).profile, nonlinear);
    }
    TdElement::StepResult step() {
        ++e.vars().step;
        e.locateDepth();
        e.updateAmbient();
        return e.step();
    }
};

TEST(TdElement, StillWaterDoublesTheMassInAHundredSteps) {
    TdCase c;
    c.linearStratification(24, 0);
    c.port(30, 0.2, 2, 45, 0);
    Element el(c);
    const double m0 = el.e.vars().mass;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(el.step(), TdElement::StepResult::Done);
    ASSERT_LT(el.e.vars().dt, el.e.vars().dtMax);  // the cap never applied
    // 1.0069555^100 is 2 to five digits.
    EXPECT_NEAR(el.e.vars().mass / m0, std::pow(1 + kMassGrowth, 100), 1e-12);
    EXPECT_NEAR(el.e.vars().mass / m0, 2.0, 1e-5);
    // Every step's entrainment in still water is aspiration alone.
    EXPECT_EQ(el.e.lastTerms().forced, 0);
}

TEST(TdElement, AWideSinglePortNeverMerges) {
    TdCase c;
    c.linearStratification(20, 0.02, 0.1);
    c.port(30, 0.2, 3, 0, 0, 1, 1000);
    c.config.farFieldStart = 'M';
    TdHarness h;
    PathRecorder path;
    h.run(c, &path);
    ASSERT_GT(path.points.size(), 100u);
    for (const PathRecorder::Point& p : path.points) {
        ASSERT_LT(p.dia, 1000) << p.step;
        EXPECT_EQ(p.vars.phi, 0) << p.step;
        EXPECT_EQ(p.vars.fp, 1) << p.step;
        EXPECT_EQ(p.vars.fc, 1) << p.step;
        EXPECT_EQ(p.vars.fa, 1) << p.step;
    }
}

TEST(TdElement, MergedElementLosesPerimeterAndAreaAndWidens) {
    // Radius 1 m at a half spacing of 0.5 m: cos(phi) = 0.5, phi = pi / 3, so
    // F_p = 1 - 2/3 = 1/3, F_c = 0.5, F_a = 1/3 + sin(120 deg) / pi = 0.608998. The mass grows
    // by 1.0069555 at the same density and thickness, so the plain radius is sqrt(1.0069555),
    // widened by sqrt(pi / (pi - 2 pi/3 + 2 cos(60) sin(60))) = sqrt(pi / 1.913223): 1.285871.
    TdCase c;
    c.linearStratification(24, 0);
    c.port(30, 2, 1, 0, 24, 4, 1);
    Element el(c);
    ASSERT_EQ(el.step(), TdElement::StepResult::Done);
    const TdVariables& r = el.e.vars();
    EXPECT_NEAR(r.phi, kPi / 3, 1e-12);
    EXPECT_NEAR(r.fp, 1.0 / 3, 1e-12);
    EXPECT_NEAR(r.fc, 0.5, 1e-12);
    EXPECT_NEAR(r.fa, 0.608998, 1e-6);
    EXPECT_NEAR(r.b, 1.285871, 1e-6);
    EXPECT_NEAR(el.e.cell(kDia), 2 * 1.285871, 2e-6);
    EXPECT_TRUE(el.e.events().merging);  // s2 - b went from 1 to -0.5
}

TEST(TdElement, TheLargestTimeStepCapsTheEntrainment) {
    // asp coeff 1e-6 in still water: the rule's time step would be far above
    // dt_max = max(10 b / V0, 20) = 20 s, so the step takes 20 s and entrains only the
    // aspiration of 20 s: rho_a 2 pi h b (a V) dt = 1024 2 pi 0.01 0.1 1e-6 1 20 = 1.286796e-4 kg,
    // less than 0.0069555 of M = pi 0.1^2 0.01 1024 = 0.3216991 kg.
    TdCase c;
    c.linearStratification(24, 0);
    c.port(30, 0.2, 1, 90, 24);
    c.set(kA, 1e-6);
    Element el(c);
    ASSERT_EQ(el.e.vars().dtMax, 20);
    ASSERT_EQ(el.step(), TdElement::StepResult::Done);
    EXPECT_EQ(el.e.vars().dt, 20);
    EXPECT_NEAR(el.e.lastTerms().total, 1.286796e-4, 1e-9);
    EXPECT_NEAR(el.e.vars().mass, 0.3216991 + 1.286796e-4, 1e-7);
}

TEST(TdElement, FirstStepOfAJetInACurrent) {
    TdCase c;
    c.ambient({{0, 0.3, 24}, {60, 0.3, 24}});
    c.port(30, 0.2, 2, 30, 0);
    Element el(c);
    const TdVariables start = el.e.vars();
    ASSERT_EQ(el.step(), TdElement::StepResult::Done);
    const EntrainmentTerms& t = el.e.lastTerms();
    // No curvature yet (cos_t = cos_p) and no growth yet (db = 0).
    EXPECT_EQ(t.e3, 0);
    EXPECT_EQ(t.e2, 0);
    // E1 = |sin 30| 2 F_c rho_a |U_a| dt b h = 0.5 2 1024 0.3 0.01 0.1 0.01 = 3.072e-3.
    EXPECT_NEAR(t.e1, 3.072e-3, 1e-13);  // sin 30 from the 6-byte Reals of u, v, vel
    // The step entrains kMassGrowth of the mass: the time step followed the rule.
    EXPECT_NEAR(t.total, kMassGrowth * start.mass, 1e-12 * start.mass);
}

TEST(TdElement, E2AndE3SignTables) {
    struct Case {
        double db, ua, u;
        double e2;  // the corrected value of an E2 of +1
    };
    const Case e2Cases[] = {
        {0.1, 0.2, 0.0, 1}, {0.1, 0.2, -1, 0},   {0.1, -0.2, 1, 0}, {0.1, 0.0, 0.0, -1},
        {0.0, 0.2, 0.0, 0}, {-0.1, 0.2, -1, -1}, {0.0, -0.2, 1, 0}, {-0.1, -0.2, -1, 1},
    };
    for (const Case& c : e2Cases)
        EXPECT_EQ(correctedE2(1, c.db, c.ua, c.u), c.e2)
            << "db " << c.db << " U_a " << c.ua << " u " << c.u;
    // E3 turns when the element crosses the current against the direction of its rise or fall.
    struct E3Case {
        double v, ua, u, e3;
    };
    const E3Case e3Cases[] = {
        {-1, -0.2, 1, -1}, {0, 0.2, -1, -1}, {1, 0.2, -1, -1},  {-1, 0.2, 1, 1},
        {1, -0.2, 1, 1},   {0, 0.2, 1, 1},   {-1, -0.2, -1, 1}, {1, 0, -1, 1},
    };
    for (const E3Case& c : e3Cases)
        EXPECT_EQ(correctedE3(1, c.v, c.ua, c.u), c.e3)
            << "v " << c.v << " U_a " << c.ua << " u " << c.u;
}

TEST(TdElement, ShieldingByTheEarlierPlumeRemovesTheSideTerms) {
    TdCase c;
    c.ambient({{0, 0.3, 24}, {60, 0.3, 24}});
    c.port(30, 0.2, 2, 30, 0);
    Element el(c);
    // The element sits between two reversal depths where the earlier plume was 5 m wide.
    TdVariables& r = el.e.vars();
    r.z1 = 29;
    r.z2 = 31;
    r.d1 = r.d2 = 5;
    r.db = 0.01;  // some growth, so that E2 is not 0
    ASSERT_EQ(el.step(), TdElement::StepResult::Done);
    const EntrainmentTerms& t = el.e.lastTerms();
    EXPECT_EQ(t.e1, 0);
    EXPECT_EQ(t.e3, 0);
    EXPECT_GT(t.e2, 0);
    EXPECT_EQ(t.forced, t.e2);
}

TEST(TdElement, StrongCrossFlowReducesAspiration) {
    // A slow vertical element in a 1 m/s current: U_n = 1, U_s = 0.1 * 0.1 = 0.01 < U_n, so
    // alpha = atan(sqrt(100 - 1)) = 1.470629 and
    // W = 0.01 - (alpha / pi) 0.01 - (1 / pi)(1 - sin alpha) = 3.7233e-3 (against 0.01 without).
    TdCase c;
    c.ambient({{0, 1, 24}, {60, 1, 24}});
    c.port(30, 0.2, 0.1, 90, 20);
    Element el(c);
    ASSERT_EQ(el.step(), TdElement::StepResult::Done);
    const EntrainmentTerms& t = el.e.lastTerms();
    const double alpha = std::atan(std::sqrt(99.0));
    const double w = 0.01 - alpha / kPi * 0.01 - (1 / kPi) * (1 - std::sin(alpha));
    EXPECT_NEAR(w, 3.7233e-3, 1e-7);
    // E_a = rho_a 2 pi h b |W| F_p dt with b = 0.1, h = 0.01, dt = 0.01.
    const double ea = 1024 * 2 * kPi * 0.01 * 0.1 * w * 1 * 0.01;
    EXPECT_NEAR(t.aspiration, ea, 1e-9 * ea);
}

TEST(TdElement, LinearModeMixesDensityNonlinearModeSaltAndHeat) {
    TdCase c;
    c.linearStratification(22, 0.02, 0.1);
    c.port(30, 0.2, 2, 0, 0);
    c.set(kS, 0);
    c.set(kT, 25);
    for (int row = 1; row <= 10; ++row) {
        c.set(salinityCell(row), 33);
        c.set(tempCell(row), 15 - 0.05 * 20 * (row - 1));
    }
    {
        Element el(c, false);
        for (int i = 0; i < 200; ++i) ASSERT_EQ(el.step(), TdElement::StepResult::Done);
        EXPECT_EQ(el.e.cell(kS), 0);
        EXPECT_EQ(el.e.cell(kT), 25);
    }
    {
        Element el(c, true);
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(el.step(), TdElement::StepResult::Done);
            ASSERT_DOUBLE_EQ(el.e.cell(kDen), sigmaT(el.e.cell(kS), el.e.cell(kT)) + 1000);
        }
        // Fresh effluent in sea water of 33 o/oo: s = 33 (1 - M0 / M).
        EXPECT_NEAR(el.e.cell(kS), 33 * (1 - el.e.vars().mass0 / el.e.vars().mass), 1e-9);
    }
}

TEST(TdElement, CentreLineConcentrationOfSingleAndMergedPlumes) {
    // With no ambient pollutant and no current the peak factors cancel: the ratio of peak to
    // flux-average concentration is sum(f A) / sum(f^2 A) over the ten rings of the profile
    // f(r) = 1 - 2 r^1.5 + r^3, with ring areas pi (r_k^2 - r_(k-1)^2) for a single plume
    // (1.920033) and widths 0.1 pi for a merged one (1.426558), computed apart from the code.
    // At the start the concentration is c0 and the centre line is held to it.
    struct Case {
        const char* name;
        double dia, spacing;
    };
    for (const Case& k : {Case{"single", 0.2, 1000}, Case{"merged", 2, 1.2}}) {
        TdCase c;
        c.linearStratification(24, 0);
        c.port(30, k.dia, 1, 0, 24, 4, k.spacing);
        Element el(c);
        el.e.centreLineConcentration();
        EXPECT_EQ(el.e.cell(kCLco), 100) << k.name;
        for (int i = 0; i < 300; ++i) ASSERT_EQ(el.step(), TdElement::StepResult::Done);
        el.e.centreLineConcentration();
        const double b = el.e.vars().b, half = k.spacing / 2;
        const double w = half < b ? std::sqrt(b * b - half * half) : 0;
        const double ratio = ((b - w) / b) * 1.920033 + (w / b) * 1.426558;
        EXPECT_NEAR(el.e.cell(kCLco), ratio * el.e.cell(kEchi), 1e-5 * el.e.cell(kEchi)) << k.name;
        EXPECT_LT(el.e.cell(kCLco), 100) << k.name;
        if (k.spacing < 2) {
            EXPECT_GT(w / b, 0.5) << k.name;  // mostly the merged profile
        }
    }
}

TEST(TdElement, AmbientInterpolatesAndExtrapolates) {
    AmbientProfile p;
    p.rows = 3;
    p.depth = {0, 10, 30};
    p.current = {0.2, 0.4, 0.0};
    p.density = {20, 22, 26};
    p.conc = {1, 1, 5};
    struct Case {
        double depth, current, density, conc;
    };
    const Case cases[] = {
        {5, 0.3, 1021, 1},    // between rows 1 and 2
        {10, 0.4, 1022, 1},   // on row 2
        {20, 0.2, 1024, 3},   // between rows 2 and 3
        {40, -0.2, 1028, 7},  // below the table: rows 2 and 3 extended
        {-10, 0.0, 1018, 1},  // above the table: rows 1 and 2 extended
    };
    for (const Case& c : cases) {
        const AmbientAt a = ambientAtDepth(p, c.depth, false);
        EXPECT_NEAR(a.current, c.current, 1e-12) << c.depth;
        EXPECT_NEAR(a.density, c.density, 1e-9) << c.depth;
        EXPECT_NEAR(a.conc, c.conc, 1e-12) << c.depth;
    }
}

// A run keeps the ambient rows around the element from one step to the next instead of
// searching the table: at every step the ambient must be what the search from the top gives for
// the depth the step started at, whichever way the element moves through the rows, and in a
// table whose depths are out of order (searched every time).
TEST(TdElement, TheCarriedBracketReadsWhatTheSearchReads) {
    struct Case {
        const char* name;
        bool swapRows;  // rows 4 and 5 exchanged: depths out of order
        bool nonlinear;
    };
    const Case cases[] = {{"rows in order", false, false},
                          {"rows out of order", true, false},
                          {"nonlinear", false, true}};
    for (const Case& k : cases) {
        // A dense jet shot upwards rises through several 4 m rows, turns and falls back.
        TdCase c;
        std::vector<std::array<double, 3>> rows;
        for (int i = 0; i < 10; ++i) rows.push_back({4.0 * i + 20, 0.05 * (i % 3), 20 + 0.5 * i});
        if (k.swapRows) std::swap(rows[3][0], rows[4][0]);
        c.ambient(rows);
        c.port(50, 0.2, 4, 80, 26);
        for (int row = 1; row <= 10; ++row) {
            c.set(salinityCell(row), 30 + 0.3 * row);
            c.set(tempCell(row), 20 - 0.5 * row);
        }
        c.set(kS, 36);
        c.set(kT, 18);
        c.config.farFieldStart = 'M';
        c.config.reversals = 3;
        c.set(kIfrq, 1);
        const AmbientProfile profile = readAmbient(c.cells, k.nonlinear).profile;
        TdElement e;
        CaseValues values{};
        for (int v = 0; v < kVariableCount; ++v) values[v] = c.cells.value(static_cast<VarNo>(v));
        e.start(values, profile, k.nonlinear);
        // The first row from 2 down at or below a depth, as a search from the top finds it.
        auto firstRowBelow = [&](double z) {
            for (int row = 1; row < profile.rows; ++row)
                if (profile.depth[static_cast<std::size_t>(row)] >= z) return row;
            return profile.rows;
        };
        int reversals = 0, rowsUp = 0, rowsDown = 0;
        for (int step = 1; step <= 3000; ++step) {
            const double z = e.cell(kPdep);
            ++e.vars().step;
            const bool inRange = e.followAmbient();
            ASSERT_EQ(inRange, firstRowBelow(z) < profile.rows)
                << k.name << " step " << step << " depth " << z;
            if (!inRange) break;
            const AmbientAt expected = ambientAtDepth(profile, z, k.nonlinear);
            ASSERT_EQ(e.cell(kDena), expected.density) << k.name << " step " << step;
            ASSERT_EQ(e.cell(kUw), expected.current) << k.name << " step " << step;
            ASSERT_EQ(e.vars().ambient.conc, expected.conc) << k.name << " step " << step;
            if (e.step() != TdElement::StepResult::Done) break;
            const int before = firstRowBelow(z), after = firstRowBelow(e.cell(kPdep));
            if (after < before) ++rowsUp;
            if (after > before) ++rowsDown;
            if (e.events().reversal) ++reversals;
            if (e.events().surface || reversals == 3) break;
        }
        // The path crossed rows both ways.
        EXPECT_GE(reversals, 2) << k.name;
        EXPECT_GE(rowsUp, 2) << k.name;
        EXPECT_GE(rowsDown, 1) << k.name;
    }
}

// The step tests for values that are not finite only where they can arise; a run that breaks
// down must stop on the very step where a test of every value of the state would stop it.
// The case drives a finite start into a nonlinear density whose temperature term divides by
// t + 67.26, on the way from 20 degrees to an ambient of -300: the values overflow and turn
// infinite and NaN over a few steps.
TEST(TdElement, TheStepStopsWhereATestOfEveryValueWould) {
    struct Case {
        const char* name;
        void (*make)(TdCase&);
        bool nonlinear;
    };
    const Case cases[] = {
        {"nonlinear density at t = -67.26",
         [](TdCase& c) {
             c.ambient({{0, 0.1, 24}, {60, 0.1, 24}});
             c.port(30, 0.2, 2, 45, 0);
             for (int row = 1; row <= 2; ++row) {
                 c.set(salinityCell(row), 35);
                 c.set(tempCell(row), -300);
             }
             c.set(kS, 35);
             c.set(kT, 20);
         },
         true},
    };
    for (const Case& k : cases) {
        TdCase c;
        k.make(c);
        Element el(c, k.nonlinear);
        ASSERT_TRUE(el.e.finiteState()) << k.name;
        TdElement::StepResult result = TdElement::StepResult::Done;
        int step = 0;
        while (result == TdElement::StepResult::Done && step < 20000) {
            result = el.step();
            ++step;
            if (result == TdElement::StepResult::Done) {
                ASSERT_TRUE(el.e.finiteState()) << k.name << " step " << step;
            }
        }
        EXPECT_EQ(result, TdElement::StepResult::NotANumber) << k.name << " step " << step;
        EXPECT_FALSE(el.e.finiteState()) << k.name;
    }
}

// A value a step makes that is not finite ends the step with NotANumber; one that makes the
// entrainment undefined ends it with NoEntrainment before anything moves.
TEST(TdElement, AStepThatMakesNoNumberSaysSo) {
    struct Case {
        const char* name;
        void (*spoil)(TdVariables&);
        TdElement::StepResult result;
    };
    const Case cases[] = {
        {"infinite pollutant mass", [](TdVariables& r) { r.pollutant = INFINITY; },
         TdElement::StepResult::NotANumber},
        {"decay not a number", [](TdVariables& r) { r.decay = NAN; },
         TdElement::StepResult::NotANumber},
        {"thickness not a number", [](TdVariables& r) { r.h = NAN; },
         TdElement::StepResult::NoEntrainment},
    };
    for (const Case& k : cases) {
        TdCase c;
        c.linearStratification(22, 0.05, 0.1);
        c.port(30, 0.2, 2, 45, 0);
        Element el(c);
        ASSERT_EQ(el.step(), TdElement::StepResult::Done) << k.name;
        k.spoil(el.e.vars());
        EXPECT_EQ(el.step(), k.result) << k.name;
    }
}

}  // namespace
}  // namespace difmix
