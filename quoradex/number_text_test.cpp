// Fixed-point writing with decimal half-away rounding, and the strict decimal
// syntax of the input file.
#include "quoradex/number_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace quoradex {
namespace {

TEST(QuoradexFormatFixed, RoundsTheShortestDecimalHalfAwayFromZero) {
    struct Case {
        double value;
        int width;
        int decimals;
        const char* expected;
    };
    // printf rounds the binary value instead and differs on the ties.
    const Case cases[] = {
        {84.125, 6, 2, " 84.13"},         // exact tie in binary too: printf gives 84.12
        {10.45, 5, 1, " 10.5"},           // binary 10.4499...: printf gives 10.4
        {0.00015, 9, 4, "   0.0002"},     // binary 1.4999...e-4: printf gives 0.0001
        {-1.23455, 9, 4, "  -1.2346"},    // away from zero on the negative side
        {0.00004999, 9, 4, "   0.0000"},  // just under a half
        {0.00005, 9, 4, "   0.0001"},     // the rounding digit is the first one
        {0.000025, 9, 4, "   0.0000"},    // the first digit lies beyond the rounding digit
        {9.99995, 9, 4, "  10.0000"},     // the carry adds a digit
        {0.1 + 0.2, 9, 4, "   0.3000"},
        {0.0, 9, 4, "   0.0000"},
        {-0.0, 9, 4, "   0.0000"},
        {-0.00001, 9, 4, "  -0.0000"},    // negative, rounds to zero, keeps its sign
        {123456.7, 9, 4, "123456.7000"},  // too wide: the field grows
        {1e20, 9, 4, "100000000000000000000.0000"},
        {40.80005, 10, 4, "   40.8001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.width, c.decimals), c.expected)
            << c.value << ":" << c.width << ":" << c.decimals;
    }
}

TEST(QuoradexFormatInteger, RightAlignsAndWidens) {
    EXPECT_EQ(formatInteger(6, 4), "   6");
    EXPECT_EQ(formatInteger(-3, 4), "  -3");
    EXPECT_EQ(formatInteger(12345, 4), "12345");
}

TEST(QuoradexParseReal, AcceptsDecimalNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"12", 12.0},
        {"-0.5", -0.5},
        {"+2.5", 2.5},
        {".5", 0.5},
        {"3.", 3.0},
        {"1.2E-3", 1.2e-3},
        {"1e3", 1000.0},
        {"0.025", 0.025},
        {"", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {"12abc", std::nullopt},
        {" 1", std::nullopt},
        {"--1", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseReal(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(QuoradexParseInteger, AcceptsSignAndDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<long> expected;
    };
    const Case cases[] = {
        {"6", 6},
        {"-3", -3},
        {"+7", 7},
        {"0400", 400},
        {"6.0", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e2", std::nullopt},
        {"2147483648", std::nullopt},
        {"x", std::nullopt},
        {"12 ", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace quoradex
