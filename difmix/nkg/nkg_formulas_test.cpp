// The fitted ratios checked against hand evaluations. F = 64 = 2^6 keeps the powers exact:
// F^(1/24) = 2^(1/4) = 1.189207, F^(1/15) = 2^(2/5) = 1.319508, F^(1/9) = 2^(2/3) = 1.587401,
// F^(1/8) = 2^(3/4) = 1.681793, F^(1/6) = 2, F^(1/4) = 2^(3/2) = 2.828427, F^(1/3) = 4.
#include "difmix/nkg/nkg_formulas.h"

#include <gtest/gtest.h>

#include <string>

namespace difmix::nkg {
namespace {

constexpr double kTol = 1e-6;

TEST(NkgRiseRatio, FollowsRegimeFroudeNumberAndAngle) {
    struct Case {
        std::string name;
        double F;
        Ratios r;
        double theta;
        double expected;
    };
    const NkgFormulas f(nullptr);
    const Ratios lineA{0.2, 0.1};
    const Ratios halfway{0.31 + 0.5 * 1.61, 0.2 + 0.5 * 0.3};  // a = 0.5, c = 0.5
    const Case cases[] = {
        {"A weak current takes the constant", 0.05, lineA, 90, 2.6},
        {"A perpendicular: 2.6 / 64^(1/6)", 64, lineA, 90, 1.3},
        {"A parallel: 2.6 / 2^(1/4)", 64, lineA, 0, 2.6 / 1.189207115},
        {"A at 30 deg: Qp - (Qp - P) * 30/45", 64, lineA, 30,
         2.186330680 - (2.186330680 - 1.3) * 30 / 45},
        // Above 90 the current comes from the other side: 120 is 60, 150 is 30.
        {"A at 120 deg mirrors 60", 64, lineA, 120, 1.3},
        {"A at 150 deg mirrors 30", 64, lineA, 150, 1.595443560},
        {"A at 180 deg mirrors 0", 64, lineA, 180, 2.186330680},
        // A diffuser is a line: turning the current by 180 degrees changes nothing, so 200 is
        // 20 (2.186331 - 0.886331 * 20/45) and 270 is perpendicular again.
        {"A at 200 deg is 20", 64, lineA, 200, 1.792405930},
        {"A at 270 deg is perpendicular", 64, lineA, 270, 1.3},
        {"A at 300 deg mirrors 60", 64, lineA, 300, 1.3},
        // s/l_b = 2.5: a = 1; l_m/l_b = 0.1: c = 0; F < 1: Zp = 1.2 + 2.6.
        {"B separate plumes, weak current", 0.5, {2.5, 0.1}, 90, 3.8},
        // c = 1 (l_m/l_b beyond 0.5): Zj = 0.5 + 2.1.
        {"B separate jets, weak current", 0.5, {2.5, 0.8}, 90, 2.6},
        // Zp = (3.3/1.189207 - 1.3) * 0.5 + 1.3 = 2.037479; Zj = 2.3 / 1.681793 = 1.367588.
        {"B halfway, perpendicular", 64, halfway, 90, (2.037479 + 1.367588) / 2},
        // Zp = 2.8 / 1.189207 = 2.354511; Zj = 2.25 / 1.319508 = 1.705180.
        {"B halfway, parallel", 64, halfway, 0, (2.354511 + 1.705180) / 2},
        // Zp = 2.354511 - (2.354511 - 2.037479) * 2/3 = 2.143156;
        // Zj = 1.705180 - (1.705180 - 1.367588) * 2/3 = 1.480119.
        {"B halfway, 30 deg", 64, halfway, 30, (2.143156 + 1.480119) / 2},
        // Above 90 the current meets the diffuser from the other side, as in regime A: the
        // line from the parallel values through the perpendicular ones, continued past 90,
        // would halve the rise at 91 degrees and make it negative by 135.
        {"B halfway, 135 deg mirrors 45", 64, halfway, 135, (2.037479 + 1.367588) / 2},
        {"B halfway, 150 deg mirrors 30", 64, halfway, 150, (2.143156 + 1.480119) / 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(f.riseRatio(c.F, c.r, c.theta), c.expected, 2e-6) << c.name;
}

TEST(NkgFittedValues, TakeLowCurrentConstantsAndAngleValues) {
    struct Case {
        std::string name;
        double F, theta;
        double Sd, TA, TB, ZA, X;
    };
    const NkgFormulas f(nullptr);
    const Case cases[] = {
        {"weak current F = 0.05", 0.05, 90, 0.97, 1.8, 0.75, 1.7, 2},
        // T_A and Z_A have middle constants for 0.1 < F <= 1; S_d = 2.19 * 0.5^(1/6) - 0.52.
        {"moderate current F = 0.5", 0.5, 90, 2.19 * 0.890899 - 0.52, 2.0, 0.89, 1.9,
         8.5 * 0.7937005},
        // S_d = 2.19 * 2 - 0.52; T_A = 2 / 1.681793; Z_A = 1.9 / 2.828427; X = 8.5 * 4.
        {"F = 64 perpendicular", 64, 90, 3.86, 1.189207, 0.95, 0.671751, 34},
        // S_d = 1.25 * 1.587401; Z_A = 2.45 / 1.587401 (F > 10); X = 10 * 2.
        {"F = 64 parallel", 64, 0, 1.984251, 2.0, 0.82, 1.543403, 20},
        // S_d halfway between 3.86 and 1.984251; T_A = 2 - (2 - 1.189207) * 2/3; at 45 and
        // above T_B and X take P.
        {"F = 64 at 45 deg", 64, 45, 2.922126, 1.189207, 0.95, 0.671751, 34},
        {"F = 64 at 30 deg", 64, 30, 3.86 - (3.86 - 1.984251) * 60 / 90, 1.459471,
         0.82 + (0.95 - 0.82) * 30 / 45, 1.543403 - (1.543403 - 0.671751) * 30 / 45,
         20 + (34 - 20) * 30.0 / 45},
        // F <= 10: T_B's P is 0.89 and Z_A's Q_p is 1.9.
        {"F = 5 parallel", 5, 0, 1.25 * 1.195813, 2.0, 0.82, 1.9, 10 * 1.3076605},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(f.minDilutionRatio(c.F, c.theta), c.Sd, kTol) << c.name;
        EXPECT_NEAR(f.thicknessLinePlume(c.F, c.theta), c.TA, kTol) << c.name;
        EXPECT_NEAR(f.thicknessOtherwise(c.F, c.theta), c.TB, kTol) << c.name;
        EXPECT_NEAR(f.maxHeightLinePlume(c.F, c.theta), c.ZA, kTol) << c.name;
        EXPECT_NEAR(f.mixingLengthRatio(c.F, c.theta), c.X, 2e-6) << c.name;
    }
}

TEST(NkgRegimes, SplitAtTheExperimentalBounds) {
    EXPECT_TRUE(isLinePlumeRegime({0.31, 0.2}));
    EXPECT_FALSE(isLinePlumeRegime({0.32, 0.1}));
    EXPECT_FALSE(isLinePlumeRegime({0.1, 0.21}));
    EXPECT_TRUE(isExtrapolated({2.5, 0.1}, 1));
    EXPECT_TRUE(isExtrapolated({1.0, 0.6}, 1));
    EXPECT_TRUE(isExtrapolated({1.0, 0.1}, 101));
    EXPECT_FALSE(isExtrapolated({1.92, 0.5}, 100));
}

}  // namespace
}  // namespace difmix::nkg
