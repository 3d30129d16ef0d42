// Reading UDF cases: the fields of a DIFMIX-written case, the optional line, and
// every way a case can be unusable, after which reading goes on with the next case.
#include "riscol/udf_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "riscol/test_udf.h"

namespace riscol {
namespace {

using ::testing::HasSubstr;
using testing::UdfCaseLines;
using testing::udfText;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

TEST(RiscolUdfReader, ReadsTheFieldsOfADifmixCase) {
    UdfCaseLines given;
    given.title = "OUTFALL A";
    given.np = "4";  // DIFMIX writes np without a point; read with I10
    std::istringstream in(udfText({given}));
    UdfReader reader(in);
    const ReadResult r = reader.next();
    ASSERT_EQ(r.status, ReadStatus::Case) << joined(r.message);
    const UdfCase& c = r.udfCase;
    EXPECT_EQ(c.number, 1);
    EXPECT_EQ(c.id.size(), 80u);
    EXPECT_EQ(c.id.substr(0, 10), "OUTFALL A ");
    EXPECT_EQ(c.flags, (std::array<int, 8>{}));
    EXPECT_EQ(c.q, 0.25f);
    EXPECT_EQ(c.np, 4);
    EXPECT_EQ(c.dia, 0.15f);
    EXPECT_EQ(c.angle, 90.0f);
    EXPECT_EQ(c.depth, 50.0f);
    EXPECT_EQ(c.space, 2.0f);  // third field of line 4, after the current and the angle
    EXPECT_TRUE(c.printIntervalDefault);
    EXPECT_EQ(c.printInterval, 3.0f);
    EXPECT_EQ(c.si, 0.0f);
    EXPECT_EQ(c.ti, 20.0f);
    ASSERT_EQ(c.ambient.lines.size(), 3u);
    EXPECT_EQ(c.ambient.lines[2].depth, 50.0f);
    EXPECT_EQ(c.ambient.lines[2].salinity, 34.0f);
    EXPECT_EQ(c.lines.size(), 8u);  // the lines as they stand, for the report copy
    EXPECT_EQ(c.lines[0], "OUTFALL A");
    EXPECT_EQ(reader.next().status, ReadStatus::End);
}

TEST(RiscolUdfReader, OptionalLineGivesThePrintoutInterval) {
    const struct {
        const char* interval;  // columns 22-26
        float expected;
        bool isDefault;
    } cases[] = {{"  5.5", 5.5f, false}, {"   0.", 3.0f, true}, {"  -2.", 3.0f, true}};
    for (const auto& k : cases) {
        UdfCaseLines given;
        given.flags[2] = 1;
        // F5.0 I5 I5 I2 I2 I2, then the six F5.0 of which the first is the interval.
        given.optionalLine = std::string("   1.    3    3 1 0 0") + k.interval + "   2.  0.5";
        std::istringstream in(udfText({given, UdfCaseLines{}}));
        UdfReader reader(in);
        const ReadResult r = reader.next();
        ASSERT_EQ(r.status, ReadStatus::Case) << k.interval << joined(r.message);
        EXPECT_EQ(r.udfCase.printInterval, k.expected) << k.interval;
        EXPECT_EQ(r.udfCase.printIntervalDefault, k.isDefault) << k.interval;
        EXPECT_EQ(r.udfCase.ambient.lines.size(), 3u);
        EXPECT_EQ(reader.next().status, ReadStatus::Case);  // and the next case lines up
    }
}

TEST(RiscolUdfReader, UnusableCasesAreNamedAndTheNextCaseIsRead) {
    struct Bad {
        const char* name;
        UdfCaseLines given;
        const char* expected;
    };
    std::vector<Bad> cases;
    {
        UdfCaseLines s;
        s.dia = "0.1x5";
        cases.push_back({"field", s, "LINE  3 OF THE CASE, COLUMNS 21-30: \"     0.1x5\""});
    }
    {
        UdfCaseLines s;
        s.ambient[1][1] = "3..2";
        cases.push_back({"ambient field", s, "LINE  7 OF THE CASE, COLUMNS 11-20"});
    }
    {
        UdfCaseLines s;
        s.ambient.assign(31, {"10.", "33.", "12."});
        cases.push_back({"too many lines", s, "THE CASE HAS   31 AMBIENT LINES; AT MOST 30"});
    }
    {
        // A count of 1,000: the lines are read over, but no more are kept than a usable case
        // has (checked below).
        UdfCaseLines s;
        s.ambient.assign(1000, {"10.", "33.", "12."});
        cases.push_back({"huge count", s, "THE CASE HAS 1000 AMBIENT LINES; AT MOST 30"});
    }
    {
        UdfCaseLines s;
        s.ambient.clear();
        cases.push_back({"no lines", s, "THE CASE HAS NO AMBIENT LINES."});
    }
    {
        UdfCaseLines s;
        s.np = "4.";  // a real where an integer belongs
        cases.push_back({"np", s, "COLUMNS 11-20: \"        4.\" IS NOT A WHOLE NUMBER."});
    }
    for (const auto& bad : cases) {
        UdfCaseLines bad2 = bad.given;
        bad2.title = "THE BAD ONE";
        UdfCaseLines good;
        good.title = "THE GOOD ONE";
        std::istringstream in(udfText({bad2, good}));
        UdfReader reader(in);
        const ReadResult r = reader.next();
        ASSERT_EQ(r.status, ReadStatus::Skipped) << bad.name;
        const std::string text = joined(r.message);
        EXPECT_THAT(text, HasSubstr("UDF ERROR IN CASE NO.   1")) << bad.name;
        EXPECT_THAT(text, HasSubstr(bad.expected)) << bad.name;
        EXPECT_THAT(text, HasSubstr("CASE I.D. THE BAD ONE")) << bad.name;
        EXPECT_LE(r.udfCase.lines.size(), 36u) << bad.name;
        const ReadResult next = reader.next();
        ASSERT_EQ(next.status, ReadStatus::Case) << bad.name << joined(next.message);
        EXPECT_EQ(next.udfCase.number, 2) << bad.name;
        EXPECT_EQ(next.udfCase.id.substr(0, 12), "THE GOOD ONE") << bad.name;
    }
}

TEST(RiscolUdfReader, AmbientLineCountThatDoesNotMatchTheLinesPresent) {
    UdfCaseLines tooMany;
    tooMany.title = "SAYS FIVE";
    tooMany.nl = 5;  // three lines follow, then the next case
    UdfCaseLines tooFew;
    tooFew.title = "SAYS TWO";
    tooFew.nl = 2;  // a third line follows
    UdfCaseLines last;
    last.title = "LAST";
    std::istringstream in(udfText({tooMany, tooFew, last}));
    UdfReader reader(in);

    ReadResult r = reader.next();
    ASSERT_EQ(r.status, ReadStatus::Skipped);
    EXPECT_THAT(joined(r.message), HasSubstr("THE CASE SAYS    5 AMBIENT LINES, BUT ONLY  3 ARE"));
    EXPECT_EQ(r.udfCase.lines.size(), 8u);  // the next case's title is not part of it

    r = reader.next();
    ASSERT_EQ(r.status, ReadStatus::Case) << joined(r.message);
    EXPECT_EQ(r.udfCase.number, 2);
    EXPECT_EQ(r.udfCase.id.substr(0, 8), "SAYS TWO");
    EXPECT_EQ(r.udfCase.ambient.lines.size(), 2u);

    // Its third ambient line stands where the next title should be and is passed over.
    r = reader.next();
    ASSERT_EQ(r.status, ReadStatus::Skipped);
    EXPECT_THAT(joined(r.message), HasSubstr("A LINE THAT BELONGS TO NO CASE WAS PASSED OVER"));

    r = reader.next();
    ASSERT_EQ(r.status, ReadStatus::Case) << joined(r.message);
    EXPECT_EQ(r.udfCase.number, 3);
    EXPECT_EQ(r.udfCase.id.substr(0, 4), "LAST");
    EXPECT_EQ(reader.next().status, ReadStatus::End);
}

TEST(RiscolUdfReader, ABadFieldBeforeIntegerAmbientLinesIsNotTakenForANewCase) {
    // Hand-written lines without points: a wrong field must not make the next line look like
    // the flags of a new case.
    UdfCaseLines c;
    c.ambient = {{"0", "30", "20"}, {"2x5", "32", "15"}, {"5", "34", "10"}, {"50", "34", "10"}};
    std::istringstream in(udfText({c, UdfCaseLines{}}));
    UdfReader reader(in);
    const ReadResult r = reader.next();
    ASSERT_EQ(r.status, ReadStatus::Skipped);
    EXPECT_THAT(joined(r.message), HasSubstr("LINE  7 OF THE CASE, COLUMNS 1-10"));
    EXPECT_EQ(r.udfCase.lines.size(), 9u);
    EXPECT_EQ(reader.next().status, ReadStatus::Case);
    EXPECT_EQ(reader.next().status, ReadStatus::End);
}

TEST(RiscolUdfReader, ACaseCutShortEndsTheReading) {
    UdfCaseLines given;
    given.title = "SHORT";
    given.nl = 5;  // only three ambient lines follow
    std::istringstream in(udfText({given}));
    UdfReader reader(in);
    const ReadResult r = reader.next();
    ASSERT_EQ(r.status, ReadStatus::Fatal);
    EXPECT_THAT(joined(r.message),
                HasSubstr("THE UDF ENDS IN THE MIDDLE OF CASE NO.   1: LINE  9"));
    EXPECT_THAT(joined(r.message), HasSubstr("CASE I.D. SHORT"));
    EXPECT_EQ(reader.next().status, ReadStatus::End);
}

TEST(RiscolUdfReader, UnreadableCountsEndTheReading) {
    // Without the flags (is there an optional line?) or the ambient line count, the start of
    // the next case is unknown.
    for (int which = 0; which < 2; ++which) {
        auto lines = testing::caseLines(UdfCaseLines{});
        if (which == 0) lines[1][3] = 'x';
        if (which == 1) lines[4][9] = '?';
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        text += udfText({UdfCaseLines{}});
        std::istringstream in(text);
        UdfReader reader(in);
        EXPECT_EQ(reader.next().status, ReadStatus::Fatal) << which;
        EXPECT_EQ(reader.next().status, ReadStatus::End) << which;
    }
}

TEST(RiscolUdfReader, BlankLinesAfterTheLastCaseAreNotACase) {
    for (const char* tail : {"\r\n", "\r\n\r\n", "\r\n   \n\n\n", "\n\n\n\n\n\n\n"}) {
        std::istringstream in(udfText({UdfCaseLines{}}) + tail);
        UdfReader reader(in);
        EXPECT_EQ(reader.next().status, ReadStatus::Case);
        const ReadResult r = reader.next();
        EXPECT_EQ(r.status, ReadStatus::End) << joined(r.message);
        EXPECT_EQ(reader.next().status, ReadStatus::End);
    }
    std::istringstream empty("");
    EXPECT_EQ(UdfReader(empty).next().status, ReadStatus::End);
    // Blank lines followed by a case are read again as its first lines, as they stand.
    std::istringstream blankFirst("   \n" + udfText({UdfCaseLines{}}));
    const ReadResult r = UdfReader(blankFirst).next();
    ASSERT_FALSE(r.udfCase.lines.empty());
    EXPECT_EQ(r.udfCase.lines[0], "   ");
    EXPECT_EQ(r.udfCase.lines[1], "TEST CASE");
}

}  // namespace
}  // namespace riscol
