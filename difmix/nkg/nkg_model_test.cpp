// The NKG model on whole cases: the realistic diffuser worked by hand, the edge cases of the
// geometry, the stratification and the iteration, and every reason for not running.
#include "difmix/nkg/nkg_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/engine/recording_dialogue_test_support.h"
#include "difmix/nkg/nkg_test_support.h"
#include "difmix/nkg/run_nkg.h"

namespace difmix::nkg {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Writes colour changes into the output as "<fg/bg>", so a test sees where they fall.
class ColourMarks : public RecordingRunScreen {
  public:
    explicit ColourMarks(StringSink& out) : out_(out) {}
    void setColours(int fg, int bg) override {
        out_.write("<" + std::to_string(fg) + "/" + std::to_string(bg) + ">");
    }
    void clearScreen() override { out_.write("<clear>"); }

  private:
    StringSink& out_;
};

struct NkgRunning {
    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    NkgRunReport report;
};

void run(const CellTable& cells, NkgRunning& r, int caseIndex = 0) {
    RunIo io{r.out, r.dialogue, r.screen, r.control};
    r.report = runNkg(cells, Config{}, caseIndex, io);
}

NkgResult resultOf(const Site& site) {
    const NkgOutcome outcome = computeNkg(cellsOf(site), nullptr);
    EXPECT_FALSE(outcome.reason.has_value());
    return outcome.result;
}

// 40 ports of 0.15 m, 2.5 m apart (s = 5 m, L = (20 - 1) * 5 = 95 m), 2 m3/s at 30 m depth,
// a 0.1 m/s current at 60 degrees, effluent sigma-t -2 (rho_e = 0.998), ambient sigma-t 22,
// 23, 23.6, 24 at 0, 10, 20, 30 m.
Site realisticSite() {
    Site s;
    s.hang = 60;
    s.ambient = {{0, 22.0}, {10, 23.0}, {20, 23.6}, {30, 24.0}};
    return s;
}

TEST(NkgRealisticCase, BlockMatchesTheHandCalculation) {
    // By hand:
    //   rho_p = 1.024, g' = 9.807 * 0.026 / 1.024 = 0.249006, b = g' * 2 / 95 = 0.00524223,
    //   F = 0.1^3 / b = 0.190759 (regime B, F < 1).
    //   N = sqrt(9.807 * (1.024 - 1.022) / (1.024 * 30)) = 0.0252681, b^(1/3) = 0.173731,
    //   l_b = 6.87490; u_j = 8 / (pi * 40 * 0.0225) = 2.82942, m = u_j * 2 / 95 = 0.0595667,
    //   b^(2/3) = 0.0301823, l_m = 1.97357 (l_m / l_b = 0.287118); s / l_b = 0.727284.
    //   F_j = 2.82942 / sqrt(0.249006 * 0.15) = 14.6402.
    //   a = (0.727284 - 0.31) / 1.61 = 0.259182, c = 0.290394; Zp = 2.911018, Zj = 2.229591,
    //   R = 2.713140, z_e = 18.6525 < 30: trapped.
    //   Iteration (dz, rho(H - dz), N, l_b, R, z_e):
    //     1: 18.6525, 1.0230808, 0.0217242, 7.99642, 2.73550, 19.4580
    //     2: 19.4580, 1.0230325, 0.0218218, 7.96065, 2.73505, 20.0367
    //     3: 20.0367, 1.0229963, 0.0219028, 7.93119, 2.73466, 20.4498
    //     4: 20.4498, 1.0229550, 0.0221221, 7.85256, 2.73358, 20.7037
    //     5: 20.7037, 1.0229296, 0.0222516, 7.80687, 2.73293, 20.8617 (|dz - z_e| / z_e < 1 %)
    //   s / l_b = 5 / 7.80687 = 0.640461, l_m / l_b = 0.252842: still regime B.
    //   S_d = P - (P - Q_p) * 30 / 90 with P = 2.19 * F^(1/6) - 0.52 = 1.149706 and
    //   Q_p = 1.25 * F^(1/9) = 1.023608: S_d = 1.107674.
    //   S_m = 1.107674 * 95 * 0.0301823 / 2 / 0.0222516 = 71.3545, S_fa = 82.0576.
    //   h_e = 0.89 * 20.8617 = 18.5669 (T_B, F <= 10, theta >= 45), z_m = 0.67 * z_e = 13.9773,
    //   x_i = 8.5 * F^(1/3) * l_b = 8.5 * 0.575637 * 7.80687 = 38.1995.
    //   Width (40 - 1) * 5 + 0.15 = 195.15, width * h_e * u / Q = 181.167.
    CellTable cells = cellsOf(realisticSite());
    cells.setTitle("Outfall A");
    NkgRunning r;
    run(cells, r);
    EXPECT_EQ(r.out.text(),
              "\n"
              "                                   NKG\n"
              "\n"
              " Case:  1: Outfall A\n"
              "\n"
              " Lengthscale ratios are: s/lb =   0.64 lm/lb =   0.25\n"
              " Froude number, u3/b =            0.19\n"
              " Jet Froude number, Fj =         14.6\n"
              "\n"
              " Rise height to top of wastefield, ze =  20.9 m\n"
              " Wastefield submergence below surface =   9.1 m\n"
              " Wastefield thickness, he =              18.6 m\n"
              " Height to level of cmax, zm =           14.0 m\n"
              " Length of initial mixing region, xi =   38.2 m\n"
              "\n"
              " Minimum dilution,       Sm =    71.4\n"
              " Flux-average dilution, Sfa =    82.1 ( 1.15 x Sm)\n"
              "Wastefield width:     195.15m   Avg. flux dilution (width*he*u/Q):      181.2\n"
              "\n"
              "No farfield prediction; far dif, far inc, far dis, or far vel defined?\n");
    EXPECT_EQ(r.report.result.steps, 5);
    EXPECT_NEAR(r.report.result.Sm, 71.3545, 1e-3);
    EXPECT_NEAR(r.report.result.N, 0.0222516, 1e-7);
    EXPECT_TRUE(r.dialogue.questions.empty());  // a file destination waits for no key
}

TEST(NkgGeometry, FourPortsTenApartSpanTwentyMetres) {
    Site site;
    site.np = 4;
    site.spc = 10;
    const NkgResult r = resultOf(site);
    EXPECT_DOUBLE_EQ(r.s, 20);
    EXPECT_DOUBLE_EQ(r.L, 20);
}

TEST(NkgGeometry, CloseWeakPortsActAsALinePlume) {
    // 100 ports 0.5 m apart (s = 1 m, L = 49 m), 1 m3/s through 0.3 m ports at 50 m, sigma-t
    // 23 to 24 over the depth, a 0.01 m/s current. By hand: g' = 9.807 * 0.026 / 1.024 =
    // 0.249008, b = g' / 49 = 0.00508180, F = 1e-6 / b = 0.000197 (every low-F constant),
    // N = sqrt(9.807 * 0.001 / (1.024 * 50)) = 0.0138399, l_b = b^(1/3) / N = 0.171924 / N
    // = 12.4224, s / l_b = 0.0805; u_j = 4 / (pi * 100 * 0.09) = 0.141471, m = u_j / 49,
    // l_m = m / b^(2/3) = 0.00288717 / 0.0295578 = 0.0976797, l_m / l_b = 0.00786: regime A.
    // z_e = 2.6 * l_b = 32.298; the profile is linear, so one step of the trapped iteration
    // finds the same N. h_e = 1.8 * l_b = 22.360, z_m = 1.7 * l_b = 21.118, x_i = 2 * l_b =
    // 24.845, S_m = 0.97 * 49 * 0.0295578 / 1 / N = 101.510.
    Site site{.qt = 1, .np = 100, .dia = 0.3, .spc = 0.5, .pdep = 50, .uw = 0.01};
    site.ambient = {{0, 23.0}, {50, 24.0}};
    const NkgResult r = resultOf(site);
    EXPECT_TRUE(r.linePlume);
    EXPECT_EQ(r.steps, 1);
    EXPECT_NEAR(r.lb, 12.4224, 1e-4);
    EXPECT_NEAR(r.ze, 32.298, 1e-3);
    EXPECT_NEAR(r.he, 22.360, 1e-3);
    EXPECT_NEAR(r.zm, 21.118, 1e-3);
    EXPECT_NEAR(r.xi, 24.845, 1e-3);
    EXPECT_NEAR(r.Sm, 101.510, 1e-3);
    EXPECT_NEAR(r.Sfa, 1.15 * 101.510, 1e-3);
}

TEST(NkgGeometry, ACurrentFromTheOtherSideRisesAsFromThisSide) {
    // 100 ports 0.5 m apart, 1 m3/s through 0.05 m ports at 50 m, sigma-t 23 to 24, a
    // 0.5 m/s current. By hand: b = 0.00508175, F = 0.125 / b = 24.5978, l_b = 12.4224
    // (s / l_b = 0.0805: a = 0); u_j = 4 / (pi * 100 * 0.0025) = 5.09296, l_m = u_j / 49 /
    // b^(2/3) = 3.51640, l_m / l_b = 0.283070 (regime B, c = 0.276900). Perpendicular:
    // Zp = 2.6 / F^(1/6) = 1.524605, Zj = 2 / F^(1/8) = 1.340195, R = 1.473542, z_e = R * l_b
    // = 18.305 m, and the linear profile keeps N in the trapped step. At 135 degrees the
    // current meets the diffuser at 45 from the other side, where the perpendicular values
    // hold as well; the interpolation line continued past 90 would give -3.0 m.
    Site site{.qt = 1, .np = 100, .dia = 0.05, .spc = 0.5, .pdep = 50, .uw = 0.5, .hang = 135};
    site.ambient = {{0, 23.0}, {50, 24.0}};
    const NkgResult r = resultOf(site);
    EXPECT_FALSE(r.linePlume);
    EXPECT_NEAR(r.ze, 18.305, 1e-3);
}

TEST(NkgStratification, AUniformColumnRaisesThePortDensity) {
    Site site;
    site.ambient = {{0, 25.0}, {30, 25.0}};
    const NkgResult r = resultOf(site);
    EXPECT_NEAR(r.rhoP, 1.025 + 1e-5, 1e-12);
    EXPECT_TRUE(std::isfinite(r.N));
    EXPECT_GT(r.N, 0);
    // b keeps the reduced gravity of the port water as it is: 9.807 * 0.027 / 1.025 * 2 / 95.
    EXPECT_NEAR(r.b, 0.258330732 * 2 / 95, 1e-9);
    // The jet Froude number takes the raised one: u_j = 8 / (pi * 40 * 0.0225) = 2.829421,
    // g' = 9.807 * 0.02701 / 1.02501 = 0.258423889, F_j = u_j / sqrt(g' * 0.15) = 14.370956
    // (14.373546 without the raise).
    EXPECT_NEAR(r.Fj, 14.370956, 1e-5);
}

TEST(NkgStratification, ASurfacingWastefieldEndsAtTheDepth) {
    // 20 ports, 0.5 m3/s at 10 m in a uniform column: z_e = 2.6 * l_b = 129 m at first, then
    // l_b := H / R converges in six steps to l_b = 4.1359, z_e = 10.0051 (by hand).
    Site site{.qt = 0.5, .np = 20, .dia = 0.1, .spc = 2, .pdep = 10, .uw = 0.05};
    site.ambient = {{0, 25.0}, {10, 25.0}};
    NkgRunning r;
    run(cellsOf(site), r);
    const NkgResult& res = r.report.result;
    EXPECT_TRUE(res.surfacing);
    EXPECT_FALSE(res.truncated);
    EXPECT_LE(std::fabs(res.ze - 10) / 10, 0.001);
    EXPECT_NEAR(res.ze, 10.0051, 1e-3);
    EXPECT_THAT(r.out.text(),
                HasSubstr(" Wastefield submergence below surface =   0.0 m    PLUME SURFACES\n"));
    EXPECT_THAT(r.out.text(), Not(HasSubstr("CAUTION")));
}

TEST(NkgStratification, AFlippingSurfacingIterationEndsWithACaution) {
    // 30 ports 20 m apart at 15 m in an uniform column with a 0.8 m/s current:
    // l_b := H / R alternates between s/l_b = 1.75 (z_e = 21.0 m) and s/l_b = 2.45
    // (z_e = 10.7 m) for ever.
    Site site{.qt = 2, .np = 30, .dia = 0.1, .spc = 10, .pdep = 15, .uw = 0.8};
    site.ambient = {{0, 25.0}, {15, 25.0}};
    StringSink out;
    ColourMarks screen(out);
    RecordingDialogue dialogue;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    const NkgRunReport report = runNkg(cellsOf(site), Config{}, 0, io);
    EXPECT_TRUE(report.result.truncated);
    EXPECT_EQ(report.result.steps, kMaxIterations);
    // Neither of the two states is the answer; the branch is the one of a wastefield that
    // reaches the surface, so the rise is the depth (not 10.7 m, nor 21.0 m in 15 m of water).
    EXPECT_DOUBLE_EQ(report.result.ze, 15);
    EXPECT_THAT(out.text(),
                HasSubstr(" Rise height to top of wastefield, ze =  15.0 m\n"
                          " Wastefield submergence below surface =   0.0 m    PLUME SURFACES\n"));
    EXPECT_THAT(out.text(),
                HasSubstr("<15/1>CAUTION: convergence criterion not met after  20 steps.  "
                          "Process truncated.\n"));
    // s/l_b beyond 1.92: the warning, on red, then back to the block's blue.
    EXPECT_THAT(out.text(),
                HasSubstr("<15/4> Results extrapolated beyond their experimental values, may be "
                          "unreliable\n<15/1>"));
    EXPECT_EQ(out.text().rfind("<15/1><clear>", 0), 0u);  // the run starts white on blue
    EXPECT_EQ(report.warnings.size(), 2u);
}

TEST(NkgStratification, ATrappedRiseAboveTheDepthEndsAtTheDepth) {
    // 30 ports, 0.5 m3/s at 20 m; sigma-t 18 at the surface, 23.899 at 2 m, 23.9 at the port.
    // By hand: b = 0.00221493, F = 0.02^3 / b = 0.00361 (regime B from the first step on),
    // z_e = 8.77 m at first; the top of the wastefield then finds nearly uniform water and the
    // trapped iteration swings between about 17 m and 129 m, ending after 20 steps at
    // z_e = (3 * 27.99 + 3.397 * 2.901) / 4 = 23.45 m: above the 20 m of water.
    Site site{.qt = 0.5, .np = 30, .dia = 0.15, .spc = 2, .pdep = 20, .uw = 0.02};
    site.ambient = {{0, 18.0}, {2, 23.899}, {20, 23.9}};
    NkgRunning r;
    run(cellsOf(site), r);
    const NkgResult& res = r.report.result;
    EXPECT_FALSE(res.surfacing);
    EXPECT_TRUE(res.truncated);
    EXPECT_DOUBLE_EQ(res.ze, 20);
    EXPECT_NEAR(res.he, 0.75 * 20, 1e-12);  // T_B for F <= 0.1, on the rise as reported
    EXPECT_NEAR(res.zm, 0.67 * 20, 1e-12);
    EXPECT_THAT(r.out.text(),
                HasSubstr(" Rise height to top of wastefield, ze =  20.0 m\n"
                          " Wastefield submergence below surface =   0.0 m    PLUME SURFACES\n"));
    EXPECT_THAT(r.out.text(), HasSubstr("CAUTION: convergence criterion not met after  20 steps."));
}

TEST(NkgIncompatible, WritesOneLineWithTheReason) {
    struct Case {
        std::string name;
        void (*spoil)(CellTable&);
        std::string reason;
    };
    const Case cases[] = {
        {"no SP", [](CellTable& t) { t.setCellState(kSP, CellState::Empty); },
         "stratification not defined"},
        {"no current", [](CellTable& t) { t.setCellState(kUw, CellState::Empty); },
         "effluent density or current no"},
        {"no effluent density", [](CellTable& t) { t.setCellState(kDen, CellState::Empty); },
         "effluent density or current no"},
        {"SP checked before den",
         [](CellTable& t) {
             t.setCellState(kSP, CellState::Empty);
             t.setCellState(kDen, CellState::Empty);
         },
         "stratification not defined"},
        {"first row without density",
         [](CellTable& t) { t.setCellState(densityCell(1), CellState::Empty); },
         "no ambient depth and density"},
        {"effluent heavier than the port water", [](CellTable& t) { put(t, kDen, 24.5); },
         "negative buoyancy"},
        // Lighter water at the port than at the surface: N^2 < 0.
        {"unstable column",
         [](CellTable& t) {
             put(t, densityCell(1), 24.0);
             put(t, densityCell(2), 22.0);
         },
         "ambient density not stable"},
        // Effluent as dense as the port water: no buoyancy flux, no length scales.
        {"neutral effluent", [](CellTable& t) { put(t, kDen, 24.0); }, "results not finite"},
    };
    for (const Case& c : cases) {
        CellTable cells = cellsOf(Site{});
        c.spoil(cells);
        NkgRunning r;
        run(cells, r);
        EXPECT_EQ(r.out.text(), " NKG not compatible with input conditions: " + c.reason + "\n")
            << c.name;
        EXPECT_TRUE(r.report.reason.has_value()) << c.name;
        EXPECT_LE(c.reason.size(), 30u) << c.name;
    }
}

TEST(NkgBlock, AspirationDominatedWithoutTovanekFlow) {
    Site site = realisticSite();
    site.ftov = 0.05;
    NkgRunning r;
    run(cellsOf(site), r, 11);
    EXPECT_THAT(r.out.text(), HasSubstr(" Case: 12: "));
    EXPECT_THAT(r.out.text(),
                HasSubstr("\n Tovanek Fr. # < 0.1 (aspiration dominated), no avg. flux dilution "
                          "formed\n"));
    EXPECT_THAT(r.out.text(), Not(HasSubstr("Wastefield width")));
}

}  // namespace
}  // namespace difmix::nkg
