// The plume model against hand calculations and against the behaviour that
// buoyant plume theory predicts independently of this code.
#include "riscol/plume.h"

#include <gtest/gtest.h>

#include <cmath>

namespace riscol {
namespace {

TEST(RiscolFlowEstablishment, ThreeLawsWithTheMiddleOneFrom4To1024) {
    const struct {
        float froude;
        float expected;  // hand calculation
    } cases[] = {
        {1.0f, 2.8f},        // 2.8 x 1^(1/3)
        {3.375f, 4.2f},      // 2.8 x 1.5
        {4.0f, 4.452f},      // 0.113 x 4 + 4, not 2.8 x 4^(1/3) = 4.4448
        {10.24f, 5.15712f},  // 0.113 x 10.24 + 4, not 5.1733
        {10.25f, 5.17427f},  // 5.6 x 10.25 / sqrt(10.25^2 + 18)
        {100.0f, 5.59497f},  // approaches 5.6
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(flowEstablishmentLength(c.froude), c.expected, 2e-5f) << "F=" << c.froude;
    }
}

AmbientProfile profileOf(std::vector<std::pair<float, float>> depthDensity) {
    AmbientProfile p;
    for (auto [d, rho] : depthDensity) p.lines.push_back({d, rho, 0.0f});
    prepareProfile(p);
    return p;
}

PlumeInput inputFor(const AmbientProfile& ambient) {
    PlumeInput in;
    in.q = 0.1f;
    in.np = 1;
    in.dia = 0.2f;
    in.angle = 90.0f;
    in.depth = 30.0f;
    in.space = 1000.0f;
    in.effluentDensity = 1.0f;
    in.ambient = &ambient;
    return in;
}

PlumeRun run(const PlumeInput& in) {
    const auto init = initialConditions(in);
    EXPECT_TRUE(init.has_value());
    return runPlume(in, *init);
}

TEST(RiscolInitialConditions, HandCalculatedStart) {
    const auto ambient = profileOf({{0.0f, 1.025f}, {40.0f, 1.025f}});
    const PlumeInput in = inputFor(ambient);
    const auto init = initialConditions(in);
    ASSERT_TRUE(init);
    // V = 0.1 / (0.04 x 0.7853982) = 3.18310; F^2 = V^2 x 1 / (0.2 x 9.81 x 0.025) = 206.56
    EXPECT_NEAR(init->velocity, 3.18310f, 1e-4f);
    EXPECT_NEAR(init->drho0, -0.025f, 1e-6f);
    EXPECT_NEAR(init->froude2, 206.56f, 0.02f);
    EXPECT_NEAR(init->froude, 14.372f, 1e-3f);
    EXPECT_NEAR(init->le, 5.6f * 14.372f / std::sqrt(206.56f + 18.0f), 1e-3f);
    // Uniform ambient: the step is DEPTH / (177 DIA) diameters.
    EXPECT_FLOAT_EQ(init->ds, 30.0f / (177.0f * 0.2f));
    // Printout every int(3 m / (ds x DIA) + 0.5) = int(17.7 + 0.5) = 18 steps.
    EXPECT_EQ(init->printEvery, 18);
    EXPECT_FLOAT_EQ(init->b, std::pow(4.0f / init->le, 3.0f));
    EXPECT_NEAR(init->k1, (4.0f / init->le) * (4.0f / init->le), 1e-5f);
    EXPECT_NEAR(init->k2, 0.75f / 206.56f, 1e-6f);
    EXPECT_EQ(init->c, 0.25f);
}

TEST(RiscolInitialConditions, VelocityIsTheFlowOverTheAreaOfAllPorts) {
    // Single precision: NP x (DIA x DIA) and (NP x DIA) x DIA differ in the last bit for these
    // values, and the squared diameter is the area that the ports share.
    const auto ambient = profileOf({{0.0f, 1.025f}, {40.0f, 1.025f}});
    PlumeInput in = inputFor(ambient);
    in.q = 0.25f;
    in.np = 5;
    in.dia = 0.1f;
    const float area = 0.1f * 0.1f;
    const auto init = initialConditions(in);
    ASSERT_TRUE(init);
    EXPECT_EQ(init->velocity, 0.25f / (5.0f * area * 0.7853982f));
    EXPECT_NEAR(init->velocity, 6.366197f, 1e-5f);  // 0.25 / (5 x 0.01 x pi / 4)
}

TEST(RiscolInitialConditions, StratifiedPortLayerSetsTheStepFromItsGradient) {
    const auto ambient = profileOf({{0.0f, 1.020f}, {30.0f, 1.026f}});
    const PlumeInput in = inputFor(ambient);
    const auto init = initialConditions(in);
    ASSERT_TRUE(init);
    const float g1 = ((1.020f - 1.026f) * 0.2f) / ((0.0f - 30.0f) * init->drho0);
    EXPECT_LT(g1, 0.0f);
    const float expected = 0.12f * std::pow(2.0f, std::log10(std::fabs(0.01f / g1))) *
                           std::pow(1.6f, std::log10(init->froude / 10.0f));
    EXPECT_FLOAT_EQ(init->ds, expected);
}

TEST(RiscolPlume, UniformAmbientRisesToTheSurfaceWithGrowingDilution) {
    const auto ambient = profileOf({{0.0f, 1.025f}, {40.0f, 1.025f}});
    const PlumeInput in = inputFor(ambient);
    const PlumeRun r = run(in);
    EXPECT_EQ(r.stop, StopCode::Surfaces);
    EXPECT_FALSE(r.trap);
    EXPECT_TRUE(r.blocked);
    EXPECT_NEAR(r.last.depth, 0.0f, 1e-4f);
    // Rising vertically with no gradient, C stays 0.25 and dB/ds = k2 s C, so
    // B = B0 + k2 C (s^2 - Le^2) / 2 and the centre-line dilution is 0.245 B^(1/3) s.
    const InitialConditions& ic = r.init;
    auto analytic = [&](double s) {
        return 0.245 * std::cbrt(ic.b + ic.k2 * 0.25 * (s * s - ic.le * ic.le) / 2) * s;
    };
    float previous = 0.0f;
    int rows = 0;
    for (const auto& row : r.rows) {
        const double s = row.point.s / in.dia;
        EXPECT_NEAR(row.point.dilutionCl, analytic(s), 1e-4 * analytic(s)) << "s=" << s;
        if (row.kind == RowKind::Start) continue;
        EXPECT_GT(row.point.dilutionCl, previous);
        EXPECT_NEAR(row.point.dilutionAve, 1.77f * row.point.dilutionCl, 1e-3f);
        previous = row.point.dilutionCl;
        ++rows;
    }
    EXPECT_GT(rows, 5);
}

TEST(RiscolPlume, FreshWaterIntoUnstratifiedSeaSurfaces) {
    // Fresh effluent at 20 deg C into sea water of 33 o/oo and 12 deg C, horizontal discharge.
    AmbientProfile ambient;
    ambient.lines = {{0.0f, 33.0f, 12.0f}, {25.0f, 33.0f, 12.0f}};
    prepareProfile(ambient);
    PlumeInput in = inputFor(ambient);
    in.angle = 0.0f;
    in.depth = 20.0f;
    in.effluentDensity = effluentDensity(0.0f, 20.0f);
    const PlumeRun r = run(in);
    EXPECT_EQ(r.stop, StopCode::Surfaces);
    EXPECT_FALSE(r.trap);
    // The horizontal jet bends upward as buoyancy takes over.
    EXPECT_LT(r.rows.front().point.theta, r.last.theta);
    EXPECT_GT(r.last.theta, 45.0f);
}

// A linearly stratified still ambient (density from 1.0200 at the surface to 1.0250 at
// 100 m) and a light effluent at a low Froude number, so that buoyancy dominates.
PlumeInput stratified(const AmbientProfile& ambient, float q) {
    PlumeInput in = inputFor(ambient);
    in.q = q;
    in.dia = 0.3f;
    in.depth = 100.0f;
    in.effluentDensity = 1.023f;
    return in;
}

TEST(RiscolPlume, LinearStratificationTrapsThePlume) {
    const auto ambient = profileOf({{0.0f, 1.0200f}, {100.0f, 1.0250f}});
    const PlumeRun r = run(stratified(ambient, 0.01f));
    ASSERT_TRUE(r.trap);
    EXPECT_TRUE(r.stop == StopCode::VelocityZero || r.stop == StopCode::Horizontal);
    EXPECT_FALSE(r.blocked);
    EXPECT_GT(r.trap->depth, 50.0f);  // well below the surface
    // The plume overshoots its trapping level on its momentum.
    EXPECT_GT(r.last.elevation, r.trap->elevation);
    EXPECT_GT(r.trap->dilutionCl, 1.0f);
    EXPECT_GT(r.trap->time, 0.0f);
}

TEST(RiscolPlume, StopsAreLocatedWithinTheirStep) {
    // One layer from the port to the surface: every step has the full length ds, so a stop
    // on a step end would lie a whole number of steps from the start. The last row is the
    // highest point of the path.
    const auto ambient = profileOf({{0.0f, 1.0200f}, {100.0f, 1.0250f}});
    const struct {
        float angle;
        StopCode stop;
    } cases[] = {{90.0f, StopCode::VelocityZero}, {0.0f, StopCode::Horizontal}};
    for (const auto& c : cases) {
        PlumeInput in = stratified(ambient, 0.01f);
        in.angle = c.angle;
        const auto init = initialConditions(in);
        ASSERT_TRUE(init);
        const PlumeRun r = runPlume(in, *init);
        ASSERT_EQ(r.stop, c.stop) << c.angle;
        if (c.stop == StopCode::VelocityZero) {
            const float steps = (r.last.s / in.dia - init->le) / init->ds;
            const float fraction = steps - std::floor(steps);
            EXPECT_GT(fraction, 0.01f) << steps;
            EXPECT_LT(fraction, 0.99f) << steps;
            EXPECT_EQ(r.last.dilutionCl, 0.0f);
            EXPECT_NEAR(r.last.theta, 90.0f, 0.05f);  // the last angle is kept
        } else {
            EXPECT_EQ(r.last.theta, 0.0f);
        }
        for (const auto& row : r.rows) EXPECT_LE(row.point.elevation, r.last.elevation);
    }
}

TEST(RiscolPlume, HeightOfRiseScalesWithBuoyancyFluxToTheQuarterPower) {
    // For a pure plume in linear stratification the rise is proportional to (B / N^3)^(1/4):
    // doubling the flow doubles the buoyancy flux and raises the plume by about 2^(1/4).
    const auto ambient = profileOf({{0.0f, 1.0200f}, {100.0f, 1.0250f}});
    const PlumeRun one = run(stratified(ambient, 0.01f));
    const PlumeRun two = run(stratified(ambient, 0.02f));
    ASSERT_TRUE(one.trap && two.trap);
    const float ratio = two.trap->elevation / one.trap->elevation;
    EXPECT_NEAR(ratio, std::pow(2.0f, 0.25f), 0.03f)
        << "ratio " << ratio << ": " << one.trap->elevation << " " << two.trap->elevation;
}

TEST(RiscolPlume, SinglePortNeverMergesAndRowsPortsMergeOnce) {
    const auto ambient = profileOf({{0.0f, 1.0200f}, {100.0f, 1.0250f}});
    PlumeInput in = stratified(ambient, 0.01f);
    in.space = 0.5f;  // would merge early if there were neighbours
    const PlumeRun single = run(in);
    EXPECT_FALSE(single.merge);
    for (const auto& row : single.rows) {
        EXPECT_NE(row.kind, RowKind::Merged);
        EXPECT_NE(row.kind, RowKind::MergedAndTrapped);
    }
    in.np = 4;
    in.q = 0.04f;  // the same flow per port
    const PlumeRun row = run(in);
    ASSERT_TRUE(row.merge);
    EXPECT_NEAR(row.merge->diameter, 0.5f, 1e-3f);  // located where 0.308 s DIA = SPACE
    EXPECT_EQ(row.mergeTiming, MergeTiming::BeforeTrapping);
    int merged = 0;
    for (const auto& r : row.rows) merged += r.kind == RowKind::Merged;
    EXPECT_EQ(merged, 1);
}

TEST(RiscolPlume, EventsAreInterpolatedWithinTheirStep) {
    const auto ambient = profileOf({{0.0f, 1.025f}, {40.0f, 1.025f}});
    PlumeInput in = inputFor(ambient);
    const PlumeRun r = run(in);
    bool found = false;
    for (const auto& row : r.rows) {
        if (row.kind != RowKind::Blocked) continue;
        found = true;
        EXPECT_NEAR(row.point.elevation, 0.9f * 30.0f, 1e-3f);
    }
    EXPECT_TRUE(found);
    // The time grows along the path.
    float t = 0.0f;
    for (const auto& row : r.rows) {
        EXPECT_GE(row.point.time, t);
        t = row.point.time;
    }
}

}  // namespace
}  // namespace riscol
