// The fixed-column number output against a second method: printf, whose %f and %e round the
// exact binary value to nearest with ties to even as the Fortran output rules ask. The
// reference below builds each field from printf the straightforward way; the library converts
// once into a buffer. They must agree byte for byte on a million values of every magnitude,
// on exact ties, and on the edges (zero, negative zero, overflowing fields, non-finite values).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "fixedio/fortran_format.h"

namespace fixedio {
namespace {

std::string printed(const char* format, int precision, double value) {
    const int n = std::snprintf(nullptr, 0, format, precision, value);
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, precision, value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string aligned(const std::string& text, int w) {
    if (text.size() > static_cast<std::size_t>(w))
        return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

std::string nonFinite(double value, int w) {
    std::string text = std::isnan(value) ? "NaN" : (w >= 9 ? "Infinity" : "Inf");
    if (std::isinf(value) && value < 0) text.insert(0, "-");
    return aligned(text, w);
}

std::string referenceF(double value, int w, int d) {
    if (w <= 0) return {};
    if (d < 0) d = 0;
    if (!std::isfinite(value)) return nonFinite(value, w);
    std::string digits = printed("%.*f", d, std::fabs(value));
    if (d == 0) digits.push_back('.');
    const std::string sign = std::signbit(value) ? "-" : "";
    if (sign.size() + digits.size() > static_cast<std::size_t>(w) && d > 0 && digits[0] == '0') {
        digits.erase(0, 1);
    }
    return aligned(sign + digits, w);
}

std::string referenceE(double value, int w, int d) {
    if (w <= 0) return {};
    if (d < 1) d = 1;
    if (!std::isfinite(value)) return nonFinite(value, w);
    const std::string text = printed("%.*e", d - 1, std::fabs(value));
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') digits.push_back(text[i]);
    }
    int exponent = std::stoi(text.substr(e + 1));
    if (value != 0) ++exponent;
    const int magnitude = std::abs(exponent);
    if (magnitude > 999) return std::string(static_cast<std::size_t>(w), '*');
    char buf[8];
    std::snprintf(buf, sizeof buf, magnitude <= 99 ? "E%c%02d" : "%c%03d", exponent < 0 ? '-' : '+',
                  magnitude);
    const std::string sign = std::signbit(value) ? "-" : "";
    std::string out = sign + "0." + digits + buf;
    if (out.size() > static_cast<std::size_t>(w)) out = sign + "." + digits + buf;
    return aligned(out, w);
}

void expectSame(double value, int w, int d) {
    ASSERT_EQ(formatF(value, w, d), referenceF(value, w, d))
        << "F" << w << "." << d << " of " << printed("%.*g", 17, value);
    ASSERT_EQ(formatE(value, w, d), referenceE(value, w, d))
        << "E" << w << "." << d << " of " << printed("%.*g", 17, value);
}

TEST(FixedioFormatReference, AgreesWithPrintfOnAMillionValues) {
    std::mt19937_64 rng(19);
    std::uniform_int_distribution<int> width(1, 22), decimals(0, 12), decade(-12, 14);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 1'000'000; ++i) {
        double value = mantissa(rng) * std::pow(10.0, decade(rng));
        if (i % 2 == 1) value = static_cast<float>(value);  // reports print single precision
        expectSame(value, width(rng), decimals(rng));
    }
}

TEST(FixedioFormatReference, AgreesOnExactTies) {
    // k / 2^m has exactly m decimals ending in 5: rounded to m - 1 decimals it is a tie, and
    // ties go to the even digit (0.125 -> 0.12, 0.375 -> 0.38, 2.5 -> 2.).
    std::mt19937_64 rng(20);
    for (int m = 1; m <= 24; ++m) {
        std::uniform_int_distribution<long> k(1, 1L << std::min(m + 20, 52));
        for (int i = 0; i < 2000; ++i) {
            const double value = static_cast<double>(k(rng) | 1) / std::ldexp(1.0, m);
            for (int w : {6, 10, 16, 30}) {
                expectSame(value, w, m - 1);
                expectSame(-value, w, m - 1);
            }
        }
    }
    EXPECT_EQ(formatF(0.125, 6, 2), "  0.12");
    EXPECT_EQ(formatF(0.375, 6, 2), "  0.38");
    EXPECT_EQ(formatF(2.5, 4, 0), "  2.");
    EXPECT_EQ(formatE(0.125, 10, 2), "  0.12E+00");
}

TEST(FixedioFormatReference, AgreesOnTheEdges) {
    const double edges[] = {0.0,
                            -0.0,
                            1e-320,
                            -1e-5,
                            0.5,
                            -0.5,
                            9.995,
                            99999.5,
                            1e22,
                            1.7976931348623157e308,
                            -1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double value : edges) {
        for (int w = 0; w <= 12; ++w) {
            for (int d = -1; d <= 8; ++d) expectSame(value, w, d);
        }
        expectSame(value, 400, 80);  // beyond the in-place buffers
    }
}

// Reading against a second method: strtof and strtod, which round the decimal text to the
// nearest float and double. Fields of up to 16 digits with the point anywhere, blanks and a
// sign, cover both the short fields read in one division and the long ones converted whole.
TEST(FixedioParseReference, ReadsTheNearestValueOfAMillionFields) {
    std::mt19937_64 rng(21);
    std::uniform_int_distribution<int> length(1, 16), pointAt(-1, 16), digit(0, 9), pick(0, 9);
    for (int i = 0; i < 1'000'000; ++i) {
        std::string text;
        const int n = length(rng);
        const int point = pointAt(rng);
        if (pick(rng) < 3) text += pick(rng) < 5 ? "-" : "+";
        for (int k = 0; k < n; ++k) {
            if (k == point) text += '.';
            text += static_cast<char>('0' + digit(rng));
        }
        if (point == n) text += '.';
        std::string field = text;
        if (pick(rng) < 3) field.insert(0, "  ");
        if (pick(rng) < 2) field.insert(field.size() / 2, " ");  // blanks inside do not count
        const int d = point < 0 ? pick(rng) % 4 : 0;             // decimals implied without a point
        std::string reference = text;
        if (point < 0 && d > 0) reference += "e-" + std::to_string(d);
        const auto f = parseReal(field, d);
        const auto g = parseDouble(field, d);
        ASSERT_TRUE(f && g) << "\"" << field << "\"";
        ASSERT_EQ(*f, std::strtof(reference.c_str(), nullptr)) << "\"" << field << "\" d=" << d;
        ASSERT_EQ(*g, std::strtod(reference.c_str(), nullptr)) << "\"" << field << "\" d=" << d;
    }
}

}  // namespace
}  // namespace fixedio
