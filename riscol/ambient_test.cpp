// Sea-water density, profile preparation and the layer table.
#include "riscol/ambient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace riscol {
namespace {

// Checks the profile functions on small tables whose results can be worked out by hand. The first
// tests cover the two meanings of the salinity column, salinity with temperature or density
// itself. The later ones build their profiles with densities(), which runs prepareProfile(), and
// then try the interpolation and the layers.
TEST(RiscolPrepareProfile, SortsByDepthAndFillsDensities) {
    AmbientProfile p;
    p.lines = {{20.0f, 34.0f, 10.0f}, {0.0f, 30.0f, 20.0f}, {10.0f, 32.0f, 15.0f}};
    prepareProfile(p);
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[0].depth, 0.0f);
    EXPECT_EQ(p.lines[0].salinity, 30.0f);  // the other columns move with the depth
    EXPECT_EQ(p.lines[2].temperature, 10.0f);
    EXPECT_FALSE(p.densitiesGiven);
    EXPECT_FLOAT_EQ(p.lines[1].sigmaT, sigmaT(32.0f, 15.0f));
    EXPECT_FLOAT_EQ(p.lines[1].density, 1.0f + 0.001f * sigmaT(32.0f, 15.0f));
}

TEST(RiscolPrepareProfile, ZeroTemperatureOnTheDeepestLineMeansDensities) {
    AmbientProfile p;
    // Given deepest first, so the 0 reaches the last place only through sorting. The 5 degrees on
    // the surface line must then be ignored.
    p.lines = {{30.0f, 1.025f, 0.0f}, {0.0f, 1.021f, 5.0f}};
    prepareProfile(p);
    EXPECT_TRUE(p.densitiesGiven);
    EXPECT_EQ(p.lines[0].density, 1.021f);  // even where the temperature is not 0
    EXPECT_NEAR(p.lines[1].sigmaT, 25.0f, 1e-3f);
    EXPECT_EQ(effluentDensity(0.999f, 0.0f), 0.999f);
    EXPECT_FLOAT_EQ(effluentDensity(0.0f, 20.0f), 1.0f + 0.001f * sigmaT(0.0f, 20.0f));
}

// A temperature of 0 on each line makes prepareProfile() take the second number as the density,
// whatever the order of the lines.
AmbientProfile densities(std::vector<std::pair<float, float>> depthDensity) {
    AmbientProfile p;
    for (auto [d, rho] : depthDensity) p.lines.push_back({d, rho, 0.0f});
    prepareProfile(p);
    return p;
}

TEST(RiscolDensityAtDepth, InterpolatesBetweenBracketingLines) {
    const auto p = densities({{0.0f, 1.020f}, {10.0f, 1.022f}, {30.0f, 1.026f}});
    EXPECT_FLOAT_EQ(densityAtDepth(p, 5.0f), 1.021f);
    EXPECT_FLOAT_EQ(densityAtDepth(p, 20.0f), 1.024f);
    EXPECT_FLOAT_EQ(densityAtDepth(p, 30.0f), 1.026f);
    EXPECT_FLOAT_EQ(densityAtDepth(p, 40.0f), 1.026f);  // below the profile: the last line
}

TEST(RiscolBuildLayers, StableProfileGivesNegativeGradientsUpToTheSurface) {
    // Lines at 0, 10 and 30 m; port at 20 m with a diameter of 0.5 m, drho0 = -0.01.
    const auto p = densities({{0.0f, 1.020f}, {10.0f, 1.022f}, {30.0f, 1.026f}});
    const auto layers = buildLayers(p, 20.0f, 0.5f, -0.01f);
    // The port lies between the lines at 10 and 30 m. The first layer takes its gradient from that
    // whole interval, although the plume crosses only the upper 10 m of it.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_FLOAT_EQ(layers[0].top, 20.0f);  // (20 - 10) m / 0.5 m
    EXPECT_FLOAT_EQ(layers[1].top, 40.0f);  // the surface
    // ((1.022 - 1.026) x 0.5) / ((10 - 30) x -0.01) = -0.002 / 0.2
    EXPECT_NEAR(layers[0].gradient, -0.01f, 1e-6f);
    // The values give -0.001 / 0.1 = -0.01, the same as in the first layer.
    EXPECT_NEAR(layers[1].gradient, ((1.020f - 1.022f) * 0.5f) / (-10.0f * -0.01f), 1e-6f);
}

TEST(RiscolBuildLayers, LinesAtEqualDepthBoundNoLayer) {
    const auto p = densities({{0.0f, 1.020f}, {10.0f, 1.022f}, {10.0f, 1.023f}, {20.0f, 1.024f}});
    const auto layers = buildLayers(p, 20.0f, 1.0f, -0.01f);
    // Four lines make three pairs, and the pair at 10 m is passed over. The layers are 20 to 10 m
    // and 10 to 0 m.
    ASSERT_EQ(layers.size(), 2u);
    // A layer made from the equal pair would divide by a dz of 0 and have an infinite gradient.
    for (const auto& l : layers) EXPECT_TRUE(std::isfinite(l.gradient));
    EXPECT_FLOAT_EQ(layers[0].top, 10.0f);
    EXPECT_FLOAT_EQ(layers[1].top, 20.0f);
}

}  // namespace
}  // namespace riscol
