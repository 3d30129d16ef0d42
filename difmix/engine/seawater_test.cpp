// Sigma-t and its inversions against hand-evaluated values of the Knudsen-Ekman formula.
#include "difmix/engine/seawater.h"

#include <gtest/gtest.h>

#include <cmath>

#include "difmix/engine/recording_dialogue_test_support.h"

namespace difmix {
namespace {

TEST(SigmaT, MatchesHandEvaluatedFormula) {
    struct Case {
        double s, t, expected, tolerance;
    };
    // Values evaluated by hand from the formula's five steps.
    const Case cases[] = {
        {35, 0, 28.130, 0.0005},
        {0, 4, 0.0387, 0.00005},
        {0, 20, -1.7328, 0.00005},
        {35, 10, 26.974, 0.0005},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(sigmaT(c.s, c.t), c.expected, c.tolerance) << "S=" << c.s << " T=" << c.t;
    }
}

TEST(SalinityInversion, RecoversSalinityAndGivesUpOnImpossibleDensity) {
    const auto s = salinityFromSigmaT(10.0, sigmaT(30.0, 10.0));
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(*s, 30.0, 1e-6);
    // Any density is reachable by some salinity along the cubic, but a NaN never settles.
    EXPECT_FALSE(salinityFromSigmaT(10.0, std::nan("")).has_value());
}

TEST(TemperatureInversion, FreshWaterHasTwoRootsAndAsks) {
    RecordingDialogue dialogue;
    dialogue.pressKeys("a");
    const auto t = temperatureFromSigmaT(0.0, -0.01, -9.88854e24, dialogue);
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(*t, 1.5345, 0.00005);
    ASSERT_EQ(dialogue.questions.size(), 1u);
    EXPECT_EQ(dialogue.questions[0], "Temperature ~A)      1.535 or ~<key~>      6.470? ");

    // Any other key takes the warmer root.
    dialogue.pressKeys("x");
    const auto warm = temperatureFromSigmaT(0.0, -0.01, -9.88854e24, dialogue);
    ASSERT_TRUE(warm.has_value());
    EXPECT_NEAR(*warm, 6.4697, 0.00005);

    // An extended key answers with its scan code: F7 (65) reads as "A".
    dialogue.pressExtended(65);
    const auto f7 = temperatureFromSigmaT(0.0, -0.01, -9.88854e24, dialogue);
    ASSERT_TRUE(f7.has_value());
    EXPECT_NEAR(*f7, 1.5345, 0.00005);
}

// The previous value steers the choice when it prints like one of the roots (4 digits).
TEST(TemperatureInversion, PreviousChoiceIsKeptWithoutAsking) {
    RecordingDialogue dialogue;
    const auto first = temperatureFromSigmaT(0.0, -0.01, 6.47, dialogue);
    ASSERT_TRUE(first.has_value());
    EXPECT_NEAR(*first, 6.4697, 0.00005);
    const auto second = temperatureFromSigmaT(0.0, -0.01, 1.535, dialogue);
    ASSERT_TRUE(second.has_value());
    EXPECT_NEAR(*second, 1.5345, 0.00005);
    EXPECT_TRUE(dialogue.questions.empty());
}

TEST(TemperatureInversion, SeaWaterTakesTheWarmRootSilently) {
    struct Case {
        double s, t;
    };
    const Case cases[] = {
        {35, 10},  // the search from -4 settles near -14.9, beyond the physical range
        {33, 18},  // the search from -4 overshoots the flat top and never settles
        {36, 4},
    };
    for (const Case& c : cases) {
        RecordingDialogue dialogue;
        const auto t = temperatureFromSigmaT(c.s, sigmaT(c.s, c.t), 0.0, dialogue);
        ASSERT_TRUE(t.has_value()) << "S=" << c.s << " T=" << c.t;
        EXPECT_NEAR(*t, c.t, 1e-5) << "S=" << c.s << " T=" << c.t;
        EXPECT_TRUE(dialogue.questions.empty()) << "S=" << c.s << " T=" << c.t;
    }
}

TEST(TemperatureInversion, DensityAboveFreshWaterMaximumHasNoRoot) {
    RecordingDialogue dialogue;
    EXPECT_FALSE(temperatureFromSigmaT(0.0, 0.5, 0.0, dialogue).has_value());
    EXPECT_TRUE(dialogue.questions.empty());
}

TEST(RootSearch, NeedsTheFullIterationBudgetToFail) {
    // Linear f: one Newton step lands on the root, the second confirms it.
    int calls = 0;
    const auto linear = [&calls](double x) {
        ++calls;
        return 2.0 * x;
    };
    const auto root = searchRoot(linear, 3.0, 0.0);
    ASSERT_TRUE(root.has_value());
    EXPECT_NEAR(*root, 1.5, 1e-6);
    EXPECT_EQ(calls, 4);
    // A flat f always corrects by exactly the tolerance, so it runs out of iterations.
    EXPECT_FALSE(searchRoot([](double) { return 0.0; }, 1.0, 0.0).has_value());
}

}  // namespace
}  // namespace difmix
