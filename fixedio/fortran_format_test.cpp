// Fixed-column reading and printing: tables of fields and the values a Fortran
// run-time library gives for them.
#include "fixedio/fortran_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace fixedio {
namespace {

struct RealCase {
    const char* field;
    int d;
    std::optional<float> expected;
};

TEST(FixedioParseReal, ReadsFieldsAsFortranFormattedInput) {
    const RealCase cases[] = {
        {"       123", 0, 123.0f},       // F10.0 of an integer text
        {"  123", 0, 123.0f},            // the same, short field
        {"          ", 0, 0.0f},         // blank field
        {"", 0, 0.0f},                   // nothing at all
        {"12345", 2, 123.45f},           // no point: scaled by 10^-d
        {"    1.5", 2, 1.5f},            // an explicit point wins over d
        {" 1 2 3", 0, 123.0f},           // blanks inside are ignored
        {" 1 . 5 E 2", 0, 150.0f},       // everywhere, also in the exponent
        {"-1.5E2", 0, -150.0f},          //
        {"+.5", 0, 0.5f},                //
        {"5.", 0, 5.0f},                 //
        {"1.5-3", 0, 0.0015f},           // bare signed exponent
        {"1.5+3", 0, 1500.0f},           //
        {"1.5D+03", 0, 1500.0f},         // D exponent
        {"1.5e3", 0, 1500.0f},           // lower case
        {"2.5d-1", 0, 0.25f},            //
        {"1-3", 2, 1e-5f},               // exponent and scale factor together
        {"25E1", 1, 25.0f},              // 2.5 x 10
        {"  0.0", 0, 0.0f},              //
        {"1.0e-60", 0, 0.0f},            // underflow reads as zero
        {"0.1", 0, 0.1f},                // nearest float, not a double cut to float
        {"16777217", 0, 16777216.0f},    // halfway between floats: to even
        {"16777219", 0, 16777220.0f},    // halfway between floats: to even (up)
        {"0000000000001.25", 0, 1.25f},  // leading zeros
        {"abc", 0, std::nullopt},
        {"1.2.3", 0, std::nullopt},
        {"1.5E", 0, std::nullopt},
        {"1.5E+", 0, std::nullopt},
        {"1.5-", 0, std::nullopt},
        {"-", 0, std::nullopt},
        {".", 0, std::nullopt},
        {"E5", 0, std::nullopt},
        {"1e5x", 0, std::nullopt},
        {"1,5", 0, std::nullopt},
        {"1e39", 0, std::nullopt},  // beyond single precision
        {"1e999999999999999999", 0, std::nullopt},
        {"1\t2", 0, std::nullopt},
        {"nan", 0, std::nullopt},
        {"inf", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = parseReal(c.field, c.d);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.field << '"';
        if (c.expected) {
            EXPECT_EQ(*got, *c.expected) << '"' << c.field << '"';
        }
    }
}

TEST(FixedioParseReal, DoublePrecisionKeepsMoreDigits) {
    EXPECT_EQ(parseDouble("0.1", 0), 0.1);
    EXPECT_EQ(parseDouble("123456789", 0), 123456789.0);
    EXPECT_EQ(parseReal("123456789", 0), 123456792.0f);
    EXPECT_EQ(parseDouble("1e39", 0), 1e39);
    EXPECT_FALSE(parseDouble("1e400", 0).has_value());
}

TEST(FixedioParseInteger, ReadsIntegerFields) {
    const struct {
        const char* field;
        std::optional<int> expected;
    } cases[] = {
        {"         4", 4},
        {"", 0},
        {"   ", 0},
        {" -12", -12},
        {"+7", 7},
        {"1 0", 10},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1.0", std::nullopt},
        {"4.", std::nullopt},
        {"+", std::nullopt},
        {"1e2", std::nullopt},
        {"x", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseInteger(c.field), c.expected) << '"' << c.field << '"';
    }
}

TEST(FixedioRecordReader, HandsOutFieldsInOrderAndPadsShortRecords) {
    // A line 3 of a case: Q (F10.0), NP (I10), DIA, ANGLE, DEPTH (F10.0); DEPTH is missing.
    const std::string line = "      0.25         4      0.15       90.";
    RecordReader r(line);
    EXPECT_EQ(r.readF(10), 0.25f);
    EXPECT_EQ(r.readI(10), 4);
    EXPECT_EQ(r.readF(10), 0.15f);
    EXPECT_EQ(r.column(), 31u);
    EXPECT_EQ(r.readF(10), 90.0f);
    EXPECT_EQ(r.readF(10), 0.0f);  // past the end: blank
    EXPECT_EQ(r.readA(3), "   ");
    EXPECT_EQ(r.column(), 54u);
}

TEST(FixedioRecordReader, RepeatedIntegerFieldsAndSkips) {
    const std::string line = " 1 0 1 0 0 0 0 2  x 7";
    RecordReader r(line);
    int flags[8];
    for (int& f : flags) f = r.readI(2).value_or(-1);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(flags[7], 2);
    r.skip(2);
    EXPECT_FALSE(r.readI(2).has_value());  // " x" does not convert, but the field is used up
    EXPECT_EQ(r.readI(2), 7);
    r.tab(4);
    EXPECT_EQ(r.peek(3), "0 1");
    EXPECT_EQ(r.readA(3), "0 1");
    r.tab(0);
    EXPECT_EQ(r.column(), 1u);
}

TEST(FixedioRecordReader, DifmixNineDigitTextShiftsTheFollowingField) {
    // A cell text of 9 digits is written as blank, the digits and "." (11 columns), so the
    // next 10-column field starts with that "." and reads a broken number.
    const std::string line = " 123456789.       2.5";
    RecordReader r(line);
    EXPECT_EQ(r.readF(10), 123456792.0f);  // the 9 digits, rounded to single precision
    EXPECT_EQ(r.peek(10), ".       2.");
    EXPECT_FALSE(r.readF(10).has_value());
}

TEST(FixedioRecordReader, TextFieldsKeepAnyBytes) {
    const std::string line("AB\0\xff", 4);
    RecordReader r(line);
    EXPECT_EQ(r.readA(2), "AB");
    EXPECT_EQ(r.readA(4), std::string("\0\xff  ", 4));
}

TEST(FixedioReadRecord, AcceptsLfAndCrLf) {
    std::istringstream in("one\r\ntwo\n\r\nlast");
    std::string line;
    std::vector<std::string> got;
    while (readRecord(in, line)) got.push_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "", "last"}));
    std::istringstream empty("");
    EXPECT_FALSE(readRecord(empty, line));
}

