// The plume's cube root against the C library's on floats of every exponent and sign.
#include "riscol/cube_root.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace riscol {
namespace {

TEST(RiscolCubeRoot, IsBitForBitTheLibraryCubeRoot) {
    // Every 61st bit pattern (a prime stride, so every exponent meets many mantissas), NaN
    // left out: about 70 million floats.
    long compared = 0;
    for (std::uint64_t b = 0; b < (1ull << 32); b += 61) {
        const auto pattern = static_cast<std::uint32_t>(b);
        float x = 0;
        std::memcpy(&x, &pattern, sizeof x);
        if (std::isnan(x)) continue;
        const float expected = std::cbrt(x);
        const float actual = singleCubeRoot(x);
        ASSERT_EQ(std::memcmp(&expected, &actual, sizeof x), 0)
            << "bits " << std::hex << pattern << ": " << expected << " vs " << actual;
        ++compared;
    }
    EXPECT_GT(compared, 70'000'000);
    EXPECT_EQ(singleCubeRoot(27.0f), 3.0f);
    EXPECT_EQ(singleCubeRoot(-0.125f), -0.5f);
    EXPECT_EQ(singleCubeRoot(std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace riscol
