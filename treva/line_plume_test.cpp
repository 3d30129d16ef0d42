// The line-plume integration against closed forms. With a current that is the same at
// every height the dilution gradient sigma is a constant, so in a linear stratification
// rho_a = rho_port - G z the dilution is Sd = sigma z, the mean entrained density is
// rho_port - G z / 2, and the plume density equals the ambient density where
//     sigma z^2 + z - 2 (rho_port - rho0) / G = 0.
// The trapezoidal rule is exact for these integrands; what remains is the interpolation
// inside the trapping sub-step and single precision (a few parts in 10,000).
#include "treva/line_plume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "batchcommon/seawater.h"
#include "treva/dilution_table.h"

namespace treva {
using batch::seawaterDensity;
using batch::sigmaT;

namespace {

struct Profile {
    std::vector<AmbientLine> lines;
    std::vector<float> density;
};

// Lines given as depth, density (g/cm3), current; temperature 0 marks the densities.
Profile densityProfile(std::initializer_list<std::array<float, 3>> rows) {
    Profile p;
    for (const auto& r : rows) {
        p.lines.push_back({r[0], r[1], 0.0f, r[2]});
        p.density.push_back(r[1]);
    }
    return p;
}

// A diffuser of 11 ports 10 m apart (100 m long) discharging 1 m3/s: q = 0.01 m2/s.
PlumeInput diffuser(float pdep, float hang, float rho0) {
    PlumeInput in;
    in.qt = 1.0f;
    in.np = 11;
    in.space = 10.0f;
    in.hang = hang;
    in.pdep = pdep;
    in.rho0 = rho0;
    return in;
}

double trapHeight(double sigma, double deltaRho, double gradient) {
    return (-1.0 + std::sqrt(1.0 + 8.0 * sigma * deltaRho / gradient)) / (2.0 * sigma);
}

TEST(TrevaLinePlume, PerpendicularCurrentTrapsWhereTheClosedFormDoes) {
    // Port at 40 m in 1.020 (surface) to 1.024 (bottom), effluent 1.000, current 0.1 m/s
    // across the diffuser. By hand: g' = 9.81 x 0.024 = 0.23544, b = 0.0023544,
    // F = 0.001 / b = 0.42474, f = 0.5879 F^-0.0067 = 0.59128 (90 degrees),
    // sigma = 1.41 x 0.1 x 0.59128 / 0.01 = 8.3371 per m, G = 1e-4 per m:
    // z = 7.5280 m, depth 32.472 m, dilution sigma z = 62.762.
    const Profile p = densityProfile({{0.0f, 1.020f, 0.1f}, {40.0f, 1.024f, 0.1f}});
    const PlumeResult r = computeLinePlume(diffuser(40.0f, 90.0f, 1.0f), p.lines, p.density);
    ASSERT_EQ(r.outcome, PlumeOutcome::Trapped);
    EXPECT_NEAR(r.froude, 0.42474f, 2e-4f);
    EXPECT_NEAR(r.trapDepth, 32.472f, 0.02f);
    EXPECT_NEAR(r.dilution, 62.762f, 0.0015f * 62.762f);
}

TEST(TrevaLinePlume, ZeroCurrentUsesTheStagnantGradientAndGivesFroudeZero) {
    const Profile p = densityProfile({{0.0f, 1.020f, 0.0f}, {40.0f, 1.024f, 0.0f}});
    const PlumeResult r = computeLinePlume(diffuser(40.0f, 30.0f, 1.0f), p.lines, p.density);
    ASSERT_EQ(r.outcome, PlumeOutcome::Trapped);
    EXPECT_EQ(r.froude, 0.0f);
    const double b = 9.81 * 0.024 * 0.01;
    const double sigma = 0.27 * 1.41 * std::cbrt(b) / 0.01;  // 8.1677 per m
    const double z = trapHeight(sigma, 0.024, 1e-4);
    EXPECT_NEAR(r.trapDepth, 40.0 - z, 0.02);
    EXPECT_NEAR(r.dilution, sigma * z, 0.0015 * sigma * z);
}

TEST(TrevaLinePlume, SurfacingPlumeReportsTheDilutionFromZeroAtThePort) {
    // Nearly uniform water: trapping would need about 29 m of rise, the port is at 10 m.
    // The dilution integral starts at 0, so the surface dilution is sigma x 10 m
    // (starting at 1 would give one more).
    const Profile p = densityProfile({{0.0f, 1.0200f, 0.0f}, {10.0f, 1.0201f, 0.0f}});
    const PlumeResult r = computeLinePlume(diffuser(10.0f, 0.0f, 1.0f), p.lines, p.density);
    ASSERT_EQ(r.outcome, PlumeOutcome::Surfaces);
    EXPECT_EQ(r.trapDepth, 0.0f);
    const double sigma = 0.27 * 1.41 * std::cbrt(9.81 * 0.0201 * 0.01) / 0.01;
    EXPECT_NEAR(r.dilution, sigma * 10.0, 1e-3 * sigma * 10.0);
}

TEST(TrevaLinePlume, CurrentAgainstTheProfileDirectionCountsAsNoCurrent) {
    const Profile still = densityProfile({{0.0f, 1.020f, 0.0f}, {40.0f, 1.024f, 0.0f}});
    const Profile reverse = densityProfile({{0.0f, 1.020f, -0.1f}, {40.0f, 1.024f, -0.1f}});
    const PlumeInput in = diffuser(40.0f, 90.0f, 1.0f);
    const PlumeResult a = computeLinePlume(in, still.lines, still.density);
    const PlumeResult b = computeLinePlume(in, reverse.lines, reverse.density);
    ASSERT_EQ(b.outcome, PlumeOutcome::Trapped);
    EXPECT_EQ(a.trapDepth, b.trapDepth);
    EXPECT_EQ(a.dilution, b.dilution);
}

TEST(TrevaLinePlume, ThinLayerTakesOneSubStepAndAThickOneFiveHundred) {
    // Port at 100 m; a line 0.05 m above it and the rest of the column in one layer of
    // nearly 1000 steps.
    const Profile p =
        densityProfile({{0.0f, 1.0200f, 0.0f}, {99.95f, 1.02001f, 0.0f}, {100.0f, 1.02001f, 0.0f}});
    PlumeInput in = diffuser(100.0f, 0.0f, 1.0f);
    const PlumeResult r = computeLinePlume(in, p.lines, p.density);
    EXPECT_EQ(r.outcome, PlumeOutcome::Surfaces);
    EXPECT_EQ(r.subSteps, 1 + 500);

    struct Case {
        float thickness, step;
        int expected;
    };
    const Case cases[] = {{0.05f, 0.1f, 1},   {0.25f, 0.1f, 2},     {1.0f, 0.5f, 2},
                          {50.0f, 0.1f, 500}, {1e30f, 1e-30f, 500}, {0.0f, 0.1f, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(subStepCount(c.thickness, c.step), c.expected) << c.thickness << "/" << c.step;
    }
}

TEST(TrevaLinePlume, TrappingInTheFirstSubStepStaysInsideIt) {
    // A 10 m step in a steep gradient: the plume is trapped in the very first sub-step,
    // and the interpolation from the start values (pure effluent, dilution 0) must place
    // the level inside that sub-step.
    const Profile p = densityProfile({{0.0f, 1.004f, 0.1f}, {50.0f, 1.024f, 0.1f}});
    PlumeInput in = diffuser(50.0f, 90.0f, 1.0f);
    in.step = 10.0f;
    const PlumeResult r = computeLinePlume(in, p.lines, p.density);
    ASSERT_EQ(r.outcome, PlumeOutcome::Trapped);
    EXPECT_EQ(r.subSteps, 1);
    EXPECT_GT(r.trapDepth, 40.0f);
    EXPECT_LT(r.trapDepth, 50.0f);
    EXPECT_GT(r.dilution, 0.0f);
}

TEST(TrevaLinePlume, TwoLinesAtOneDepthMakeNoLayerOfZeroThickness) {
    // Weak stratification: the plume rises through the doubled line to the surface.
    const Profile single =
        densityProfile({{0.0f, 1.0200f, 0.1f}, {20.0f, 1.02005f, 0.1f}, {40.0f, 1.0201f, 0.1f}});
    const Profile doubled = densityProfile({{0.0f, 1.0200f, 0.1f},
                                            {20.0f, 1.02005f, 0.1f},
                                            {20.0f, 1.02005f, 0.1f},
                                            {40.0f, 1.0201f, 0.1f}});
    const PlumeInput in = diffuser(40.0f, 90.0f, 1.0f);
    const PlumeResult a = computeLinePlume(in, single.lines, single.density);
    const PlumeResult b = computeLinePlume(in, doubled.lines, doubled.density);
    ASSERT_EQ(b.outcome, PlumeOutcome::Surfaces);
    EXPECT_TRUE(std::isfinite(b.dilution));
    EXPECT_EQ(a.dilution, b.dilution);
    EXPECT_EQ(a.subSteps, b.subSteps);
}

TEST(TrevaLinePlume, NoComputationWithoutBuoyancyOrFlow) {
    const Profile p = densityProfile({{0.0f, 1.020f, 0.1f}, {40.0f, 1.024f, 0.1f}});
    PlumeInput equal = diffuser(40.0f, 90.0f, 1.024f);
    EXPECT_EQ(computeLinePlume(equal, p.lines, p.density).outcome, PlumeOutcome::NoBuoyancy);
    PlumeInput noFlow = diffuser(40.0f, 90.0f, 1.0f);
    noFlow.qt = 0.0f;
    EXPECT_EQ(computeLinePlume(noFlow, p.lines, p.density).outcome, PlumeOutcome::NoFlow);
    PlumeInput noSpacing = diffuser(40.0f, 90.0f, 1.0f);
    noSpacing.space = 0.0f;
    EXPECT_EQ(computeLinePlume(noSpacing, p.lines, p.density).outcome, PlumeOutcome::NoFlow);
    PlumeInput above = diffuser(0.0f, 90.0f, 1.0f);
    EXPECT_EQ(computeLinePlume(above, p.lines, p.density).outcome, PlumeOutcome::BadProfile);
}

TEST(TrevaAmbientDensity, CheckInterpolatesSalinityAndTemperatureButTheModelTheDensity) {
    const std::vector<AmbientLine> lines{{0.0f, 30.0f, 20.0f, 0.1f}, {20.0f, 34.0f, 10.0f, 0.1f}};
    EXPECT_FLOAT_EQ(checkDensityAtPort(lines, 10.0f), seawaterDensity(32.0f, 15.0f));

    const std::vector<float> density = ambientDensities(lines);
    PlumeInput in = diffuser(10.0f, 90.0f, 1.0f);
    const PlumeResult r = computeLinePlume(in, lines, density);
    EXPECT_FLOAT_EQ(r.rhoPort, 0.5f * (density[0] + density[1]));
    // The equation of state is not linear: the two ways differ.
    EXPECT_NE(r.rhoPort, checkDensityAtPort(lines, 10.0f));

    // With temperature 0 on the deeper line the salinity column is a density.
    const std::vector<AmbientLine> direct{{0.0f, 1.020f, 0.0f, 0.0f}, {20.0f, 1.024f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(checkDensityAtPort(direct, 5.0f), 1.021f);
    EXPECT_EQ(ambientDensities(direct), (std::vector<float>{1.020f, 1.024f}));
}

TEST(TrevaEffluentDensity, IsGivenOrFromTheSeaWaterFormula) {
    EXPECT_FLOAT_EQ(effluentDensity(1.0123f, 0.0f), 1.0123f);
    EXPECT_FLOAT_EQ(effluentDensity(35.0f, 20.0f), 1.0f + 0.001f * sigmaT(35.0f, 20.0f));
}

}  // namespace
}  // namespace treva
