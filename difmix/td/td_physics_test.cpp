// The TD element against laboratory plume physics, independently of its own formulas: a pure
// plume from a point source rising in still, linearly stratified water reaches its first
// maximum at about 3.8 (B/N^3)^(1/4) (Morton, Taylor and Turner; laboratory fits 3.6 to 4.6
// depending on the entrainment coefficient) and spreads at about three quarters of that.
#include <gtest/gtest.h>

#include <cmath>

#include "difmix/td/td_test_support.h"

namespace difmix {
namespace {

struct Rise {
    double maxRise = 0;   // depth of the first reversal above the port
    double trapRise = 0;  // depth of the first trap above the port
    double scale = 0;     // (B / N^3)^(1/4)
    bool dilutionGrows = true;
};

// A slow, light discharge: the jet length M^(3/4) / B^(1/2) is below 0.1 m, so the rise of
// about 15 m is the rise of a plume. `deficit` is the density deficit in kg/m3.
Rise risePlume(double deficit) {
    constexpr double kPort = 150, kTop = 20, kGradient = 0.025;  // sigma-t per metre
    TdCase c;
    c.linearStratification(kTop, kGradient);
    const double ambientSigma = kTop + kGradient * kPort;
    c.port(kPort, 0.2, 0.1, 90, ambientSigma - deficit);
    c.set(kIfrq, 2000);
    c.config.farFieldStart = 'M';
    c.config.reversals = 1;
    TdHarness h;
    PathRecorder path;
    const TdRunResult result = h.run(c, &path);
    EXPECT_EQ(result.stop, TdStop::Reversals);

    Rise rise;
    const double rhoA = 1000 + ambientSigma;
    const double q = 0.1 * TdCase::kPi * 0.01;
    rise.scale =
        std::pow(9.807 * deficit / rhoA * q / std::pow(9.807 / rhoA * kGradient, 1.5), 0.25);
    for (const TdPrintedRow& row : result.rows)
        for (const std::string& e : row.events) {
            double depth = 0;
            for (auto [v, value] : result.values(row))
                if (v == kPdep) depth = value;
            if (e == "trap level" && rise.trapRise == 0) rise.trapRise = kPort - depth;
            if (e == "local maximum rise or fall" && rise.maxRise == 0)
                rise.maxRise = kPort - depth;
        }
    for (std::size_t i = 1; i < path.points.size(); ++i)
        if (path.points[i].dilution < path.points[i - 1].dilution) rise.dilutionGrows = false;
    return rise;
}

TEST(TdPhysics, PurePlumeInLinearStratification) {
    const Rise one = risePlume(25);
    const Rise two = risePlume(50);  // twice the buoyancy flux
    ASSERT_GT(one.maxRise, 0);
    ASSERT_GT(two.maxRise, 0);
    const double ratio = one.maxRise / one.scale;
    EXPECT_GE(ratio, 3.6) << "rise " << one.maxRise << " scale " << one.scale;
    EXPECT_LE(ratio, 4.6) << "rise " << one.maxRise << " scale " << one.scale;
    // Doubling B raises the plume by 2^(1/4) = 1.189 within a few per cent (the buoyancy flux
    // ratio is not exactly 2 with the effluent density in the buoyancy term).
    EXPECT_NEAR(two.maxRise / one.maxRise, std::pow(2.0, 0.25), 0.03 * std::pow(2.0, 0.25));
    EXPECT_NEAR(one.trapRise / one.maxRise, 0.75, 0.1);
    EXPECT_NEAR(two.trapRise / two.maxRise, 0.75, 0.1);
    EXPECT_TRUE(one.dilutionGrows);
    EXPECT_TRUE(two.dilutionGrows);
}

}  // namespace
}  // namespace difmix
