// The input checks with a scripted console: which checks fail, what they print, the
// corrections they accept and what a declined correction or the end of input leaves.
#include "treva/checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "treva/line_plume.h"

namespace treva {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A case that passes every check: fresh effluent at 30 m in a 40 m profile.
TrevaCase goodCase() {
    TrevaCase k;
    k.id = "CHECKED";
    k.qt = 1.0f;
    k.np = 8;
    k.space = 5.0f;
    k.hang = 90.0f;
    k.pdep = 30.0f;
    k.s = 0.0f;
    k.t = 20.0f;
    // Each line begins with depth, salinity and temperature. The checks take the first line as the
    // surface and the last as the profile depth, so the lines must stay sorted by depth.
    k.ambient = {{0.0f, 30.0f, 20.0f, 0.1f}, {40.0f, 34.0f, 10.0f, 0.1f}};
    return k;
}

struct CheckRun {
    CheckOutcome outcome;
    std::string output;
};

// Takes the case by reference because corrections are stored in it, and the tests look at k
// afterwards. The answers hold one line per question, so an empty string ends the input at the
// first question.
CheckRun check(TrevaCase& k, const std::string& answers) {
    std::istringstream in(answers);
    std::ostringstream out;
    batch::Console console(in, out);
    CheckRun r{runChecks(k, console), ""};
    r.output = out.str();
    return r;
}

TEST(TrevaChecks, AGoodCasePassesWithoutAQuestion) {
    TrevaCase k = goodCase();
    // With no answers to read, a question would leave its text in the output, so the empty output
    // below shows that none was asked.
    const CheckRun r = check(k, "");
    EXPECT_FALSE(r.outcome.anyFailed);
    EXPECT_FALSE(r.outcome.skipped());
    EXPECT_EQ(r.output, "");
}

TEST(TrevaChecks, OnePortFailsAndCanBeCorrectedAfterAMistake) {
    TrevaCase k = goodCase();
    k.np = 1;
    // "maybe" starts with neither Y nor N, so the yes/no question is put again. The value then
    // fills the four columns that the port question reads, and 4 meets the minimum of 2.
    const CheckRun r = check(k, "maybe\nY\n   4\n");
    EXPECT_THAT(r.output, HasSubstr(" MODEL REQUIRES TWO OR MORE PORTS\n"));
    EXPECT_THAT(r.output, HasSubstr(" *****YOU MADE A MISTAKE, TRY AGAIN*****\n"));
    EXPECT_EQ(k.np, 4);
    EXPECT_TRUE(r.outcome.anyFailed);
    EXPECT_TRUE(r.outcome.wasCorrected(CheckItem::Ports));
    EXPECT_FALSE(r.outcome.skipped());
}

// The typed 0 satisfies the profile limit (0 is not deeper than 40) but not the surface one, which
// shows that both conditions are tested on each pass of the loop.
TEST(TrevaChecks, PortDepthIsCheckedAgainstSurfaceAndProfileUntilBothHold) {
    TrevaCase k = goodCase();
    k.pdep = 50.0f;
    // Too deep, corrected to 0 (refused again), then to 35.
    const CheckRun r = check(k, "Y\n0\nY\n35\n");
    EXPECT_THAT(r.output, HasSubstr(" PORT DEPTH ( 50.00 M) IS DEEPER THAN\n"
                                    " THE PROFILE DEPTH ( 40.00 M).\n"));
    EXPECT_THAT(r.output, HasSubstr(" ZERO DISCHARGE DEPTH NOT ALLOWED.\n"));
    EXPECT_FLOAT_EQ(k.pdep, 35.0f);
    // The flag is set after each value read, even one that is refused next, so it tells that a
    // value was typed and not that it passed.
    EXPECT_TRUE(r.outcome.wasCorrected(CheckItem::PortDepth));
    EXPECT_FALSE(r.outcome.skipped());
}

TEST(TrevaChecks, AngleOutsideZeroTo180Fails) {
    const struct {
        float hang;
        bool fails;
    } cases[] = {{-0.5f, true}, {0.0f, false}, {180.0f, false}, {180.5f, true}};
    for (const auto& c : cases) {
        TrevaCase k = goodCase();
        k.hang = c.hang;
        // The "N" is read only when the angle fails; 0 and 180 themselves are accepted and leave
        // it unread.
        const CheckRun r = check(k, "N\n");
        // An empty optional never equals a value, so a passing angle gives false here.
        EXPECT_EQ(r.outcome.declined == CheckItem::Angle, c.fails) << c.hang;
        EXPECT_EQ(r.output.find(" CURRENT ANGLE RELATIVE TO THE DIFFUSER IS NOT IN THE RANGE OF"
                                " 0 TO 180 DEG\n") != std::string::npos,
                  c.fails)
            << c.hang;
    }
}

TEST(TrevaChecks, HeavyEffluentAsksTemperatureAndSalinityOrTheDensity) {
    TrevaCase k = goodCase();
    k.s = 40.0f;
    k.t = 5.0f;
    // Temperature is asked before salinity. Fresh water at 25 C is lighter than the ambient water
    // at the port, so the second pass of the check succeeds.
    const CheckRun r = check(k, "Y\n25\n0\n");
    // By the seawater formula: effluent (40 o/oo, 5 C) 1.031667; ambient at 30 m,
    // interpolated to (33 o/oo, 12.5 C), 1.024966.
    EXPECT_THAT(r.output, HasSubstr(" EFFLUENT DENSITY (1.03167 G/CM3) IS GREATER\n"
                                    " THAN THE AMBIENT DENSITY (1.02497 G/CM3)\n"));
    // The questions follow each other on one line because neither ends with a newline and the
    // scripted answers are not echoed.
    EXPECT_THAT(r.output, HasSubstr(" NEW TEMP VALUE?  NEW SAL VALUE? "));
    EXPECT_FLOAT_EQ(k.t, 25.0f);
    EXPECT_FLOAT_EQ(k.s, 0.0f);
    EXPECT_TRUE(r.outcome.wasCorrected(CheckItem::Density));

    // A temperature of exactly 0 makes s the density itself: 1.03 exceeds the ambient 1.02497 and
    // fails, 1.0 passes, and a single question is asked.
    TrevaCase d = goodCase();
    d.s = 1.03f;
    d.t = 0.0f;
    const CheckRun rd = check(d, "Y\n1.0\n");
    EXPECT_THAT(rd.output, HasSubstr(" NEW DENSITY VALUE? "));
    EXPECT_FLOAT_EQ(d.s, 1.0f);
}

TEST(TrevaChecks, EffluentAsDenseAsTheAmbientPasses) {
    TrevaCase k = goodCase();
    k.t = 0.0f;
    // Built with the same function that the check compares against, so both sides are equal; the
    // check fails only on a strictly greater density.
    k.s = checkDensityAtPort(k.ambient, k.pdep);
    EXPECT_FALSE(check(k, "").outcome.anyFailed);
}

TEST(TrevaChecks, DeclinedCorrectionSkipsTheOtherChecksButNotTheSurfaceCheck) {
    TrevaCase k = goodCase();
    k.pdep = 0.0f;
    k.hang = 200.0f;
    k.np = 1;
    k.ambient[0].depth = 2.0f;
    // Four conditions are broken but one answer is enough: declining the depth leaves the table of
    // checks, and the surface check asks nothing.
    const CheckRun r = check(k, "N\n");
    EXPECT_EQ(r.outcome.declined, CheckItem::PortDepth);
    EXPECT_TRUE(r.outcome.noSurfaceData);
    EXPECT_THAT(r.output, Not(HasSubstr("CURRENT ANGLE")));
    EXPECT_THAT(r.output, Not(HasSubstr("PORTS")));
    EXPECT_THAT(r.output, HasSubstr(" NO SURFACE DATA FOR THE AMBIENT DENSITY/CURRENT PROFILE.\n"
                                    " WITHOUT THESE DATA, COMPUTATIONAL ERRORS MAY OCCUR.\n"
                                    " MAKE CORRECTIONS TO DATA SET(S) AND REENTER.\n"));
}

TEST(TrevaChecks, ProfileWithoutSurfaceLineIsSkippedEvenAfterCorrections) {
    TrevaCase k = goodCase();
    k.np = 1;
    k.ambient[0].depth = 1.0f;
    const CheckRun r = check(k, "Y\n3\n");
    EXPECT_TRUE(r.outcome.wasCorrected(CheckItem::Ports));
    EXPECT_TRUE(r.outcome.noSurfaceData);
    // No correction was declined here, so the missing surface line alone makes the case skipped.
    EXPECT_TRUE(r.outcome.skipped());
}

TEST(TrevaChecks, NegativePortDepthIsRefusedLikeZero) {
    TrevaCase k = goodCase();
    k.pdep = -5.0f;
    // -5 takes the same branch as 0 in the report, hence the message about zero depth.
    const CheckRun r = check(k, "N\n");
    EXPECT_EQ(r.outcome.declined, CheckItem::PortDepth);
    EXPECT_THAT(r.output, HasSubstr(" ZERO DISCHARGE DEPTH NOT ALLOWED.\n"));
}

TEST(TrevaChecks, EndOfInputDuringAQuestionEndsTheChecks) {
    TrevaCase k = goodCase();
    k.np = 1;
    // The input ends at the yes/no question. No value is ever stored, so np stays 1 and the same
    // case serves all three runs.
    EXPECT_TRUE(check(k, "").outcome.consoleEnded);
    EXPECT_TRUE(check(k, "Y\n").outcome.consoleEnded);     // while asking the new value
    EXPECT_TRUE(check(k, "Y\nX\n").outcome.consoleEnded);  // after a value that does not read
}

}  // namespace
}  // namespace treva
