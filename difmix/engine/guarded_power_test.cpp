// The guarded power: its special cases and its two messages.
#include "difmix/engine/guarded_power.h"

#include <gtest/gtest.h>

#include <cmath>

#include "difmix/engine/recording_dialogue_test_support.h"

namespace difmix {
namespace {

TEST(GuardedPower, ComputesOrReports) {
    struct Case {
        double x, y;
        double expected;  // NaN: a message is written
        std::vector<std::string> written;
    };
    const double fail = std::nan("");
    const std::string invalid(kInvalidLogMessage);
    const std::string overflow(kOverflowMessage);
    const Case cases[] = {
        {0, 0, 1, {}},
        {-8, 0, 1, {}},
        {0, 2, 0, {}},
        {2, 0.5, 1.4142136, {}},
        {10, 17, 1e17, {}},  // t = 39.1, just inside
        {0, -1, fail, {"\a", invalid}},
        {-8, 1.0 / 3.0, fail, {"\a", invalid}},  // no real cube root of a negative number
        {10, 18, fail, {overflow}},              // t = 41.4
        {10, -18, fail, {overflow}},             // tiny results overflow the same way
    };
    for (const Case& c : cases) {
        RecordingDialogue out;
        const double r = guardedPower(c.x, c.y, &out);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(r)) << c.x << "^" << c.y;
        } else {
            EXPECT_NEAR(r, c.expected, std::fabs(c.expected) * 1e-7) << c.x << "^" << c.y;
        }
        EXPECT_EQ(out.cursorText, c.written) << c.x << "^" << c.y;
    }
}

}  // namespace
}  // namespace difmix
