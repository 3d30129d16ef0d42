// Reading cases from a universal data file: the fixed columns, the optional line and
// its defaults, the sort of the ambient lines, and every way a file can be wrong.
#include "treva/case_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace treva {
namespace {

std::string file(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string s;
    for (const std::string& l : lines) s += l + end;
    return s;
}

// A case with the optional line (SA/SM 1.2, step 0.5) and three ambient lines out of order.
const std::vector<std::string> kWithOptional = {
    "OUTFALL A, WINTER",
    " 1 1 1 0 0 0 0 2",
    "      1.25         8      0.15      10.0      30.0",
    "      0.12     135.0       4.5",
    "    0    0    0 0 0 0  3.0  1.2  0.5",
    "         3      30.0      20.0",
    "      30.0      34.0      10.0      0.10",
    "       0.0      30.0      20.0      0.05",
    "      15.0      32.0      15.0      0.02",
};

TEST(TrevaReadCase, ReadsTheFixedColumnsOfEveryLine) {
    std::istringstream in(file(kWithOptional));
    ReadResult r = readCase(in);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    prepareCase(r.kase);
    const TrevaCase& k = r.kase;
    EXPECT_EQ(k.id.substr(0, 17), "OUTFALL A, WINTER");
    EXPECT_EQ(k.id.size(), 80u);
    EXPECT_EQ(k.flags, (std::array<int, 8>{1, 1, 1, 0, 0, 0, 0, 2}));
    EXPECT_FLOAT_EQ(k.qt, 1.25f);
    EXPECT_EQ(k.np, 8);
    EXPECT_FLOAT_EQ(k.pdep, 30.0f);
    EXPECT_FLOAT_EQ(k.hang, 135.0f);
    EXPECT_FLOAT_EQ(k.space, 4.5f);
    EXPECT_FLOAT_EQ(k.saSm, 1.2f);
    EXPECT_FLOAT_EQ(k.step, 0.5f);
    EXPECT_FALSE(k.saSmDefault);
    EXPECT_FALSE(k.stepDefault);
    EXPECT_FLOAT_EQ(k.s, 30.0f);
    EXPECT_FLOAT_EQ(k.t, 20.0f);
    ASSERT_EQ(k.ambient.size(), 3u);
    // Sorted by depth; the other columns travel with the depth.
    EXPECT_FLOAT_EQ(k.ambient[0].depth, 0.0f);
    EXPECT_FLOAT_EQ(k.ambient[0].current, 0.05f);
    EXPECT_FLOAT_EQ(k.ambient[1].salinity, 32.0f);
    EXPECT_FLOAT_EQ(k.ambient[2].temperature, 10.0f);
    // The lines as they stand (without CR), for the copy in the report.
    EXPECT_EQ(k.udfLines, kWithOptional);
}

TEST(TrevaReadCase, LeavesTheFileAtTheNextCase) {
    std::vector<std::string> two = kWithOptional;
    two.insert(two.end(), {"SECOND", " 0 0 0 0 0 0 0 0", "       1.0         2", "", "         1",
                           "       0.0      1.02"});
    std::istringstream in(file(two, "\n"));
    EXPECT_EQ(readCase(in).status, ReadStatus::Ok);
    const ReadResult second = readCase(in);
    ASSERT_EQ(second.status, ReadStatus::Ok);
    EXPECT_EQ(second.kase.id.substr(0, 6), "SECOND");
    EXPECT_EQ(second.kase.udfLines.size(), 6u);
    EXPECT_FLOAT_EQ(second.kase.ambient[0].salinity, 1.02f);
    EXPECT_EQ(readCase(in).status, ReadStatus::EndOfFile);
}

TEST(TrevaPrepareCase, DefaultsSaSmAndStepAndMarksThem) {
    struct Case {
        const char* flags;
        const char* optional;  // nullptr: no optional line
        float saSm, step;
        bool saSmDefault, stepDefault;
    };
    const Case cases[] = {
        {" 0 0 0 0 0 0 0 0", nullptr, 1.41f, 0.1f, true, true},
        // Columns 27-31 and 32-36 after 26 columns of other fields.
        {" 0 0 1 0 0 0 0 0", "                            1.3  0.2", 1.3f, 0.2f, false, false},
        {" 0 0 1 0 0 0 0 0", "                            0.0 -0.2", 1.41f, 0.1f, true, true},
        {" 0 0 1 0 0 0 0 0", "                           -1.0", 1.41f, 0.1f, true, true},
        {" 0 0 1 0 0 0 0 0", "                            2.0", 2.0f, 0.1f, false, true},
        // Flag 3 other than 1 announces no optional line.
        {" 0 0 2 0 0 0 0 0", nullptr, 1.41f, 0.1f, true, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines{"T", c.flags, "       1.0         2", ""};
        if (c.optional) lines.emplace_back(c.optional);
        lines.insert(lines.end(), {"         1", "       0.0"});
        std::istringstream in(file(lines));
        ReadResult r = readCase(in);
        ASSERT_EQ(r.status, ReadStatus::Ok) << c.flags << (c.optional ? c.optional : "");
        prepareCase(r.kase);
        EXPECT_FLOAT_EQ(r.kase.saSm, c.saSm) << (c.optional ? c.optional : c.flags);
        EXPECT_FLOAT_EQ(r.kase.step, c.step) << (c.optional ? c.optional : c.flags);
        EXPECT_EQ(r.kase.saSmDefault, c.saSmDefault) << (c.optional ? c.optional : c.flags);
        EXPECT_EQ(r.kase.stepDefault, c.stepDefault) << (c.optional ? c.optional : c.flags);
    }
}

TEST(TrevaPrepareCase, SortKeepsLinesOfEqualDepthInFileOrder) {
    TrevaCase k;
    k.ambient = {{10, 1, 0, 0}, {0, 2, 0, 0}, {10, 3, 0, 0}, {5, 4, 0, 0}, {0, 5, 0, 0}};
    prepareCase(k);
    std::vector<float> order;
    for (const AmbientLine& a : k.ambient) order.push_back(a.salinity);
    EXPECT_EQ(order, (std::vector<float>{2, 5, 4, 1, 3}));
}

TEST(TrevaReadCase, ReportsAFieldThatDoesNotConvert) {
    // Each entry spoils one field of the case with the optional line.
    struct Case {
        std::size_t line;
        const char* text;
    };
    const Case cases[] = {
        {1, " 1 X 1 0 0 0 0 2"},
        {2, "      1.25       8.0      0.15      10.0      30.0"},  // a point in I10
        {2, "      1.25         8      0.15      10.0      3O.0"},
        {3, "      0.12     13S.0       4.5"},
        {4, "    0    0    0 0 0 0  3.0  1,2  0.5"},
        {5, "         3      30.0      2O.0"},
        {8, "      15.0      32.0      15.0      0.0?"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = kWithOptional;
        lines[c.line] = c.text;
        std::istringstream in(file(lines));
        const ReadResult r = readCase(in);
        EXPECT_EQ(r.status, ReadStatus::ConversionError) << c.text;
        EXPECT_EQ(r.kase.id.substr(0, 17), "OUTFALL A, WINTER") << c.text;
    }
}

TEST(TrevaReadCase, NamesTheProblemOfACaseThatCannotBeRead) {
    auto withCount = [](const char* count, int ambientLines) {
        std::vector<std::string> lines{"BAD COUNT", " 0 1 0 0 0 0 0 0", "", "", count};
        for (int i = 0; i < ambientLines; ++i) lines.emplace_back("       1.0");
        lines.insert(lines.end(), {"NEXT", " 0 0 0 0 0 0 0 0", "", "", "         1", ""});
        return file(lines);
    };
    {
        // More lines than the profile holds: passed over, and the next case is read.
        std::istringstream in(withCount("        31", 31));
        const ReadResult r = readCase(in);
        EXPECT_EQ(r.status, ReadStatus::TooManyLines);
        EXPECT_EQ(r.kase.nl, 31);
        EXPECT_EQ(r.lineCount, 36);
        const ReadResult next = readCase(in);
        EXPECT_EQ(next.status, ReadStatus::Ok);
        EXPECT_EQ(next.kase.id.substr(0, 4), "NEXT");
    }
    {
        // A count of 100,000: the lines are passed over, and only as many are kept as a usable
        // case has (title, flags, two number lines, optional, effluent and 30 ambient lines).
        std::istringstream in(withCount("    100000", 100000));
        const ReadResult r = readCase(in);
        EXPECT_EQ(r.status, ReadStatus::TooManyLines);
        EXPECT_EQ(r.lineCount, 100005);
        EXPECT_EQ(r.kase.udfLines.size(), 36u);
        EXPECT_EQ(readCase(in).kase.id.substr(0, 4), "NEXT");
    }
    {
        std::istringstream in(withCount("        30", 30));
        EXPECT_EQ(readCase(in).status, ReadStatus::Ok);
    }
    {
        std::istringstream in(withCount("         0", 0));
        EXPECT_EQ(readCase(in).status, ReadStatus::NoAmbientLines);
        EXPECT_EQ(readCase(in).status, ReadStatus::Ok);
    }
    {
        std::istringstream in(withCount("        -2", 0));
        EXPECT_EQ(readCase(in).status, ReadStatus::BadLineCount);
    }
    {
        // The file ends after two of five ambient lines.
        std::istringstream in(file({"SHORT", " 0 0 0 0 0 0 0 0", "", "", "         5", "", ""}));
        const ReadResult r = readCase(in);
        EXPECT_EQ(r.status, ReadStatus::Truncated);
        EXPECT_EQ(r.linesFound, 7);
        EXPECT_EQ(r.kase.id.substr(0, 5), "SHORT");
    }
    {
        // Blank lines at the end of a file are no case.
        std::istringstream in(file({"", "  ", ""}));
        EXPECT_EQ(readCase(in).status, ReadStatus::EndOfFile);
    }
}

TEST(TrevaReadCase, BlankLinesAtTheEndEndTheFileHoweverManyThereAre) {
    // Five blank lines would read as title, flags, lines 3 and 4 and a count of 0: a phantom
    // case without ambient lines. Blank lines before a case still belong to it.
    for (int blanks : {1, 4, 5, 6, 23}) {
        std::string text = file(kWithOptional);
        for (int i = 0; i < blanks; ++i) text += i % 2 ? "   \r\n" : "\n";
        std::istringstream in(text);
        EXPECT_EQ(readCase(in).status, ReadStatus::Ok) << blanks;
        EXPECT_EQ(readCase(in).status, ReadStatus::EndOfFile) << blanks;
        EXPECT_EQ(readCase(in).status, ReadStatus::EndOfFile) << blanks;
    }
    // Followed by a case, blank lines are read as lines: here as a title and blank flags, so
    // that the real title falls on line 3, which does not convert.
    std::istringstream in("\n  \n" + file(kWithOptional));
    const ReadResult first = readCase(in);
    EXPECT_EQ(first.status, ReadStatus::ConversionError);
    ASSERT_GE(first.kase.udfLines.size(), 3u);
    EXPECT_EQ(first.kase.udfLines[1], "  ");
    EXPECT_EQ(first.kase.udfLines[2], "OUTFALL A, WINTER");
}

}  // namespace
}  // namespace treva
