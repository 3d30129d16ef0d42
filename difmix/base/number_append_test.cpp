// The row formatter (appendNumber, appendFixed) against the cell formatter it must copy
// exactly (formatNumber, pascalFixed): random values, ties, powers of ten and their
// neighbours, and the values whose text just fits or just misses the width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "difmix/base/number_format.h"

namespace difmix {
namespace {

double asReal(double v) {
    int e = 0;
    const double m = std::frexp(v, &e);
    return std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);
}

// Compares both forms of one value; counts and reports the first few differences.
struct Mismatches {
    int count = 0;
    void number(double v, int width, int digits) {
        std::string row = "|";
        appendNumber(row, v, width, digits);
        check(row, formatNumber(v, width, digits), v, "number", width, digits);
    }
    void fixed(double v, int width, int decimals) {
        std::string row = "|";
        appendFixed(row, v, width, decimals);
        check(row, pascalFixed(v, width, decimals), v, "fixed", width, decimals);
    }
    void tableForms(double v) {
        for (int digits = 2; digits <= 6; ++digits) number(v, 10, digits);
        fixed(v, 10, 1);
        fixed(v, 6, 1);
        fixed(v, 10, 2);
    }

  private:
    void check(const std::string& row, const std::string& expected, double v, const char* form,
               int width, int n) {
        if (row == "|" + expected) return;
        if (++count <= 10)
            ADD_FAILURE() << form << "(" << std::hexfloat << v << std::defaultfloat << " = " << v
                          << ", " << width << ", " << n << "): \"" << row.substr(1)
                          << "\", expected \"" << expected << "\"";
    }
};

// A million values in eight shards: plain doubles across the magnitudes a table holds and
// beyond, the same rounded to Reals (as inputs copied into a run are), short decimals, and
// both signs.
class RandomRowNumbers : public ::testing::TestWithParam<int> {};

TEST_P(RandomRowNumbers, SameTextAsTheCellFormatter) {
    std::mt19937_64 rng(static_cast<std::uint64_t>(GetParam()) * 7919 + 11);
    std::uniform_real_distribution<double> exponent(-18, 18);
    std::uniform_int_distribution<int> kind(0, 3);
    Mismatches m;
    for (int i = 0; i < 125000 && m.count < 10; ++i) {
        double v = std::pow(10.0, exponent(rng));
        switch (kind(rng)) {
            case 1:
                v = asReal(v);
                break;
            case 2:  // a decimal of 1..6 digits, as typed
                v = std::round(v * 1e5) / 1e5;
                break;
            case 3:
                v = asReal(std::round(v * 1e3) / 1e3);
                break;
            default:
                break;
        }
        if (rng() % 3 == 0) v = -v;
        m.number(v, 10, 4);
        m.fixed(v, 10, 1);
        if (i % 8 == 0) m.tableForms(v);
    }
    EXPECT_EQ(m.count, 0);
}
INSTANTIATE_TEST_SUITE_P(Shards, RandomRowNumbers, ::testing::Range(0, 8));

// Decimals that end in 5 just past a rounding place (84.125, 10.45 ...), as doubles, as Reals
// and their neighbours on either side: the shortest decimal rounds up where the binary value
// lies below the half.
TEST(RowNumbers, TiesAtEveryPlace) {
    std::mt19937_64 rng(5);
    Mismatches m;
    for (int n = 2; n <= 8; ++n)
        for (int exp10 = -10; exp10 <= 12; ++exp10)
            for (int k = 0; k < 6; ++k) {
                std::string text;
                text.push_back(static_cast<char>('1' + rng() % 9));
                for (int i = 1; i < n - 1; ++i) text.push_back(static_cast<char>('0' + rng() % 10));
                text += k % 2 == 0 ? "5" : "49999999999";
                const double x = std::stod(text + "e" + std::to_string(exp10));
                const double real = asReal(x);
                for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300), real,
                                 real * (1 + 0x1p-39), real * (1 - 0x1p-39)}) {
                    m.tableForms(v);
                    m.tableForms(-v);
                }
            }
    EXPECT_EQ(m.count, 0);
}

// Powers of ten and the values next to them (as doubles and as Reals), where the exponent a
// value is shown with changes, and 9.9995-like values that round up to the next power.
TEST(RowNumbers, PowersOfTenAndTheirNeighbours) {
    Mismatches m;
    for (int e = -20; e <= 20; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), asReal(p),
                         asReal(p) * (1 + 0x1p-39), asReal(p) * (1 - 0x1p-39), p * 0.99995,
                         p * 0.999949999, p * 0.9999999999995, p * 1.0000000000005}) {
            m.tableForms(v);
            m.tableForms(-v);
        }
    }
    EXPECT_EQ(m.count, 0);
}

// Values whose fixed text fills the width or is one character too wide, so that the number
// goes scientific; zero of both signs, the range ends and what is not a number.
TEST(RowNumbers, EdgesOfTheWidths) {
    Mismatches m;
    const double values[] = {0.0,         -0.0,        1e-5,
                             0.99999e-5,  1.00001e-5,  -1e-4,
                             -0.99999e-4, 9.9995e-5,   -9.99949e-5,
                             999999999.4, 999999999.6, 9999999999.,
                             1e10,        -99999999.4, -999999999.,
                             99999.95,    -9999.95,    0.00012345,
                             1e15,        0.999e15,    1e-15,
                             1.0001e-15,  1e300,       -1e-300,
                             5e-324,      1.7e308,     -0x1.05bf5a7b2cp+83,
                             INFINITY,    -INFINITY,   NAN,
                             0.05,        0.04999999,  -0.05,
                             0.25,        -0.0499999,  2.5,
                             -2.5};
    for (double v : values) {
        m.tableForms(v);
        for (int width : {1, 4, 5, 6, 8, 9, 11, 12}) {
            m.number(v, width, 4);
            m.fixed(v, width, 1);
        }
        m.number(v, 10, 1);
        m.number(v, 10, 9);
        m.number(v, 10, 12);
        m.fixed(v, 10, 0);
        m.fixed(v, 10, 16);
        m.fixed(v, 10, -1);
    }
    EXPECT_EQ(m.count, 0);
}

// A row is built in the buffer it is given: what was there stays, each number follows it.
TEST(RowNumbers, AppendsToWhatTheRowHolds) {
    std::string row = "  x";
    appendNumber(row, 1234.5678, 10, 4);
    appendFixed(row, 892.66, 10, 1);
    appendFixed(row, 0.24, 6, 1);
    EXPECT_EQ(row, "  x      1235     892.7   0.2");
}

}  // namespace
}  // namespace difmix
