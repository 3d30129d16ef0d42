#include "difmix/base/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace difmix {
namespace {

struct FormatCase {
    double v;
    int width;
    int digits;
    const char* expected;
};

TEST(FormatNumber, Table) {
    const FormatCase cases[] = {
        {1234.5678, 10, 4, "      1235"},
        {0.000123456, 10, 4, " 0.0001235"},
        {1.23456E-6, 10, 4, " 1.235E-06"},
        {2.5, 10, 6, "   2.50000"},
        {1000, 10, 4, "      1000"},
        {0, 10, 4, "     0.000"},
        // Rounds up to the next power of ten after the exponent was read: one more digit.
        {9.99995, 10, 4, "    10.000"},
        {99999.5, 10, 4, "    100000"},
        // Negative values are rounded to one digit more than positive ones.
        {-1234.5678, 10, 4, "     -1235"},
        {-2.5, 10, 6, "  -2.50000"},
        {-0.000123456, 10, 4, "-0.0001235"},
        {-1.23456E-6, 10, 4, "-1.235E-06"},
        {-9.88854E+24, 10, 4, "-9.889E+24"},
        // Large and small magnitudes that do not fit fall back to scientific notation.
        {123456, 10, 4, "    123500"},
        {1.5e12, 10, 4, " 1.500E+12"},
        {1e30, 10, 3, "  1.00E+30"},
        {1e300, 12, 4, "  1.000E+300"},
        {3.0e-9, 10, 2, "   3.0E-09"},
        {1e-300, 10, 4, " 1.000E-300"},
        // Width too small: the scientific text is longer than the field and kept whole.
        {1234.5678, 3, 4, " 1.235E+03"},
        {1234.5678, 4, 4, "1235"},
        {0.5, 1, 2, " 5.0E-01"},
        // Pascal rounds the shortest decimal half away from zero.
        {84.125, 10, 4, "     84.13"},
        {10.45, 10, 3, "      10.5"},
        {0.1, 10, 3, "     0.100"},
        {1, 10, 2, "       1.0"},
        // -0 shows as 0; a denormal falls back to scientific with its three-digit exponent.
        {-0.0, 10, 4, "     0.000"},
        {5e-324, 10, 4, " 5.000E-324"},
        // The extra digit of a negative value is rounded first, then the shown decimals:
        // -0.00049995 keeps 4.9995E-04 and shows 0.0005000; -99.995 shows -100.00.
        {-0.00049995, 10, 4, "-0.0005000"},
        {-99.995, 10, 4, "   -100.00"},
        {-1.0 / 3, 10, 4, "   -0.3333"},
        // The empty-cell sentinel (-9.88854E+24 as a Real) does not fit the fixed form.
        {-0x1.05bf5a7b2cp+83, 10, 4, "-9.889E+24"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.v, c.width, c.digits), c.expected)
            << c.v << " width " << c.width << " digits " << c.digits;
    }
}

TEST(FormatNumber, ValuesHeldAsRealsRoundFromTheirOwnDecimal) {
    // 10.45 and 0.45 stored in a 6-byte Real (40-bit mantissa) are a little below the decimal
    // as doubles; written they still read "10.45" and "0.45" and round up from there.
    const double real1045 = 0x1.4e66666666000p+3;  // 10.449999999997090
    const double real045 = 0x1.cccccccccc000p-2;   // 0.449999999999818
    EXPECT_EQ(formatNumber(real1045, 10, 3), "      10.5");
    EXPECT_EQ(formatNumber(-real1045, 10, 3), "     -10.5");
    EXPECT_EQ(formatNumber(-real1045, 10, 2), "       -11");  // -10.45 -> -10.5 -> -11
    EXPECT_EQ(pascalFixed(real1045, 0, 1), "10.5");
    EXPECT_EQ(pascalFixed(real045, 0, 1), "0.5");
    EXPECT_EQ(pascalScientific(real045, 7), " 4.5E-01");
    // A double that is not a Real keeps its own shortest decimal: 10.4499999999 rounds down.
    EXPECT_EQ(pascalFixed(10.4499999999, 0, 1), "10.4");
    EXPECT_EQ(formatNumber(10.4499999999, 10, 3), "      10.4");
}

TEST(FormatNumber, NonFiniteValuesDoNotCrash) {
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), 10, 4), "       Inf");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity(), 6, 4), "  -Inf");
    EXPECT_EQ(formatNumber(std::nan(""), 5, 4), "  NaN");
}

