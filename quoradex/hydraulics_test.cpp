// The port law, the hydraulic pass and the far-end energy search.
#include "quoradex/hydraulics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quoradex/input_file.h"
#include "quoradex/test_support.h"

namespace quoradex {
namespace {

// A diffuser of `ns` sections of equal port count, the pipe widening by `dD`
// from section to section toward the inlet.
Diffuser uniformDiffuser(int np, int ns, PortShape shape, double D0, double dD, double L, double dz,
                         double d, double Qd) {
    Diffuser diffuser;
    diffuser.title = "realistic";
    diffuser.np = np;
    diffuser.drho = 0.025;
    diffuser.shape = shape;
    diffuser.manningN = 0.013;
    diffuser.Qd = Qd;
    const int perSection = np / ns;
    for (int i = 0; i < ns; ++i) {
        diffuser.sections.push_back(
            Section{i * perSection + 1, (i + 1) * perSection, D0 + i * dD, L, dz, d});
    }
    return diffuser;
}

Diffuser twoSectionDiffuser() {
    return std::get<Diffuser>(parseDiffuser(testing::kTwoSectionInput));
}

Solution solved(const Diffuser& diffuser) {
    auto result = solve(diffuser);
    if (const auto* error = std::get_if<SolveError>(&result)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<Solution>(result);
}

TEST(QuoradexSignKeepingPow, KeepsTheSignOfTheBase) {
    EXPECT_NEAR(signKeepingPow(8.0, 1.0 / 3.0), 2.0, 1e-12);
    EXPECT_NEAR(signKeepingPow(-8.0, 1.0 / 3.0), -2.0, 1e-12);
    EXPECT_NEAR(signKeepingPow(-0.5, 0.375), -std::pow(0.5, 0.375), 1e-12);
    EXPECT_EQ(signKeepingPow(0.0, 0.375), 0.0);  // no logarithm of zero
    EXPECT_EQ(signKeepingPow(1.0, 0.375), 1.0);
}

TEST(QuoradexFrictionFactor, UsesTheDecimalExponent) {
    // 124.58 * 0.013^2 / 0.5^0.33333 by hand: 0.02105402 / 0.79370238 = 0.0265263417;
    // with a true cube root it would be 0.0265264030.
    EXPECT_NEAR(frictionFactor(0.013, 0.5), 0.0265263417, 1e-10);
    EXPECT_NEAR(frictionFactor(0.012, 0.6), 0.0212696166, 1e-10);
    EXPECT_EQ(frictionFactor(0.0, 0.6), 0.0);
}

TEST(QuoradexPortFlow, SharpEdgedPortSolvesItsQuadratic) {
    struct Case {
        double E, Vin, d, D;
    };
    const Case cases[] = {{5.0, 0.0, 0.1, 0.5}, {1.2, 0.8, 0.08, 0.6}, {0.3, 1.5, 0.15, 0.4}};
    for (const Case& c : cases) {
        const double a = kQuarterPi * c.d * c.d;
        const double A = kQuarterPi * c.D * c.D;
        const auto flow = portFlow(PortShape::SharpEdged, c.E, c.Vin, 99.0, a, A);
        ASSERT_TRUE(flow) << c.E;
        // 0.58 k V^2 + V - (0.63 s + Vin) = 0 with s = (a/A) sqrt(2gE), k = s / (2gE).
        const double s = (a / A) * std::sqrt(2 * kG * c.E);
        const double k = 0.58 * s / (2 * kG * c.E);
        const double V = (std::sqrt(1 + 4 * k * (0.63 * s + c.Vin)) - 1) / (2 * k);
        EXPECT_NEAR(flow->Vout, V, 1e-6) << c.E;
        EXPECT_NEAR(flow->cd, (V - c.Vin) / s, 1e-5) << c.E;
    }
}

TEST(QuoradexPortFlow, BellMouthedPortMeetsItsLawWhateverTheFirstGuess) {
    const double a = kQuarterPi * 0.1 * 0.1;
    const double A = kQuarterPi * 0.5 * 0.5;
    const double E = 2.0;
    const double Vin = 0.9;
    const double s = (a / A) * std::sqrt(2 * kG * E);
    for (const double guess : {0.0, 0.9, 3.0}) {
        const auto flow = portFlow(PortShape::BellMouthed, E, Vin, guess, a, A);
        ASSERT_TRUE(flow) << guess;
        const double V = flow->Vout;
        EXPECT_NEAR(V, 0.975 * std::pow(1 - V * V / (2 * kG * E), 0.375) * s + Vin, 1e-5) << guess;
        EXPECT_NEAR(V, flow->cd * s + Vin, 1e-12) << guess;
    }
}

TEST(QuoradexPortFlow, BellMouthedCoefficientTurnsNegativeWhenThePipeHeadExceedsTheEnergy) {
    // Vin^2 / (2 g E) = 2.04 > 1: the base of the power is negative and so is cd;
    // a plain power would give NaN here.
    const double a = kQuarterPi * 0.1 * 0.1;
    const double A = kQuarterPi * 0.5 * 0.5;
    const auto flow = portFlow(PortShape::BellMouthed, 0.1, 2.0, 2.0, a, A);
    ASSERT_TRUE(flow);
    EXPECT_LT(flow->cd, 0.0);
    EXPECT_LT(flow->Vout, 2.0);
    const double b = 1 - flow->Vout * flow->Vout / (2 * kG * 0.1);
    EXPECT_NEAR(flow->cd, -0.975 * std::pow(-b, 0.375), 1e-4);
}

TEST(QuoradexFarEndEnergySearch, SingleSharpSectionScalesFirstThenTakesSecantSteps) {
    // On a level pipe every energy and velocity squared scales with the far-end
    // energy, so the first scaling would land exactly; the rising pipe (2 m per
    // port) adds a fixed head per port and leaves work for the secant steps.
    Diffuser diffuser =
        uniformDiffuser(10, 1, PortShape::SharpEdged, 0.6, 0.0, 3.0, 2.0, 0.08, 0.2);
    diffuser.manningN = 0.012;
    const Solution solution = solved(diffuser);
    const auto& it = solution.iterations;
    ASSERT_GE(it.size(), 3u);

    // q0 = 0.2 / 10 through a port of area pi/4 * 0.08^2 = 0.00502654825:
    // E1 = (0.02 / 0.00502654825)^2 / 2 / 9.807 = 0.807149737 m.
    EXPECT_NEAR(it[0].Es, 0.807149737, 1e-9);
    const double Qcalc1 = diffuser.Qd - it[0].R;
    EXPECT_NEAR(it[1].Es, (diffuser.Qd / Qcalc1) * (diffuser.Qd / Qcalc1) * it[0].Es, 1e-12);
    for (std::size_t j = 2; j < it.size(); ++j) {
        const double secant =
            (it[j - 2].Es * it[j - 1].R - it[j - 1].Es * it[j - 2].R) / (it[j - 1].R - it[j - 2].R);
        EXPECT_NEAR(it[j].Es, secant, 1e-12) << "pass " << j + 1;
    }
    for (std::size_t j = 0; j + 1 < it.size(); ++j) {
        EXPECT_GE(std::fabs(it[j].R), kFlowTolerance) << "stopped late after pass " << j + 1;
    }
    EXPECT_LT(std::fabs(it.back().R), kFlowTolerance);
    EXPECT_DOUBLE_EQ(solution.ports.front().E, it.back().Es);
    EXPECT_DOUBLE_EQ(solution.Qcalc, diffuser.Qd - it.back().R);
}

// A pass whose total flow follows a script, to drive the search where real
// diffusers seldom go.
PassFunction scriptedPass(std::vector<double> flows) {
    return [flows](double, int passNo) -> std::variant<Pass, SolveError> {
        Pass pass;
        pass.Qcalc = flows[static_cast<std::size_t>(passNo - 1) % flows.size()];
        return pass;
    };
}

TEST(QuoradexFarEndEnergySearch, StopsWithAMessageWhenItCannotConverge) {
    struct Case {
        const char* name;
        std::vector<double> flows;
        std::string message;
    };
    const Case cases[] = {
        {"residual unchanged",
         {0.5, 0.8, 0.8},
         "the search for the far-end energy is stuck: passes 2 and 3 leave the same flow residual "
         "R = 0.2 m3/s"},
        {"never within 0.001",
         {0.5, 0.7},
         "no convergence within 50 passes: the last flow residual is R = 0.3 m3/s"},
    };
    for (const Case& c : cases) {
        const auto result = searchFarEndEnergy(1.0, 2.0, scriptedPass(c.flows));
        ASSERT_TRUE(std::holds_alternative<SolveError>(result)) << c.name;
        EXPECT_EQ(std::get<SolveError>(result).message, c.message) << c.name;
    }
}

TEST(QuoradexFarEndEnergySearch, TheFiftiethPassMayStillConverge) {
    std::vector<double> flows(49, 0.5);
    for (std::size_t j = 0; j < flows.size(); ++j) flows[j] += 0.001 * static_cast<double>(j);
    flows.push_back(0.9995);
    const auto result = searchFarEndEnergy(1.0, 2.0, scriptedPass(flows));
    ASSERT_TRUE(std::holds_alternative<Search>(result));
    EXPECT_EQ(std::get<Search>(result).iterations.size(), 50u);
}

TEST(QuoradexHydraulicPass, DiameterChangeLosesSevenTenthsOfAVelocityHeadOnce) {
    const Diffuser diffuser = twoSectionDiffuser();
    const Solution solution = solved(diffuser);
    ASSERT_EQ(solution.ports.size(), 6u);
    const auto& p = solution.ports;
    const double A2 = kQuarterPi * 0.6 * 0.6;
    // Energy gained from each port to the next beyond friction (dz = 0).
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        const std::size_t sec = k < 3 ? 0 : 1;
        const double D = diffuser.sections[sec].D;
        const double friction = solution.f[sec] * 4.0 / D / 2 / kG * p[k].V * p[k].V;
        double transition = 0.0;
        if (k == 2) {
            // Continuity: V' = (0.5 / 0.6)^2 V3 past the widening.
            const double Vnext = (0.5 / 0.6) * (0.5 / 0.6) * p[k].V;
            transition = 0.7 * (Vnext - p[k].V) * (Vnext - p[k].V) / (2 * kG);
            EXPECT_GT(transition, 1e-4);
            EXPECT_NEAR(p[3].q, (p[3].V - Vnext) * A2, 1e-12);
        }
        EXPECT_NEAR(p[k + 1].E - p[k].E, friction + transition, 1e-12) << "port " << k + 1;
    }
}

TEST(QuoradexHydraulicPass, StopsWhenThePortsRunOutOfEnergy) {
    // The pipe falls 200 m per port toward the inlet: with drho/rho = 0.025 the
    // energy drops by 5 m per port and is gone by the second port.
    const Diffuser diffuser =
        uniformDiffuser(4, 1, PortShape::SharpEdged, 0.5, 0.0, 4.0, -200.0, 0.1, 0.2);
    const auto result = solve(diffuser);
    ASSERT_TRUE(std::holds_alternative<SolveError>(result));
    EXPECT_EQ(std::get<SolveError>(result).message.rfind("the specific energy at port 2 is -", 0),
              0u)
        << std::get<SolveError>(result).message;
}

// Physical checks over a range of diffusers of the kind the program is for.
TEST(QuoradexDiffusers, PortFlowsAddUpToTheDesiredFlowAndEnergyRisesTowardTheInlet) {
    struct Case {
        const char* name;
        Diffuser diffuser;
    };
    const Case cases[] = {
        {"two sections widening", twoSectionDiffuser()},
        {"single sharp section",
         uniformDiffuser(10, 1, PortShape::SharpEdged, 0.6, 0.0, 3.0, 0.0, 0.08, 0.2)},
        {"bell-mouthed, four sections",
         uniformDiffuser(40, 4, PortShape::BellMouthed, 0.7, 0.1, 5.0, 0.0, 0.1, 1.5)},
        {"sharp, rising pipe",
         uniformDiffuser(20, 2, PortShape::SharpEdged, 0.8, 0.1, 6.0, 0.2, 0.12, 1.2)},
        {"sharp, falling pipe",
         uniformDiffuser(20, 2, PortShape::SharpEdged, 0.8, 0.1, 6.0, -0.3, 0.12, 1.2)},
        {"400 ports, 20 sections",
         uniformDiffuser(400, 20, PortShape::BellMouthed, 0.5, 0.05, 2.5, 0.0, 0.07, 4.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Diffuser& d = c.diffuser;
        const Solution s = solved(d);
        ASSERT_EQ(s.ports.size(), static_cast<std::size_t>(d.np));
        EXPECT_LT(std::fabs(s.Qcalc - d.Qd), kFlowTolerance);

        double sum = 0.0;
        const double cdMax = d.shape == PortShape::SharpEdged ? 0.63 : 0.975;
        for (const PortValues& p : s.ports) {
            sum += p.q;
            EXPECT_GT(p.q, 0.0);
            EXPECT_GT(p.cd, 0.0);
            EXPECT_LE(p.cd, cdMax);
        }
        EXPECT_NEAR(sum, s.Qcalc, 1e-12);

        if (d.sections.front().dz == 0.0) {
            for (std::size_t k = 1; k < s.ports.size(); ++k) {
                EXPECT_GE(s.ports[k].E, s.ports[k - 1].E) << "port " << k + 1;
            }
        }
        if (d.shape == PortShape::SharpEdged) {
            const auto ref = testing::referenceSharpPass(d, s.iterations.back().Es);
            for (std::size_t k = 0; k < s.ports.size(); ++k) {
                EXPECT_NEAR(s.ports[k].q, ref.ports[k].q, 1e-6) << "port " << k + 1;
                EXPECT_NEAR(s.ports[k].E, ref.ports[k].E, 1e-6) << "port " << k + 1;
            }
        }
    }
}

}  // namespace
}  // namespace quoradex
