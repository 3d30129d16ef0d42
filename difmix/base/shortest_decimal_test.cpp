// The shortest-decimal writer against std::to_chars, whose text it must copy exactly: random
// bit patterns, the magnitudes of a model's tables, short decimals, powers of two and ten and
// their neighbours (where the digit search's interval is lopsided), the integers around 2^53
// (where the fixed form stops being the shortest digits padded with zeros), the layout's
// switch between fixed and scientific, subnormals and the range ends.
#include "difmix/base/shortest_decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace difmix {
namespace {

struct Mismatches {
    long count = 0;
    void check(double v) {
        char expected[400];
        const auto r = std::to_chars(expected, expected + sizeof expected, v);
        std::string got = "|";
        appendShortest(got, v);
        const std::string want = "|" + std::string(expected, r.ptr);
        if (got != want && ++count <= 10)
            ADD_FAILURE() << std::hexfloat << v << ": to_chars " << want << ", written " << got;
    }
    void around(double v) {
        check(v);
        check(-v);
        check(std::nextafter(v, 0.0));
        check(std::nextafter(v, std::numeric_limits<double>::infinity()));
    }
};

TEST(ShortestDecimal, RandomValuesReadLikeToChars) {
    Mismatches m;
    std::mt19937_64 rng(20270103);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t bits = rng();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        m.check(v);
        // A table's magnitudes: a full 53-bit mantissa between 1e-12 and 1e12.
        const double mantissa = std::ldexp(static_cast<double>(rng() >> 11), -53);
        m.check(mantissa * std::pow(10.0, static_cast<int>(rng() % 25) - 12));
        // Short decimals such as typed inputs, and large ones with trailing zeros.
        m.check(static_cast<double>(rng() % 100000) / std::pow(10.0, static_cast<int>(rng() % 10)));
        m.check(static_cast<double>(rng() % 100000000) *
                std::pow(10.0, static_cast<int>(rng() % 40) - 20));
    }
    EXPECT_EQ(m.count, 0);
}

TEST(ShortestDecimal, EdgesReadLikeToChars) {
    Mismatches m;
    for (int e = -1074; e <= 1023; ++e) {
        m.around(std::ldexp(1.0, e));
        m.around(std::ldexp(1000.0, e));
    }
    for (int e = -325; e <= 308; ++e) m.around(std::pow(10.0, e));
    // 2^53 and 10^22 on both sides: where the fixed form's digits and the switch to the
    // scientific form change.
    for (long k = 0; k < 100000; ++k) {
        m.check(static_cast<double>(k));
        m.check(9007199254740992.0 - static_cast<double>(k));
        m.check(9007199254740992.0 + 2.0 * static_cast<double>(k));
        m.check(1e22 + static_cast<double>(k) * 1e7);
        m.check(1e21 - static_cast<double>(k) * 1e6);
    }
    for (double v : {0.0, -0.0, 5e-324, 2.2250738585072014e-308, 2.225073858507201e-308,
                     std::numeric_limits<double>::max(), 1e-5, 1e-4, 1e15, 1e16, 1e17, 123456.0,
                     0.0001234, 1.5, 0.1, 0.3, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        m.around(v);
    EXPECT_EQ(m.count, 0);
}

}  // namespace
}  // namespace difmix
