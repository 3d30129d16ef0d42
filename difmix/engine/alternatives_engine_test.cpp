// The catalogue run by the real engine: cells typed on a fresh case (with its defaults: np 1,
// vang 0, conc 1, s 0, hang 90, d1 0, ...), derive all, then the derived values, the pending
// cells and the notes the user sees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "difmix/engine/catalogue.h"
#include "difmix/engine/engine.h"
#include "difmix/engine/engine_test_support.h"

namespace difmix {
namespace {

using ::testing::Contains;

struct Typed {
    std::initializer_list<std::pair<CellNo, double>> cells;
    std::initializer_list<CellNo> erased = {};  // defaults the case must not have
};

class CatalogueEngineTest : public ::testing::Test, public EngineFixture {
  protected:
    CatalogueEngineTest() : EngineFixture(alternativesOf) {}

    void derive(const Typed& t) {
        for (CellNo c : t.erased) erase(c);
        for (auto [c, v] : t.cells) type(c, v);
        engine.deriveAll();
    }
};

TEST(CatalogueThroughEngine, DerivedValues) {
    struct Case {
        const char* what;
        Typed typed;
        CellNo cell;
        double expected;  // worked out by hand, next to the case
        double tolerance;
    };
    const Case cases[] = {
        {"np = qt / q = 1 / 0.25", {{{kQt, 1}, {kQ, 0.25}}, {kNp}}, kNp, 4, 0},
        {"q = 0.7853982 * 0.1^2 * 2", {{{kDia, 0.1}, {kVel, 2}}}, kQ, 0.015707964, 1e-9},
        {"vang of (u, v) = (-1, 1)", {{{kU, -1}, {kV, 1}}, {kVang}}, kVang, 135, 1e-6},
        {"vang of (u, v) = (-1, -1)", {{{kU, -1}, {kV, -1}}, {kVang}}, kVang, -135, 1e-6},
        {"vertical jet, u = 0, v = 2", {{{kU, 0}, {kV, 2}}, {kVang}}, kVang, 90, 0},
        {"Fr = 1 / sqrt(25/1000 * 9.807 * 0.2)",
         {{{kDia, 0.2}, {kVel, 1}, {kDen, 0}, {kDena, 25}}},
         kFr,
         4.5159,
         1e-4},
        {"sinking jet, den 30 > dena 25",
         {{{kDia, 0.2}, {kVel, 1}, {kDen, 30}, {kDena, 25}}},
         kFr,
         -10.248,
         1e-3},
        // The density search brackets rows 2 (10 m, 22) and 3 (20 m, 24); 23 is half way.
        {"pdep from the density rows",
         {{{depthCell(2), 10},
           {depthCell(3), 20},
           {densityCell(1), 20},
           {densityCell(2), 22},
           {densityCell(3), 24},
           {kDena, 23}}},
         kPdep,
         15,
         1e-9},
        // d3 empty: no depth pair, the density rows 2 and 3 bracket dena, and d3 is the lower
        // bracket row: (10 (23 - 24) + 15 (24 - 22)) / (23 - 22) = 20.
        {"lower bracket depth",
         {{{kPdep, 15},
           {depthCell(2), 10},
           {densityCell(1), 20},
           {densityCell(2), 22},
           {densityCell(3), 24},
           {kDena, 23}}},
         depthCell(3),
         20,
         1e-9},
        // 0.4 at 15 m between 0.5 at 10 m and ua3 at 20 m: ua3 = 0.3.
        {"lower bracket current",
         {{{kPdep, 15}, {depthCell(2), 10}, {depthCell(3), 20}, {currentCell(2), 0.5}, {kUw, 0.4}}},
         currentCell(3),
         0.3,
         1e-9},
        // -sqrt(|24 - 25| 9.807 / 10 / 1024): lighter water at the port than at the surface.
        {"negative N", {{{kPdep, 10}, {densityCell(1), 25}, {kDena, 24}}}, kN, -0.030947, 1e-6},
        // |bflu FTov|^0.333333 = (1e6)^0.333333 = 99.99954.
        {"uw from a negative flux", {{{kBflu, -1000}, {kFTov, 1000}}}, kUw, 99.99954, 1e-5},
        {"vel = ak uw when nothing else is known", {{{kUw, 0.2}, {kAk, 5}}}, kVel, 1, 1e-12},
        // q / (pi/4 dia^2) comes first: 0.1 * 1.2732395 / 0.04.
        {"vel from q and dia before ak uw",
         {{{kQ, 0.1}, {kDia, 0.2}, {kUw, 0.2}, {kAk, 5}}},
         kVel,
         3.1830988,
         1e-6},
        // Pass 1: dia pending (u, v, Fr, gp known), vel = |(1, 0)| = 1. Pass 2: q from vel, Fr,
        // gp = pi/4 1 / 2^4 / 0.25^2 = 0.7853982, then dia = sqrt(q 4/pi / vel) = 1.
        {"dia pending, then derived", {{{kU, 1}, {kV, 0}, {kFr, 2}, {kGp, 0.25}}}, kDia, 1, 1e-6},
    };
    for (const Case& c : cases) {
        EngineFixture f(alternativesOf);
        for (CellNo e : c.typed.erased) f.erase(e);
        for (auto [cell, v] : c.typed.cells) f.type(cell, v);
        f.engine.deriveAll();
        EXPECT_EQ(f.state(c.cell), CellState::Dependent) << c.what;
        EXPECT_NEAR(f.value(c.cell), c.expected, c.tolerance) << c.what;
    }
}

TEST(CatalogueThroughEngine, FailedChecksShowTheirNoteAndLeaveTheTargetPending) {
    struct Case {
        Typed typed;
        CellNo pending;
        const char* note;
    };
    const Case cases[] = {
        {{{{kQt, 1}, {kNp, 0.5}}}, kQ, " Note: negative square root?  Eqn  1 of port flow"},
        {{{{kQt, 1}, {kQ, 0}}, {kNp}}, kNp, " Note: unphysical quantity?  Eqn 13 of   # ports"},
        {{{{kDia, 0.1}, {kConc, 0.6}}}, kRdia, " Note: negative square root?  Eqn 13 of  port dia"},
        {{{{kLm, 0}, {kLmx, 1}}}, kLb, " Note: division by 0?  Eqn  1 of plu-cross"},
    };
    for (const Case& c : cases) {
        EngineFixture f(alternativesOf);
        for (CellNo e : c.typed.erased) f.erase(e);
        for (auto [cell, v] : c.typed.cells) f.type(cell, v);
        f.engine.deriveAll();
        EXPECT_EQ(f.state(c.pending), CellState::Pending) << c.note;
        EXPECT_THAT(f.dialogue.notes, Contains(std::string(c.note)));
    }
}

TEST_F(CatalogueEngineTest, VerticalJetShowsItsNoteAndStillGetsItsAngle) {
    derive({{{kU, 0}, {kV, 2}}, {kVang}});
    EXPECT_THAT(dialogue.notes,
                Contains(std::string(" Note: division by 0?  Eqn  1 of ver angle")));
    EXPECT_EQ(state(kVang), CellState::Dependent);
    EXPECT_EQ(value(kVang), 90.0);
}

TEST_F(CatalogueEngineTest, LaterAlternativeRescuesAFailedCheck) {
    // lb from lm = 0 fails its division check; with ltt known, alternative 12 gives
    // lmx^4 / ltt^3 = 16 / 8 = 2.
    derive({{{kLm, 0}, {kLmx, 2}, {kLtt, 2}}});
    EXPECT_THAT(dialogue.notes,
                Contains(std::string(" Note: division by 0?  Eqn  1 of plu-cross")));
    EXPECT_EQ(state(kLb), CellState::Dependent);
    EXPECT_DOUBLE_EQ(value(kLb), 2.0);
}

TEST_F(CatalogueEngineTest, TableRowsOutsideTheBracketStayEmpty) {
    derive({{{kPdep, 15},
             {depthCell(2), 10},
             {depthCell(3), 20},
             {depthCell(4), 30},
             {currentCell(2), 0.5},
             {kUw, 0.4}}});
    EXPECT_EQ(state(currentCell(3)), CellState::Dependent);
    for (CellNo c : {depthCell(5), currentCell(1), currentCell(4), densityCell(5)})
        EXPECT_EQ(state(c), CellState::Empty) << kCatalogue[c].shortName;
}

TEST(CatalogueThroughEngine, ConsistencyCheckOfTypedFlows) {
    // qt, np and q all typed: qt against np q, np against qt / q, q against qt / np. Within
    // 0.1 % nothing is reported; the defaults of a fresh case have nothing to compare.
    struct Case {
        double qt;
        int messages;
    };
    for (const Case c : {Case{1.1, 3}, Case{1.0009, 0}}) {
        EngineFixture f(alternativesOf);
        f.type(kQt, c.qt);
        f.type(kNp, 4);
        f.type(kQ, 0.25);
        f.engine.checkConsistency();
        ASSERT_EQ(static_cast<int>(f.dialogue.questions.size()), c.messages) << c.qt;
        if (c.messages == 0) continue;
        EXPECT_EQ(f.dialogue.questions[0],
                  "Inconsistency at  tot flow: " + formatNumber(1.1, 12, 4) + " vs. " +
                      formatNumber(1.0, 12, 4) + " ~<key~>");
        EXPECT_EQ(f.dialogue.questions[1], "Inconsistency at   # ports: " + formatNumber(4, 12, 4) +
                                               " vs. " + formatNumber(4.4, 12, 4) + " ~<key~>");
        EXPECT_EQ(f.dialogue.questions[2],
                  "Inconsistency at port flow: " + formatNumber(0.25, 12, 4) + " vs. " +
                      formatNumber(0.275, 12, 4) + " ~<key~>");
    }
}

TEST(CatalogueThroughEngine, HorizontalVelocityFromTheSquareRootKeepsOrAsksItsSign) {
    // vang unknown, so u comes from alternative 12, sqrt(vel^2 - v^2) with v = 0.
    struct Case {
        double previous;
        double vel;
        const char* key;
        double expected;
        bool asked;
    };
    const Case cases[] = {
        {-2.0, 2.0, "", -2.0, false},  // same magnitude: the previous sign stays
        {-2.0, 3.0, "C", -3.0, true},
        {-2.0, 3.0, "x", 3.0, true},
    };
    for (const Case& c : cases) {
        EngineFixture f(alternativesOf);
        f.erase(kVang);
        f.engine.previous()[kU] = c.previous;
        f.dialogue.pressKeys(c.key);
        f.type(kVel, c.vel);
        f.type(kV, 0);
        f.engine.deriveAll();
        EXPECT_EQ(f.value(kU), c.expected) << c.vel << " " << c.key;
        EXPECT_EQ(f.engine.previous()[kU], c.expected);
        ASSERT_EQ(f.dialogue.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(f.dialogue.questions[0], "At horiz vel ~Change sign or ~<key~> to accept " +
                                                   formatNumber(3.0, 10, 4) + "m/s");
        }
    }
}

TEST_F(CatalogueEngineTest, ChosenEffluentTemperatureRootIsKept) {
    // Fresh water of sigma-t -0.01 is that dense at 1.5345 and at 6.4697 degrees: asked once,
    // the choice is the previous value, and deriving again takes it without asking.
    dialogue.pressKeys("A");
    derive({{{kS, 0}, {kDen, -0.01}}});
    EXPECT_NEAR(value(kT), 1.5345, 1e-4);
    ASSERT_EQ(dialogue.questions.size(), 1u);
    engine.clearDependents();
    engine.deriveAll();
    EXPECT_NEAR(value(kT), 1.5345, 1e-4);
    EXPECT_EQ(dialogue.questions.size(), 1u);
}

TEST_F(CatalogueEngineTest, NonFiniteResultsNeverReachACell) {
    // gp from q, vel and Fr = 0 divides by zero, and no check guards it: gp stays empty.
    derive({{{kQ, 0.05}, {kVel, 2}, {kFr, 0}}});
    EXPECT_NE(state(kGp), CellState::Dependent);
    for (int c = kFirstCell; c <= kLastCell; ++c)
        EXPECT_TRUE(std::isfinite(value(static_cast<CellNo>(c)))) << c;
}

}  // namespace
}  // namespace difmix
