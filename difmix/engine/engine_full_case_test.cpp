// A whole case typed as an engineer would, derived through the real catalogue: a 20-port
// diffuser at 30 m in a three-row stratified ambient. The expected values are a hand
// calculation from the physics (fluxes per port), not from the catalogue's formulas.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "difmix/engine/engine.h"
#include "difmix/engine/engine_test_support.h"
#include "difmix/engine/seawater.h"

namespace difmix {
namespace {

class FullCaseTest : public ::testing::Test, public EngineFixture {
  protected:
    FullCaseTest() : EngineFixture(alternativesOf) {}

    void edit(CellNo c, double v) {
        const bool hadText = !cells.text(c).empty();
        cells.setText(c, formatNumber(v, 10, 6));
        cells.setValue(c, v);
        engine.afterEdit(c, true, hadText, 13);
    }
    void typeCase() {
        // Defaults stay: vang 0, conc 1.0, s 0 (fresh effluent), hang 90, d1 0.
        edit(kQt, 0.5);
        edit(kNp, 20);
        edit(kSpc, 5);
        edit(kPdep, 30);
        edit(kRdia, 0.1);
        edit(kT, 20);
        const double depth[] = {0, 20, 40}, current[] = {0.2, 0.15, 0.1};
        const double salinity[] = {33, 34, 34.5}, temp[] = {15, 12, 10};
        for (int row = 1; row <= 3; ++row) {
            if (row > 1) edit(depthCell(row), depth[row - 1]);
            edit(currentCell(row), current[row - 1]);
            edit(salinityCell(row), salinity[row - 1]);
            edit(tempCell(row), temp[row - 1]);
        }
    }
};

TEST_F(FullCaseTest, DerivesTheDiffuserFromItsTypedCells) {
    typeCase();
    // Hand calculation (g = 9.807):
    //  q = 0.5 / 20 = 0.025; dia = rdia = 0.1 (conc 1); A = pi/4 0.1^2 = 7.853982e-3;
    //  vel = q / A = 3.183099, all horizontal (vang 0): u = vel, v = 0.
    //  den = sigma-t(0, 20) = -1.732839; table densities sigma-t(33, 15) = 24.455181,
    //  sigma-t(34, 12) = 25.835583, sigma-t(34.5, 10) = 26.584501.
    //  The port at 30 m sits halfway between the rows at 20 and 40 m:
    //  dena = (25.835583 + 26.584501) / 2 = 26.210042, uw = (0.15 + 0.10) / 2 = 0.125.
    //  gp = g (dena - den) / (1000 + den) = 0.2745115; Fr = vel / sqrt(gp dia) = 19.21188.
    //  espc = spc (hang 90) = 5; bflu = gp q / espc = 1.372558e-3; FTov = uw^3 / bflu = 1.422982.
    //  ak = vel / uw = 25.46479; N = sqrt(g (dena - da1) / (pdep (1000 + dena))) = 0.02364344;
    //  SP = (dena - da1) dia / ((dena - den) pdep) = 2.093391e-4.
    //  Per-port fluxes M = vel q = 0.07957747, B = gp q = 6.862788e-3:
    //  lm = M^(3/4) / B^(1/2) = 1.808599, lmx = M^(1/2) / uw = 2.256758, lb = B / uw^3 = 3.513747,
    //  ltt = (lmx^4 / lb)^(1/3) = 1.947107, lms = (M / N^2)^(1/4) = 3.454158,
    //  lbs = (B / N^3)^(1/4) = 4.773557.
    struct Expect {
        CellNo cell;
        double value;
    };
    const Expect expected[] = {
        {kQ, 0.025},
        {kDia, 0.1},
        {kVel, 3.183099},
        {kU, 3.183099},
        {kV, 0.0},
        {kDen, -1.732839},
        {densityCell(1), 24.455181},
        {densityCell(2), 25.835583},
        {densityCell(3), 26.584501},
        {kDena, 26.210042},
        {kUw, 0.125},
        {kGp, 0.2745115},
        {kFr, 19.21188},
        {kEspc, 5.0},
        {kBflu, 1.372558e-3},
        {kFTov, 1.422982},
        {kAk, 25.46479},
        {kN, 0.02364344},
        {kSP, 2.093391e-4},
        {kLm, 1.808599},
        {kLmx, 2.256758},
        {kLb, 3.513747},
        {kLtt, 1.947107},
        {kLms, 3.454158},
        {kLbs, 4.773557},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(state(e.cell), CellState::Dependent) << cells.descriptor(e.cell).label;
        EXPECT_NEAR(value(e.cell), e.value, 2e-6 * std::max(1.0, std::fabs(e.value)))
            << cells.descriptor(e.cell).label;
    }
    // Cells outside the bracket rows and without inputs stay empty; nothing asked the user.
    EXPECT_EQ(state(depthCell(4)), CellState::Empty);
    EXPECT_EQ(state(salinityCell(4)), CellState::Empty);
    EXPECT_THAT(dialogue.questions, ::testing::IsEmpty());
    EXPECT_THAT(dialogue.notes, ::testing::IsEmpty());
    EXPECT_EQ(engine.bracket().depthAbove, depthCell(2));
    EXPECT_EQ(engine.bracket().depthBelow, depthCell(3));
}

TEST_F(FullCaseTest, UniformAmbientLeavesStratificationScalesPending) {
    // The port density interpolated between two equal table densities is stored as exactly
    // that density, so N = 0 and the stratification length scales cannot be formed.
    typeCase();
    for (int row = 1; row <= 3; ++row) {
        edit(salinityCell(row), 34);
        edit(tempCell(row), 12);
    }
    EXPECT_EQ(value(kDena), value(densityCell(1)));
    EXPECT_EQ(value(kN), 0.0);
    EXPECT_EQ(state(kLms), CellState::Pending);
    EXPECT_EQ(state(kLbs), CellState::Pending);
    EXPECT_THAT(dialogue.notes, ::testing::Contains(" Note: division by 0?  Eqn  1 of jet-strat"));
}

TEST_F(FullCaseTest, ConsistencyCheckFindsAConsistentCaseConsistent) {
    // Ports tilted up 30 degrees: with horizontal ports the square-root alternatives of v
    // compare rounding noise (sqrt of vel^2 - u^2) with 0 and rightly report it.
    typeCase();
    edit(kVang, 30);
    ASSERT_NEAR(value(kV), 3.183099 * 0.5, 2e-6);
    const auto states = [this] {
        std::vector<CellState> s;
        for (int c = kFirstCell; c <= kLastCell; ++c) s.push_back(state(static_cast<CellNo>(c)));
        return s;
    };
    const std::vector<CellState> before = states();
    engine.checkConsistency();
    EXPECT_THAT(dialogue.questions, ::testing::IsEmpty());
    EXPECT_EQ(states(), before);
}

}  // namespace
}  // namespace difmix