struct FormatCase {
    double value;
    int w;
    int d;
    const char* expected;
};

TEST(FixedioFormatF, RoundsTheBinaryValueAndRightAligns) {
    const FormatCase cases[] = {
        {84.125, 7, 2, "  84.12"},  // exact tie: to even
        {84.135, 7, 2, "  84.14"},  // 84.135 is slightly above in binary
        {10.45, 5, 1, " 10.4"},     // 10.45 is slightly below in binary
        {2.5, 3, 0, " 2."},         // F w.0 keeps the point
        {3.5, 3, 0, " 4."},
        {0.0, 5, 0, "   0."},
        {123.0, 5, 0, " 123."},
        {0.5, 4, 2, "0.50"},
        {0.5, 3, 2, ".50"},  // the leading zero goes when there is no room
        {-0.5, 5, 2, "-0.50"},
        {-0.5, 4, 2, "-.50"},
        {-0.001, 6, 2, " -0.00"},
        {999.994, 6, 2, "999.99"},
        {999.995, 6, 2, "******"},  // above the tie in binary: 1000.00 needs 7 columns
        {123.456, 5, 2, "*****"},
        {-12.0, 5, 2, "*****"},
        {1e10, 8, 2, "********"},
        {1000.0, 11, 5, " 1000.00000"},
        {1.02345, 11, 5, "    1.02345"},
        {std::nan(""), 8, 2, "     NaN"},
        {std::numeric_limits<double>::infinity(), 3, 1, "Inf"},
        {-std::numeric_limits<double>::infinity(), 10, 1, " -Infinity"},
        {std::numeric_limits<double>::infinity(), 2, 1, "**"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatF(c.value, c.w, c.d), c.expected) << c.value << " F" << c.w << '.' << c.d;
    }
}

TEST(FixedioFormatE, PrintsFractionAndExponent) {
    const FormatCase cases[] = {
        {1234.5, 12, 4, "  0.1234E+04"},  // tie to even
        {1234.6, 12, 4, "  0.1235E+04"},
        {0.0, 10, 3, " 0.000E+00"},
        {-0.000123, 10, 2, " -0.12E-03"},
        {9.9996, 10, 4, "0.1000E+02"},  // rounding carries into the exponent
        {1e100, 10, 3, " 0.100+101"},   // three-digit exponent drops the E
        {1.0, 8, 3, ".100E+01"},
        {1.0, 6, 3, "******"},
        {1.0, 9, 0, "  0.1E+01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatE(c.value, c.w, c.d), c.expected) << c.value << " E" << c.w << '.' << c.d;
    }
}

TEST(FixedioFormatIAndA, AlignAndOverflow) {
    EXPECT_EQ(formatI(42, 5), "   42");
    EXPECT_EQ(formatI(-42, 3), "-42");
    EXPECT_EQ(formatI(-420, 3), "***");
    EXPECT_EQ(formatI(1, 3), "  1");
    EXPECT_EQ(formatA("AB", 4), "  AB");
    EXPECT_EQ(formatA("ABCDEF", 3), "ABC");
    EXPECT_EQ(formatA("ABC", 3), "ABC");
}

TEST(FixedioPrintFile, PutsTheCarriageControlFirst) {
    std::ostringstream out;
    PrintFile print(out);
    print.newPage("HEADING");
    print.line(" TEXT");
    print.doubleSpace("AFTER A GAP");
    print.write(Control::Overprint, "___");
    EXPECT_EQ(out.str(), "1HEADING\n  TEXT\n0AFTER A GAP\n+___\n");
    EXPECT_TRUE(print.good());
}

TEST(FixedioTrim, BothEndsOrTheRightOnly) {
    struct Case {
        const char* text;
        const char* blanks;
        const char* both;
        const char* right;
    };
    const Case cases[] = {
        {"", " ", "", ""},
        {"    ", " ", "", ""},
        {"  CASE 1  ", " ", "CASE 1", "  CASE 1"},
        {" \tudf.in\t ", " \t", "udf.in", " \tudf.in\t"},
        {" \tudf.in", " ", "\tudf.in", " \tudf.in"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim(c.text, c.blanks), c.both) << '"' << c.text << '"';
        EXPECT_EQ(trimRight(c.text), c.right) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace fixedio
