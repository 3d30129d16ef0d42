// The 6-byte Real: known byte patterns, exact round trips and the rounding to 40 bits.
#include "difmix/cases/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace difmix {
namespace {

using Bytes = Real48::Bytes;

TEST(Real48, KnownBytePatterns) {
    struct Case {
        double value;
        Bytes bytes;
    };
    // Hand-encoded: exponent byte = binary exponent + 129, then the 39 fraction bits least
    // significant byte first, sign in the top bit of the last byte.
    const Case cases[] = {
        {0.0, {0, 0, 0, 0, 0, 0}},
        {1.0, {0x81, 0, 0, 0, 0, 0x00}},
        {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
        {0.5, {0x80, 0, 0, 0, 0, 0}},
        {2.0, {0x82, 0, 0, 0, 0, 0}},
        {10.0, {0x84, 0, 0, 0, 0, 0x20}},    // 1.25 * 2^3
        {-0.75, {0x80, 0, 0, 0, 0, 0xC0}},   // -1.5 * 2^-1
        {1000.0, {0x8A, 0, 0, 0, 0, 0x7A}},  // 1.953125 * 2^9
        {kSentinel, {0xD4, 0x96, 0x3D, 0xAD, 0xDF, 0x82}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Real48::fromDouble(c.value).bytes(), c.bytes) << c.value;
        EXPECT_EQ(Real48(c.bytes).toDouble(), c.value) << c.value;
    }
}

TEST(Real48, SentinelIsTheDocumentedValue) {
    EXPECT_NEAR(kSentinel, -9.88854e24, 1e19);
    EXPECT_FALSE(isComputed(kSentinel));
    EXPECT_TRUE(isComputed(std::nextafter(kSentinel, 0.0)));
    EXPECT_TRUE(isComputed(-1e24));
    EXPECT_FALSE(isComputed(-1e25));
}

TEST(Real48, EveryRealSurvivesARoundTripThroughDouble) {
    // A spread of patterns, including the extreme exponents and full mantissas.
    for (int exp : {1, 2, 100, 129, 200, 254, 255}) {
        for (std::uint64_t frac : {0ull, 1ull, 0x2DFAD3D96ull, 0x7FFFFFFFFFull, 0x5555555555ull}) {
            for (int sign : {0, 1}) {
                Bytes b{static_cast<std::uint8_t>(exp)};
                for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<std::uint8_t>(frac >> (8 * i));
                b[5] = static_cast<std::uint8_t>((b[5] & 0x7F) | (sign << 7));
                const double d = Real48(b).toDouble();
                EXPECT_EQ(Real48::fromDouble(d).bytes(), b) << exp << " " << frac;
                EXPECT_EQ(roundToReal48(d), d);
            }
        }
    }
}

TEST(Real48, RandomValuesRoundToTheNearestReal) {
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-120, 120);
    for (int i = 0; i < 20000; ++i) {
        const double x = std::ldexp(mantissa(gen), exponent(gen)) * (i % 2 ? -1 : 1);
        const double r = roundToReal48(x);
        const double halfUlp = std::ldexp(1.0, std::ilogb(x) - 40);
        ASSERT_LE(std::fabs(x - r), halfUlp) << x;
        ASSERT_EQ(Real48::fromDouble(x).toDouble(), r) << x;
        ASSERT_EQ(roundToReal48(r), r) << x;
    }
}

TEST(Real48, ZeroExponentByteMeansZeroWhateverTheMantissa) {
    EXPECT_EQ(Real48(Bytes{0, 0xFF, 0x12, 0x34, 0x56, 0xFF}).toDouble(), 0.0);
}

TEST(Real48, RoundsToFortyBitsTiesToEven) {
    const double ulp = std::ldexp(1.0, -39);  // spacing of Reals in [1, 2)
    EXPECT_EQ(roundToReal48(1.0 + ulp / 4), 1.0);
    EXPECT_EQ(roundToReal48(1.0 + 3 * ulp / 4), 1.0 + ulp);
    EXPECT_EQ(roundToReal48(1.0 + ulp / 2), 1.0);                // tie: even stays
    EXPECT_EQ(roundToReal48(1.0 + 3 * ulp / 2), 1.0 + 2 * ulp);  // tie: odd goes up
    EXPECT_EQ(roundToReal48(2.0 - ulp / 4), 2.0);                // carry into the exponent
    EXPECT_EQ(roundToReal48(-(1.0 + 3 * ulp / 4)), -(1.0 + ulp));
    // 0.1 is not a Real: its rounding differs from the double but by less than half a Real ulp.
    const double r = roundToReal48(0.1);
    EXPECT_NE(r, 0.1);
    EXPECT_LE(std::fabs(r - 0.1), std::ldexp(1.0, -4 - 40));
    EXPECT_EQ(Real48::fromDouble(0.1).toDouble(), r);
}

TEST(Real48, OutOfRangeValues) {
    const double tiny = std::ldexp(1.0, -130);
    EXPECT_EQ(roundToReal48(tiny), 0.0);
    EXPECT_EQ(Real48::fromDouble(tiny).bytes(), Bytes{});
    EXPECT_EQ(Real48::fromDouble(std::ldexp(1.0, -128)).bytes()[0], 1);  // smallest Real

    EXPECT_TRUE(std::isinf(roundToReal48(1e39)));
    EXPECT_EQ(roundToReal48(kReal48Max), kReal48Max);
    EXPECT_EQ(Real48::fromDouble(1e39).toDouble(), kReal48Max);
    EXPECT_EQ(Real48::fromDouble(-HUGE_VAL).toDouble(), -kReal48Max);
    EXPECT_EQ(Real48::fromDouble(std::numeric_limits<double>::quiet_NaN()).toDouble(), kSentinel);
    EXPECT_TRUE(std::isnan(roundToReal48(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace difmix