struct FixedCase {
    double v;
    int width;
    int decimals;
    const char* expected;
};

TEST(PascalFixed, Table) {
    const FixedCase cases[] = {
        {84.125, 0, 2, "84.13"},  // printf gives 84.12
        {10.45, 0, 1, "10.5"},    // printf gives 10.4
        {-84.125, 8, 2, "  -84.13"},
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {0.05, 0, 1, "0.1"},
        {0.004, 0, 1, "0.0"},
        {999.96, 7, 1, " 1000.0"},
        {0, 6, 2, "  0.00"},
        {123.456, 2, 1, "123.5"},  // too wide: not cut
        {1e20, 0, 0, "100000000000000000000"},
        {12.5, 9, 4, "  12.5000"},
        {1.5, 10, -1, " 1.500E+00"},  // negative decimals: scientific form
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pascalFixed(c.v, c.width, c.decimals), c.expected)
            << c.v << ":" << c.width << ":" << c.decimals;
    }
}

TEST(PascalScientific, Table) {
    const FixedCase cases[] = {
        {1234.5678, 17, 0, " 1.2345678000E+03"},
        {-1234.5678, 17, 0, "-1.2345678000E+03"},
        {0, 10, 0, " 0.000E+00"},
        {9.99995, 11, 0, " 1.0000E+01"},
        {9.99995, 9, 0, " 1.00E+01"},
        {1.25, 7, 0, " 1.3E+00"},  // at least two digits, half away from zero
        {1.25, 2, 0, " 1.3E+00"},
        {-1e-5, 8, 0, "-1.0E-05"},
        {1.7e38, 10, 0, " 1.700E+38"},
        {2.5e-308, 10, 0, " 2.500E-308"},
        {1, 26, 0, "   1.00000000000000000E+00"},  // 18 digits at most, then blanks
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pascalScientific(c.v, c.width), c.expected) << c.v << ":" << c.width;
    }
}

TEST(ParseReal, AcceptsPascalDecimalForms) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"0", 0},      {"12", 12},         {"-12", -12},
        {"+3.5", 3.5}, {"2.", 2},          {".25", 0.25},
        {"1e3", 1000}, {"1E-3", 0.001},    {"-2.5e+2", -250},
        {"   7", 7},   {"007.50", 7.5},    {"1e-400", 0},
        {"-0", 0},     {"1.7e38", 1.7e38}, {"0.000e999999999999", 0},
    };
    for (const auto& c : cases) {
        auto v = parseReal(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.expected) << c.text;
        EXPECT_FALSE(std::signbit(*v) && *v == 0.0) << c.text << " gave negative zero";
    }
}

TEST(ParseReal, RejectsEverythingElse) {
    const char* bad[] = {"",    " ",     "-",      "+",   ".",   "e5",    "1e",   "1e+",
                         "1 ",  "1x",    "1.2.3",  "--1", "+-1", "inf",   "nan",  "0x10",
                         "1,5", "1e999", "-1e999", "1d3", "\t1", "1e5.5", "1 e5", "12 34"};
    for (const char* text : bad) EXPECT_FALSE(parseReal(text).has_value()) << '"' << text << '"';
}

TEST(ParseReal, SurvivesArbitraryBytesAndLongInput) {
    std::string digits(5000, '9');
    EXPECT_FALSE(parseReal(digits).has_value());  // 10^5000 overflows
    EXPECT_EQ(parseReal("0." + std::string(5000, '0') + "1"), 0.0);
    const char raw[] = {'1', '\0', '2'};
    EXPECT_FALSE(parseReal(std::string_view(raw, 3)).has_value());
    EXPECT_FALSE(parseReal("\xff\xfe").has_value());
}

TEST(FormatNumber, ReadsBackWithinItsDigits) {
    // The text of a value, read back, is the value to the digits shown.
    const double values[] = {3.14159265, -2.71828, 6.02e23, 1.6e-19, 0.5, 12345.678};
    for (double v : values) {
        auto back = parseReal(formatNumber(v, 10, 4));
        ASSERT_TRUE(back.has_value()) << v;
        EXPECT_NEAR(*back, v, std::fabs(v) * 1e-3) << v;
    }
}

}  // namespace
}  // namespace difmix
