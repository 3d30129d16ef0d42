// The plume's cube root on floats of every exponent and sign, against the cube root in double
// precision: it must be faithful (off by less than one unit in the last place of the float).
// It is not compared bit for bit with the C library's cbrtf, which differs between libraries.
#include "riscol/cube_root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace riscol {
namespace {

TEST(RiscolCubeRoot, IsFaithfulOnFloatsOfEveryExponent) {
    // Every 61st bit pattern (a prime stride, so every exponent meets many mantissas), NaN
    // left out: about 70 million floats. The double cube root is exact to about 1e-16, far
    // below a float's unit in the last place.
    long compared = 0;
    for (std::uint64_t b = 0; b < (1ull << 32); b += 61) {
        const auto pattern = static_cast<std::uint32_t>(b);
        float x = 0;
        std::memcpy(&x, &pattern, sizeof x);
        if (std::isnan(x) || std::isinf(x)) continue;
        const double exact = std::cbrt(static_cast<double>(x));
        const float actual = singleCubeRoot(x);
        const double ulp = std::nextafter(std::fabs(actual), std::numeric_limits<float>::max()) -
                           std::fabs(actual);
        ASSERT_LT(std::fabs(actual - exact), ulp)
            << "bits " << std::hex << pattern << ": " << actual << " vs " << exact;
        ++compared;
    }
    EXPECT_GT(compared, 70'000'000);
    EXPECT_EQ(singleCubeRoot(27.0f), 3.0f);
    EXPECT_EQ(singleCubeRoot(-0.125f), -0.5f);
    EXPECT_EQ(singleCubeRoot(0.0f), 0.0f);
    EXPECT_EQ(singleCubeRoot(std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(singleCubeRoot(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace riscol
