// The cell number formatter against the one it replaced, which found each shortest decimal by
// printing and reading back at every precision (four times per cell text) and rounded by
// printing and parsing. That formatter is kept here, unchanged, as the reference: the fast one
// must give the same text for every value.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "difmix/base/number_format.h"

namespace difmix {
namespace {
namespace reference {

// Pascal strings hold at most 255 characters; widths and decimal counts are kept in that
// range so that no request can build an enormous text.
constexpr int kMaxWidth = 255;
// Significant digits written in scientific form; more width only adds leading blanks.
constexpr int kMaxSignificant = 18;

// A non-negative decimal: value = 0.d1 d2 d3 ... x 10^point, digits without leading zeros.
// Zero has no digits.
struct Decimal {
    std::string digits;
    int point = 0;
};

// Cell values are 6-byte Reals: a 40-bit mantissa and magnitudes from 2^-128 to about 1.7E38.
constexpr int kRealMantissaBits = 40;
constexpr double kRealMin = 0x1p-128;
constexpr double kRealMax = 0x1.fffffffffep+126;

// `v` rounded to a 40-bit mantissa, ties to even.
double nearestRealMantissa(double v) {
    int e = 0;
    const double m = std::frexp(v, &e);
    return std::ldexp(std::nearbyint(std::ldexp(m, kRealMantissaBits)), e - kRealMantissaBits);
}

bool isExactReal(double v) {
    return v >= kRealMin && v <= kRealMax && nearestRealMantissa(v) == v;
}

// The shortest decimal that reads back as |v|. A value that is exactly a Real reads back
// through a Real: 10.45 held as a Real is 10.4499999999971 as a double, but "10.45" reads
// back as the same Real, and that is the decimal the rounding must start from (to "10.5").
Decimal shortestDecimal(double v) {
    Decimal d;
    v = std::fabs(v);
    if (v == 0.0) return d;
    std::array<char, 64> buf{};
    std::to_chars_result res{};
    if (isExactReal(v)) {
        for (int precision = 0; precision <= 16; ++precision) {
            res = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                std::chars_format::scientific, precision);
            double back = 0.0;
            std::from_chars(buf.data(), res.ptr, back);
            if (nearestRealMantissa(back) == v) break;
        }
    } else {
        res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    }
    std::string_view s(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    int exp10 = std::atoi(std::string(s.substr(e + 1)).c_str());
    d.point = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero (the digits are exact, so a
// 5 in the first dropped place always rounds up). keep <= 0 rounds to a power of ten or zero.
Decimal roundDigits(Decimal d, int keep) {
    int n = static_cast<int>(d.digits.size());
    if (keep >= n) return d;
    if (keep < 0) return Decimal{};
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

char digitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<std::size_t>(index)]
               : '0';
}

std::string padLeft(std::string s, int width) {
    width = std::min(width, kMaxWidth);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string nonFinite(double v, int width) {
    if (std::isnan(v)) return padLeft("NaN", width);
    return padLeft(v < 0 ? "-Inf" : "Inf", width);
}

std::string pascalFixed(double v, int width, int decimals) {
    if (decimals < 0) return pascalScientific(v, width);
    if (!std::isfinite(v)) return nonFinite(v, width);
    decimals = std::min(decimals, kMaxWidth);
    Decimal d = roundDigits(shortestDecimal(v), shortestDecimal(v).point + decimals);
    std::string out;
    if (std::signbit(v) && v != 0.0) out.push_back('-');
    if (d.point <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < d.point; ++i) out.push_back(digitAt(d, i));
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(digitAt(d, d.point + i));
    }
    return padLeft(std::move(out), width);
}

std::string pascalScientific(double v, int width) {
    if (!std::isfinite(v)) return nonFinite(v, width);
    int significant = std::clamp(width - 6, 2, kMaxSignificant);
    Decimal d = roundDigits(shortestDecimal(v), significant);
    std::string out;
    out.push_back(std::signbit(v) && v != 0.0 ? '-' : ' ');
    out.push_back(digitAt(d, 0));
    out.push_back('.');
    for (int i = 1; i < significant; ++i) out.push_back(digitAt(d, i));
    int exp10 = d.digits.empty() ? 0 : d.point - 1;
    out.push_back('E');
    out.push_back(exp10 < 0 ? '-' : '+');
    std::string e = std::to_string(std::abs(exp10));
    if (e.size() < 2) e.insert(0, 1, '0');
    out += e;
    return padLeft(std::move(out), width);
}

std::string formatNumber(double v, int width, int digits) {
    if (!std::isfinite(v)) return nonFinite(v, width);
    digits = std::clamp(digits, 1, kMaxSignificant);
    // The decimal exponent of the value itself, read from its 11-digit scientific form.
    std::string wide = pascalScientific(v, 17);
    int e = std::atoi(wide.c_str() + wide.find('E') + 1);
    // Round to the digits to be shown (one more for a negative value) and read that back.
    int roundWidth = digits + 6 + (v < 0 ? 1 : 0);
    double r = parseReal(pascalScientific(v, roundWidth)).value_or(v);
    int k = e < digits ? digits - e - 1 : 0;
    std::string fixed = pascalFixed(r, width, k);
    if (static_cast<int>(fixed.size()) <= width) return fixed;
    return padLeft(pascalScientific(v, digits + 6), width);
}

}  // namespace reference

// A Real as the sheet holds it: a double whose mantissa is cut to the Real's 40 bits (39
// stored after the implied one), with an exponent inside the Real's range.
double realFromBits(std::uint64_t bits, int exponent) {
    const std::uint64_t fraction = bits & 0x000FFFFFFFFFE000ULL;
    const std::uint64_t biased = static_cast<std::uint64_t>(exponent + 1023) << 52;
    const std::uint64_t sign = bits & 0x8000000000000000ULL;
    return std::bit_cast<double>(sign | biased | fraction);
}

// The Real next to `v` (positive) upwards or downwards.
double nextReal(double v, bool up) {
    int e = 0;
    const double m = std::frexp(v, &e);
    const double step = std::ldexp(1.0, e - 40);
    return up ? v + step : v - (m == 0.5 ? step / 2 : step);
}

struct Mismatches {
    int count = 0;
    void check(const std::string& got, const std::string& want, const char* what, double v, int a,
               int b) {
        if (got == want) return;
        if (++count <= 10) {
            std::array<char, 40> hex{};
            auto r = std::to_chars(hex.data(), hex.data() + hex.size(), v, std::chars_format::hex);
            ADD_FAILURE() << what << "(0x" << std::string(hex.data(), r.ptr) << ", " << a << ", "
                          << b << "): \"" << got << "\", reference \"" << want << '"';
        }
    }
};

// Every entry point at one value with the given arguments.
void compareAt(Mismatches& m, double v, int width, int digits, int decimals, int sciWidth) {
    m.check(formatNumber(v, 10, digits), reference::formatNumber(v, 10, digits), "formatNumber", v,
            10, digits);
    m.check(formatNumber(v, width, digits), reference::formatNumber(v, width, digits),
            "formatNumber", v, width, digits);
    m.check(pascalFixed(v, width, decimals), reference::pascalFixed(v, width, decimals),
            "pascalFixed", v, width, decimals);
    m.check(pascalScientific(v, sciWidth), reference::pascalScientific(v, sciWidth),
            "pascalScientific", v, sciWidth, 0);
}

// A million random Reals in eight shards (run side by side by ctest): half of them anywhere in
// the Real's range, half between about 1e-9 and 1e9, where the fixed form is used.
class RandomRealsAgainstReference : public ::testing::TestWithParam<int> {};

TEST_P(RandomRealsAgainstReference, SameText) {
    std::mt19937_64 rng(0x5eed0000U + static_cast<unsigned>(GetParam()));
    std::uniform_int_distribution<int> anyExponent(-128, 126), nearExponent(-30, 30);
    std::uniform_int_distribution<int> width(0, 26), digits(0, 20), decimals(-1, 20);
    Mismatches m;
    for (int i = 0; i < 125000 && m.count < 10; ++i) {
        const std::uint64_t bits = rng();
        const double v = realFromBits(bits, i % 2 == 0 ? anyExponent(rng) : nearExponent(rng));
        compareAt(m, v, width(rng), digits(rng), decimals(rng), width(rng));
    }
    EXPECT_EQ(m.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomRealsAgainstReference, ::testing::Range(0, 8));

// Values on the edge of a rounding: decimals of 1 to 17 digits ending in 5 (as doubles, as the
// nearest Real, and the Reals and doubles either side), binary halves such as 84.125, and
// runs of nines and powers of two, each at every digit count.
TEST(FormatAgainstReference, Ties) {
    std::mt19937_64 rng(19);
    std::vector<double> values;
    for (int n = 1; n <= 17; ++n) {
        for (int exp10 = -14; exp10 <= 14; exp10 += 2) {
            for (int k = 0; k < 3; ++k) {
                std::string text;
                for (int i = 0; i < n - 1; ++i) text.push_back(static_cast<char>('0' + rng() % 10));
                text += "5e" + std::to_string(exp10 - n);
                double x = 0;
                std::from_chars(text.data(), text.data() + text.size(), x);
                if (x == 0) continue;
                int e = 0;
                const double m = std::frexp(x, &e);
                const double real = std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);
                for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300), real,
                                 nextReal(real, true), nextReal(real, false)})
                    values.push_back(v);
            }
        }
    }
    // Powers of two, where the step to the Real below is half the step above.
    for (int e = -128; e <= 126; ++e) {
        const double p = std::ldexp(1.0, e);
        for (double v : {p, nextReal(p, true), nextReal(p, false)}) values.push_back(v);
    }
    for (int j = 1; j <= 12; ++j)
        for (int k = 1; k < 40; k += 2) values.push_back(std::ldexp(k, -j) + (k % 7) * 10);
    for (int n = 1; n <= 14; ++n)
        for (int exp10 = -6; exp10 <= 6; ++exp10) {
            const double nines = (1.0 - std::pow(10.0, -n)) * std::pow(10.0, exp10);
            int e = 0;
            const double m = std::frexp(nines, &e);
            values.push_back(nines);
            values.push_back(std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40));
        }
    Mismatches m;
    for (double v : values) {
        for (double s : {v, -v}) {
            for (int d = 1; d <= 18; ++d) compareAt(m, s, 10, d, d - 1, d + 6);
            compareAt(m, s, 0, 18, 17, 26);
        }
    }
    EXPECT_EQ(m.count, 0);
}

// A Real just below 1024 whose shortest decimal has 14 digits: the 13-digit rounding
// 1006.794918017 lies more than half a Real's step away. (Found and checked with exact
// rational arithmetic outside this code.)
TEST(FormatNumber, RealNeedingFourteenDigits) {
    const double v = 0x1.f765bfdfa2000p+9;  // 1006.7949180165306 as a double
    EXPECT_EQ(pascalFixed(v, 0, 10), "1006.7949180165");
    EXPECT_EQ(pascalFixed(v, 0, 12), "1006.794918016500");
    EXPECT_EQ(pascalScientific(v, 19), " 1.006794918017E+03");  // the 14th digit, 5, rounds up
    EXPECT_EQ(pascalFixed(-v, 0, 9), "-1006.794918017");
}

}  // namespace
}  // namespace difmix
