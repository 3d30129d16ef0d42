// Single alternatives against values worked out by hand, their checks (kind, bound, order), and
// results that must never become cell values (division by zero, overflow, NaN).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "difmix/engine/alternatives_common.h"
#include "difmix/engine/alternatives_test_support.h"

namespace difmix {
namespace {

using test::emptyValues;
using test::Rows;
using test::runAlternative;
using test::Values;

using Assign = std::initializer_list<std::pair<CellNo, double>>;

Values with(Assign cells) {
    Values v = emptyValues();
    for (auto [c, x] : cells) v[c] = roundToReal48(x);  // cells hold Reals
    return v;
}

std::string name(CellNo c, int number) {
    return std::string(kCatalogue[c].shortName) + " alternative " + std::to_string(number);
}

TEST(AlternativeConstants, AreTheRealsOfTheirDecimals) {
    struct Case {
        double constant;
        double decimal;
    };
    const Case cases[] = {
        {alt::g, 9.807},
        {alt::kPi, 3.14159265},
        {alt::kPiOver4, 0.7853982},
        {alt::kFourOverPi, 1.2732395},
        {alt::kOneThird, 1.0 / 3.0},
        {alt::kTwoThirds, 2.0 / 3.0},
        {alt::kFourThirds, 4.0 / 3.0},
        {alt::kCubeRootShort, 0.333333},
        {alt::kOneFifth, 0.2},
        {alt::kSharpEdge, 0.61},
        {alt::kRadiansPerDegree, 0.01745329},
        {alt::kDegreesPerRadian, 57.29578},
    };
    for (const Case& c : cases) EXPECT_EQ(c.constant, roundToReal48(c.decimal)) << c.decimal;
}

// Values worked out by hand (or by calculator) from the physics, next to each case.
TEST(AlternativeValues, HandComputedCases) {
    struct Case {
        CellNo target;
        int number;
        Assign cells;
        double expected;
        double tolerance;
        Rows rows = {};
    };
    const Case cases[] = {
        // 0.7853982 * 0.1 * 0.1 * 2
        {kQ, 2, {{kDia, 0.1}, {kVel, 2}}, 0.015707964, 1e-9},
        // 1 / 0.25
        {kNp, 12, {{kQt, 1}, {kQ, 0.25}}, 4, 1e-12},
        {kQt, 12, {{kNp, 20}, {kQ, 0.05}}, 1, 1e-12},
        // atan(v/u) in degrees, moved into the quadrant of (u, v)
        {kVang, 0, {{kU, 1}, {kV, 1}}, 45, 1e-6},
        {kVang, 0, {{kU, 1}, {kV, -1}}, -45, 1e-6},
        {kVang, 0, {{kU, -1}, {kV, 1}}, 135, 1e-6},
        {kVang, 0, {{kU, -1}, {kV, -1}}, -135, 1e-6},
        // 1 / sqrt(25/1000 * 9.807 * 0.2) = 1 / sqrt(0.049035)
        {kFr, 0, {{kDia, 0.2}, {kVel, 1}, {kDen, 0}, {kDena, 25}}, 4.5159, 1e-4},
        // (25 - 30)/1030 * 9.807 * 0.2 = -0.0095214: a sinking jet, negative Froude number
        {kFr, 0, {{kDia, 0.2}, {kVel, 1}, {kDen, 30}, {kDena, 25}}, -10.248, 1e-3},
        // density rows 2 (10 m, 22) and 3 (20 m, 24): 23 lies half way, at 15 m
        {kPdep,
         1,
         {{depthCell(2), 10},
          {depthCell(3), 20},
          {densityCell(2), 22},
          {densityCell(3), 24},
          {kDena, 23}},
         15,
         1e-9},
        // exp(0.333333 ln 1e6) = 99.99954, not the 100 of a true cube root
        {kUw, 12, {{kBflu, 1000}, {kFTov, 1000}}, 99.99954, 1e-5},
        // |bflu FTov|: a negative product still gives a positive current
        {kUw, 12, {{kBflu, -1000}, {kFTov, 1000}}, 99.99954, 1e-5},
        // lighter water at the port than at the surface: -sqrt(1 * 9.807 / 10 / 1024)
        {kN, 0, {{kPdep, 10}, {alt::kDa1, 25}, {kDena, 24}}, -0.030947, 1e-6},
        // (25 - 0) / 1000 * 9.807
        {kGp, 2, {{kDen, 0}, {kDena, 25}}, 0.245175, 1e-9},
        // 10 sin 30
        {kEspc, 0, {{kSpc, 10}, {kHang, 30}}, 5, 1e-7},
        // atan(1 / sqrt(3)) * 57.29578
        {kHang, 12, {{kSpc, 2}, {kEspc, 1}}, 30, 1e-6},
        {kConc, 12, {{kRdia, 0.2}, {kDia, 0.156}}, 0.6084, 1e-9},
        // sea water at 0 and 35 o/oo: salinity first, then temperature
        {kDen, 12, {{kS, 35}, {kT, 0}}, 28.130, 5e-4},
        {kT, 12, {{kS, 35}, {kDen, 26.974}}, 10.0, 5e-3},
        // bracket rows 2 (10 m, 0.5 m/s) and 3 (20 m, 0.2 m/s): a third of the way at 0.4
        {kUw,
         0,
         {{kPdep, 40.0 / 3.0},
          {depthCell(2), 10},
          {depthCell(3), 20},
          {currentCell(2), 0.5},
          {currentCell(3), 0.2}},
         0.4,
         1e-9},
        // the lower bracket row's current that puts 0.4 at 13.333 m
        {currentCell(3),
         12,
         {{kPdep, 40.0 / 3.0},
          {kUw, 0.4},
          {depthCell(2), 10},
          {depthCell(3), 20},
          {currentCell(2), 0.5}},
         0.2,
         1e-9},
    };
    for (const Case& c : cases) {
        const InputRef role = c.target == currentCell(3) ? kCurrentBelow : kAnyTarget;
        auto run = runAlternative(with(c.cells), c.target, c.number, role, c.rows);
        ASSERT_TRUE(run.value.has_value()) << name(c.target, c.number);
        EXPECT_NEAR(*run.value, c.expected, c.tolerance) << name(c.target, c.number);
        EXPECT_FALSE(run.context.pending) << name(c.target, c.number);
    }
}

// A failed check ends the alternative without a value and leaves the target pending; checks
// run in their order, so a later check (which may divide by what the earlier one tested) is
// not evaluated.
TEST(AlternativeChecks, FailingChecksHaveTheirKindBoundAndOrder) {
    struct Case {
        CellNo target;
        int number;
        InputRef role;
        Assign overrides;  // on top of the consistent case (port at 30 m, rows 2 and 3)
        int checksRun;     // the last of them failed
        Fails kind;
        double bound;
    };
    const Case cases[] = {
        {kNp, 12, kAnyTarget, {{kQ, 0}}, 1, Fails::AtMost, 0},
        {kQ, 0, kAnyTarget, {{kNp, 0.5}}, 1, Fails::Below, 1},
        {kRdia, 12, kAnyTarget, {{kConc, 0.6}}, 1, Fails::Below, alt::kSharpEdge},
        {kDia, 0, kAnyTarget, {{kConc, 0.6}}, 1, Fails::Below, alt::kSharpEdge},
        {kDia, 3, kAnyTarget, {{kQ, -0.01}}, 2, Fails::Below, 0},
        {kDia, 9, kAnyTarget, {{kN, -0.01}}, 2, Fails::Below, 0},
        {kPdep, 12, kAnyTarget, {{kN, 0}}, 1, Fails::Equal, 0},
        {kPdep, 12, kAnyTarget, {{kDena, -1000}}, 2, Fails::AtMost, 0},
        {kDena, 0, kAnyTarget, {{kSP, 0}}, 1, Fails::Equal, 0},
        {kFr, 0, kAnyTarget, {{kDen, -1000}}, 1, Fails::Equal, 0},
        {kFr, 0, kAnyTarget, {{kDena, 2}, {kDen, 2}}, 2, Fails::Equal, 0},
        {kN, 0, kAnyTarget, {{kPdep, 0}}, 1, Fails::AtMost, 0},
        {kN, 2, kAnyTarget, {{kGp, -0.1}}, 1, Fails::Below, 0},
        {kU, 12, kAnyTarget, {{kV, 5}}, 1, Fails::Below, 0},
        {kV, 2, kAnyTarget, {{kFr, 0.1}}, 1, Fails::Below, 0},
        {kHang, 12, kAnyTarget, {{kEspc, 5}}, 1, Fails::AtMost, 0},
        {kLb, 0, kAnyTarget, {{kLm, 0}}, 1, Fails::Equal, 0},
        {kLmx, 12, kAnyTarget, {{kLb, -1}}, 1, Fails::Below, 0},
        {kLbs, 12, kAnyTarget, {{kLm, -1}}, 2, Fails::Below, 0},
        {kLms, 0, kAnyTarget, {{kN, 0}}, 1, Fails::Equal, 0},
        {depthCell(2), 0, kDepthAbove, {{kDena, 40}}, 1, Fails::AtMost, 0},
        {depthCell(3), 3, kDepthBelow, {{kUw, 0.25}}, 1, Fails::Equal, 0},
        {currentCell(2), 12, kCurrentAbove, {{kPdep, 40}}, 1, Fails::AtLeast, 0},
        {currentCell(3), 12, kCurrentBelow, {{kPdep, 10}}, 1, Fails::AtMost, 0},
        {densityCell(3), 12, kDensityBelow, {{kPdep, 10}}, 1, Fails::AtMost, 0},
    };
    for (const Case& c : cases) {
        Values v = test::consistentCase(30, {2, 3});
        for (auto [cell, x] : c.overrides) v[cell] = x;
        auto run = runAlternative(v, c.target, c.number, c.role);
        const std::string where = name(c.target, c.number);
        EXPECT_FALSE(run.value.has_value()) << where;
        EXPECT_TRUE(run.context.pending) << where;
        ASSERT_EQ(run.context.checks.size(), static_cast<size_t>(c.checksRun)) << where;
        const auto& last = run.context.checks.back();
        EXPECT_FALSE(last.passed) << where;
        EXPECT_EQ(last.kind, c.kind) << where;
        EXPECT_EQ(last.bound, c.bound) << where;
    }
}

TEST(AlternativeChecks, TypedSharpEdgeCoefficientPassesItsBound) {
    // 0.61 typed is stored as a Real just below the decimal; the bound is the same Real.
    const Values v = with({{kDia, 0.1}, {kConc, 0.61}, {kRdia, 0.128}});
    auto rdia = runAlternative(v, kRdia, 12);
    ASSERT_TRUE(rdia.value.has_value());
    EXPECT_NEAR(*rdia.value, 0.1 / std::sqrt(0.61), 1e-9);
    EXPECT_TRUE(runAlternative(v, kDia, 0).value.has_value());
}

TEST(AlternativeChecks, VerticalJetStillGetsItsAngle) {
    // u = 0: the division check fails (note, pending) but the angle is still +-90 degrees.
    struct Case {
        double v;
        double angle;
    };
    for (const Case c : {Case{2, 90}, Case{0, -90}, Case{-2, -90}}) {
        auto run = runAlternative(with({{kU, 0}, {kV, c.v}}), kVang, 0);
        ASSERT_TRUE(run.value.has_value()) << c.v;
        EXPECT_EQ(*run.value, c.angle) << c.v;
        EXPECT_TRUE(run.context.pending) << c.v;
        ASSERT_EQ(run.context.checks.size(), 1u);
        EXPECT_EQ(run.context.checks[0].kind, Fails::Equal);
    }
}

// Arithmetic that no check guards: the result is no value, not an infinity or NaN in a cell,
// and the target is not marked (nothing failed that the user was told about).
TEST(AlternativeResults, NonFiniteResultsAreNoValue) {
    struct Case {
        const char* what;
        CellNo target;
        int number;
        Assign cells;
        bool powerMessage;
    };
    const Case cases[] = {
        {"gp from Fr = 0 divides by zero", kGp, 0, {{kQ, 0.05}, {kVel, 2}, {kFr, 0}}, false},
        {"gp from q = 0 divides by zero", kGp, 0, {{kQ, 0}, {kVel, 2}, {kFr, 3}}, false},
        {"lb from a tiny ltt beyond the largest Real", kLb, 12, {{kLtt, 1e-30}, {kLmx, 1}}, false},
        {"Fr from a negative q takes a negative square root",
         kFr,
         1,
         {{kQ, -0.05}, {kVel, 2}, {kGp, 0.2}},
         false},
        {"q beyond the largest Real", kQ, 2, {{kDia, 1e30}, {kVel, 1e30}}, false},
        {"vel from a negative q: the power of a negative number",
         kVel,
         5,
         {{kQ, -0.05}, {kFr, 3}, {kGp, 0.2}},
         true},
        {"ltt overflowing the power", kLtt, 12, {{kLmx, 1e30}, {kLb, 1e-30}}, true},
    };
    for (const Case& c : cases) {
        auto run = runAlternative(with(c.cells), c.target, c.number);
        EXPECT_FALSE(run.value.has_value()) << c.what << ": " << run.value.value_or(0);
        EXPECT_FALSE(run.context.pending) << c.what;
        EXPECT_EQ(!run.context.recorder.cursorText.empty(), c.powerMessage) << c.what;
    }
}

// Powers written with a caret go through the guarded power, whatever the exponent, and report
// an exponent beyond its limit (|y ln x| > 40) at the cursor; squares, cubes and fourth powers
// are plain products and give their value silently. Each case sits just past that limit, where
// a plain product (or a library power) would still give a finite value.
TEST(AlternativeResults, GuardedPowersAndPlainProducts) {
    struct Case {
        const char* what;
        CellNo target;
        int number;
        Assign cells;
        double expected;  // 0: the guarded power reports and there is no value
    };
    const Case cases[] = {
        // 5 ln 3000 = 40.03
        {"abs(vel)^5", kQ, 1, {{kVel, 3000}, {kFr, 1}, {kGp, 1}}, 0},
        // 4 ln 3e4 = 41.2
        {"abs(Fr)^4", kVel, 5, {{kQ, 1}, {kFr, 3e4}, {kGp, 1}}, 0},
        // 1.5 ln 1e12 = 41.4
        {"abs(ltt)^1.5", kFr, 3, {{kDia, 1}, {kAk, 1}, {kLtt, 1e12}}, 0},
        // 0.333333 ln 1e53 = 40.7
        {"abs(bflu FTov)^0.333333", kUw, 12, {{kBflu, 1e53}, {kFTov, 1}}, 0},
        // 0.75 ln 1e-24 = -41.4: a very small power is reported too
        {"abs(N)^0.75", kLbs, 0, {{kDia, 1}, {kVel, 1}, {kN, 1e-24}, {kGp, 1}}, 0},
        // lmx^4 / ltt^3 = (3e4)^4
        {"lmx^4", kLb, 12, {{kLtt, 1}, {kLmx, 3e4}}, 8.1e17},
        // lms^3 / lbs^2 = (1e6)^3
        {"lms^3", kLm, 12, {{kLms, 1e6}, {kLbs, 1}}, 1e18},
        // N^3 lbs^4 / vel / (pi/4) / dia^2 = 8.1e17 / 0.7853982
        {"lbs^4", kGp, 3, {{kDia, 1}, {kVel, 1}, {kN, 1}, {kLbs, 3e4}}, 1.0313239e18},
        // N^3 lbs^4 / gp / (pi/4) / dia^2 = 1e18 / 0.7853982
        {"N^3", kVel, 8, {{kDia, 1}, {kN, 1e6}, {kGp, 1}, {kLbs, 1}}, 1.2732395e18},
        // pi/4 dia^2 vel = 0.7853982e-20
        {"dia^2", kQ, 2, {{kDia, 1e-10}, {kVel, 1}}, 0.7853982e-20},
    };
    for (const Case& c : cases) {
        auto run = runAlternative(with(c.cells), c.target, c.number);
        const auto& written = run.context.recorder.cursorText;
        if (c.expected == 0) {
            EXPECT_FALSE(run.value.has_value()) << c.what;
            ASSERT_FALSE(written.empty()) << c.what;
            EXPECT_EQ(written.front(), kOverflowMessage) << c.what;
        } else {
            ASSERT_TRUE(run.value.has_value()) << c.what;
            EXPECT_NEAR(*run.value, c.expected, 1e-7 * c.expected) << c.what;
            EXPECT_TRUE(written.empty()) << c.what;
        }
    }
}

}  // namespace
}  // namespace difmix
