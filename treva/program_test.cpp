// Whole cases through the program with in-memory files: the report of a computed case
// against an independent calculation, skipped and corrected cases, the interactive
// rerun, and data files that stop the run.
#include "treva/program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace treva {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Joins lines with CR LF ends, so the tests that use it also show that the reader copes with the
// carriage return.
std::string udf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// Line ends are dropped, and a final newline does not produce an extra empty line, so back() is
// the last record printed.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// `report` holds the printed lines and `console` the whole dialogue as one text, since prompts and
// answers are matched there as substrings.
struct ProgramRun {
    RunEnd end;
    std::vector<std::string> report;
    std::string console;
};

// Runs processCases alone, without command line or files. With the default empty answers any
// question meets the end of the input, so a test that passes none also shows that nothing was
// asked.
ProgramRun run(const std::string& udfText, const std::string& answers = "") {
    std::istringstream file(udfText);
    std::ostringstream reportText;
    fixedio::PrintFile report(reportText);
    std::istringstream in(answers);
    std::ostringstream out;
    batch::Console console(in, out);
    const RunEnd end = processCases(file, "cases.udf", report, console);
    return {end, splitLines(reportText.str()), out.str()};
}

// Compares whole lines, blanks included, so a shifted column fails the test.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The index of the first line starting with `prefix`, or the number of lines.
std::size_t find(const std::vector<std::string>& lines, const std::string& prefix,
                 std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        // rfind from position 0 can match only at the start of the line. Page records are "1"
        // while the text lines looked at here begin with a blank, so find(lines, "1", 1) gives the
        // page after the first.
        if (lines[i].rfind(prefix, 0) == 0) return i;
    }
    return lines.size();
}

// The numbers after "=" in a result line.
std::vector<double> numbersIn(const std::string& line) {
    // strtod skips the blanks after "=" and stops at the first character that is not part of the
    // number, so units do no harm. A result line with depth and dilution gives two numbers.
    std::vector<double> out;
    for (std::size_t at = line.find('='); at != std::string::npos; at = line.find('=', at + 1)) {
        out.push_back(std::strtod(line.c_str() + at + 1, nullptr));
    }
    return out;
}

// Diffuser of 11 ports 10 m apart, 1 m3/s, port at 40 m, current 0.1 m/s across it;
// effluent of density 1.000 in water of 1.020 at the surface and 1.024 at the bottom.
const std::vector<std::string> kWorkedCase = {
    "WORKED CASE",
    " 0 1 0 0 0 0 0 0",
    "       1.0        11       0.1       0.0      40.0",
    "       0.1      90.0      10.0",
    "         2       1.0       0.0",
    "      40.0    1.0240       0.0       0.1",
    "       0.0    1.0200       0.0       0.1",
};

// The first half fixes the printed layout line by line; the second half works out the trapping
// level by a closed formula, so an error in the stepwise integration cannot hide in a copied
// number.
TEST(TrevaProgram, WorkedCaseReportsTheTrappingLevelOfAnIndependentCalculation) {
    const ProgramRun r = run(udf(kWorkedCase));
    EXPECT_EQ(r.end, RunEnd::EndOfData);
    // The copy of the case's lines on its own page, then the heading on the next.
    EXPECT_THAT(std::vector<std::string>(r.report.begin(), r.report.begin() + 5),
                ElementsAre("1", " ", " UNIVERSAL DATA FILE : cases.udf", " ", " WORKED CASE"));
    const std::size_t head = find(r.report, "1", 1);
    ASSERT_LT(head + 6, r.report.size());
    // Four records come before the copied lines (page, blank, file name, blank) and the case has
    // seven lines, so the heading's page stands at index 11.
    EXPECT_EQ(head, 4u + kWorkedCase.size());
    EXPECT_EQ(r.report[head + 1],
              " TREVA VERSION 2.0 AUGUST 1985     A LINE SOURCE OF BUOYANCY FLUX ONLY");
    EXPECT_EQ(r.report[head + 2],
              "  ...............  ...............  ...............  ...............  ");
    EXPECT_EQ(r.report[head + 3], " UNIVERSAL DATA FILE: cases.udf");
    EXPECT_EQ(r.report[head + 4], "  CASE I.D. WORKED CASE");
    // The last two records, a blank and the result line, are left out here because the result is
    // compared by number further down.
    const std::vector<std::string> summary(r.report.begin() + head + 5, r.report.end() - 2);
    EXPECT_THAT(summary,
                ElementsAre(" ",  //
                            "  TOVANEK FACTOR SA/SM                =     1.41    (DEFAULT)",
                            "  INTEGRATION STEP SIZE               =     0.10    (DEFAULT)",
                            " ",  //
                            "  INITIAL DENSITY OF THE PLUME        =     1.00000 G/CM3",
                            "  TOVANEK FROUDE NUMBER               =     0.42",  // 0.42474
                            " ",                                                 //
                            "   DEPTH   DENSITY     U",                          //
                            "    (M)     (G/CM3)  (M/S)",                        //
                            "    0.00   1.02000   0.100",                        //
                            "   40.00   1.02400   0.100",                        //
                            " ",                                                 //
                            "  TOTAL EFFLUENT FLOW                 =     1.0000  CMS",
                            "  NUMBER OF PORTS                     =    11",
                            "  PORT SPACING                        =    10.000   M",
                            "  HORIZONTAL ANGLE                    =    90.0     DEGREES",
                            "  PORT DEPTH                          =    40.00    M"));
    EXPECT_EQ(r.report[r.report.size() - 2], " ");
    const std::string& result = r.report.back();
    ASSERT_EQ(result.rfind(" TRAPPING LEVEL =", 0), 0u) << result;
    EXPECT_THAT(result, HasSubstr(" M BELOW WATER SURFACE, DILUTION ="));

    // Second method: with the same current at every height sigma is constant and the
    // trapping height solves sigma z^2 + z = 2 (rho_port - rho0) / G (see line_plume_test).
    const double q = 1.0 / (10.0 * 10.0);
    // q is 0.01: 1 m3/s spread over 10 gaps of 10 m. The density difference at the port is 0.024,
    // which gives b = 0.0023544.
    const double b = 9.81 * (1.024 - 1.0) / 1.0 * q;
    // The base of the power is 0.001 / 0.0023544 = 0.42474, the Froude number printed above as
    // 0.42. The factor f comes to about 0.5913.
    const double f = 0.5879 * std::pow(0.1 * 0.1 * 0.1 / b, -0.0067);
    // About 8.337 per metre, the growth of the dilution with height.
    const double sigma = 1.41 * 0.1 * f / q;
    const double gradient = 0.004 / 40.0;
    // The positive root of the quadratic. Its right side is 2 x 0.024 / 0.0001 = 480, and z =
    // 7.528 fits: 8.337 x 7.528 squared + 7.528 is about 480.
    const double z = (-1.0 + std::sqrt(1.0 + 8.0 * sigma * 0.024 / gradient)) / (2.0 * sigma);
    const std::vector<double> printed = numbersIn(result);
    ASSERT_EQ(printed.size(), 2u);
    // The tolerances are wider than the rounding of the printed figures, so that the result of a
    // stepwise integration can pass.
    EXPECT_NEAR(printed[0], 40.0 - z, 0.015);                // 32.472 m
    EXPECT_NEAR(printed[1], sigma * z, 0.0015 * sigma * z);  // 62.76
}

// A case in sea water given by salinity and temperature, with the angle as given.
std::vector<std::string> seawaterCase(const char* hang) {
    // The angle is spliced in as a ten-column field, so `hang` must be exactly ten characters long
    // or the port spacing after it shifts. It also goes into the title, which tells the two cases
    // apart.
    return {"SEAWATER " + std::string(hang),
            " 0 0 0 0 0 0 0 0",
            "       0.5        21       0.1       0.0      30.0",
            "       0.2" + std::string(hang) + "       2.5",
            "         3       0.0      25.0",
            "       0.0      30.0      20.0      0.05",
            "      15.0      32.0      15.0      0.10",
            "      30.0      34.0      10.0      0.15"};
}

// The sine of 135 degrees equals that of 45, so the component of the current across the diffuser
// is the same and the two result lines must be identical.
TEST(TrevaProgram, CurrentAt135DegreesActsLikeAt45) {
    std::vector<std::string> lines = seawaterCase("      45.0");
    const std::vector<std::string> other = seawaterCase("     135.0");
    // Both cases go through one run, which also shows that the first leaves nothing behind that
    // changes the second.
    lines.insert(lines.end(), other.begin(), other.end());
    const ProgramRun r = run(udf(lines));
    const std::size_t first = find(r.report, " TRAPPING LEVEL");
    const std::size_t second = find(r.report, " TRAPPING LEVEL", first + 1);
    ASSERT_LT(second, r.report.size());
    EXPECT_EQ(r.report[first], r.report[second]);
    // The summary shows salinity, temperature and the computed densities.
    EXPECT_TRUE(contains(r.report,
                         "  INITIAL TEMPERATURE OF THE PLUME    =    25.00    DEGREES CENTIGRADE"));
    EXPECT_TRUE(contains(r.report, "  INITIAL SALINITY OF THE PLUME       =     0.0000  PPT"));
    EXPECT_TRUE(contains(r.report, "   DEPTH    SALIN     TEMP    DENSITY      U"));
    EXPECT_TRUE(contains(r.report, "    (M)     (PPT)     (C)      (G/CM3)   (M/S)"));
    EXPECT_TRUE(contains(r.report, "   15.00    32.00    15.00    1.02369    0.100"));  // 1.023693
    // The report prints the angle as entered, 135.0, even though it acts like 45 in the
    // computation.
    EXPECT_TRUE(contains(r.report, "  HORIZONTAL ANGLE                    =   135.0     DEGREES"));
}

TEST(TrevaProgram, CaseWithoutSurfaceDataIsSkippedAndTheNextOneComputed) {
    std::vector<std::string> lines = kWorkedCase;
    lines[0] = "NO SURFACE";
    // The line for depth 0.0 now says 1.0, so the profile no longer reaches the surface. The rest
    // of the case stays valid, so no other rule can cause the refusal.
    lines[6] = "       1.0    1.0200       0.0       0.1";
    lines.insert(lines.end(), kWorkedCase.begin(), kWorkedCase.end());
    const ProgramRun r = run(udf(lines));
    EXPECT_EQ(r.end, RunEnd::EndOfData);
    // The copied flag line starts with two blanks: one is its own and one is put in front of each
    // copied line.
    EXPECT_THAT(std::vector<std::string>(r.report.begin(), r.report.begin() + 12),
                ElementsAre("1", " COMPUTATIONS CEASE FOR", " CASE I.D. NO SURFACE",
                            " NO SURFACE DATA FOR THE AMBIENT DENSITY/CURRENT PROFILE.",
                            " WITHOUT THESE DATA, COMPUTATIONAL ERRORS MAY OCCUR.",
                            " MAKE CORRECTIONS TO DATA SET(S) AND REENTER.",
                            " GOING TO NEXT DATA SET IF THERE IS ONE.",
                            // The copy follows on the same page.
                            " ", " UNIVERSAL DATA FILE : cases.udf", " ", " NO SURFACE",
                            "  0 1 0 0 0 0 0 0"));
    // The only trapping level is the last line of the report, so the first case gave none and the
    // second was computed.
    EXPECT_EQ(find(r.report, " TRAPPING LEVEL"), r.report.size() - 1);
    EXPECT_THAT(r.console, HasSubstr(" NO SURFACE DATA FOR THE AMBIENT"));
}

// The same faulty case stands twice in the file. The answers are N for the first, then Y and 6 for
// the second, so one run covers both the refusal and the correction.
TEST(TrevaProgram, DeclinedCorrectionListsTheRuleAndCorrectionsAreReported) {
    std::vector<std::string> lines = kWorkedCase;
    // With the second flag at 0 the data lines are not copied, so a refused case leaves only its
    // notice in the report.
    lines[1] = " 0 0 0 0 0 0 0 0";
    lines[2] = "       1.0         1       0.1       0.0      40.0";
    std::vector<std::string> both = lines;
    both.insert(both.end(), lines.begin(), lines.end());
    const ProgramRun r = run(udf(both), "N\nY\n6\n");
    EXPECT_THAT(
        std::vector<std::string>(r.report.begin(), r.report.begin() + 7),
        ElementsAre("1", " COMPUTATIONS CEASE FOR", " CASE I.D. WORKED CASE",
                    " NECESSARY CORRECTIONS NOT MADE!", " GOING TO NEXT DATA SET IF THERE IS ONE.",
                    " CORRECT THE FOLLOWING AND REENTER DATA.",
                    " MODEL REQUIRES TWO OR MORE PORTS"));
    const std::size_t cont = find(r.report, " COMPUTATIONS CONTINUE FOR");
    ASSERT_LT(cont + 5, r.report.size());
    // The notice of corrections begins a page of its own, so the record before it must be a page
    // break.
    EXPECT_EQ(r.report[cont - 1], "1");
    EXPECT_THAT(std::vector<std::string>(r.report.begin() + cont + 1, r.report.begin() + cont + 5),
                ElementsAre(" CASE I.D. WORKED CASE",
                            " CORRECTIONS WERE INTERACTIVELY MADE TO THE FOLLOWING:", " ",
                            " NUMBER OF PORTS CHANGED TO:    6"));
    // The computed case: 6 ports make a 50 m diffuser.
    EXPECT_TRUE(contains(r.report, "  NUMBER OF PORTS                     =     6"));
    EXPECT_EQ(find(r.report, " TRAPPING LEVEL"), r.report.size() - 1);
}

// Each row replaces one line of the valid worked case and so breaks a single rule. `line` counts
// from 0: index 2 is the third line of the case.
TEST(TrevaProgram, DeclinedCorrectionPrintsTheRuleOfItsItem) {
    struct Case {
        std::size_t line;
        const char* text;
        std::vector<std::string> rule;
    };
    const Case cases[] = {
        {2,
         "       1.0        11       0.1       0.0       0.0",
         {" PORT DEPTH WAS ENTERED AS   0.00 METERS:",
          " THE PORT DEPTH MUST BE GREATER THAN ZERO BUT",
          " LESS THAN OR EQUAL TO THE PROFILE  DEPTH."}},
        {3,
         "       0.1     200.0      10.0",
         {" CURRENT ANGLE RELATIVE TO THE DIFFUSER MUST BE .GE. 0 BUT .LE. 180 DEG"}},
        {4,
         "         2      1.03       0.0",
         {" EFFLUENT DENSITY MUST BE .LE. AMBIENT DENSITY AT THE DISCHARGE DEPTH"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = kWorkedCase;
        lines[1] = " 0 0 0 0 0 0 0 0";
        lines[c.line] = c.text;
        const ProgramRun r = run(udf(lines), "N\n");
        // Six records come before the rule: page, two head lines, the refusal, the pointer to the
        // next data set and the request to correct. An exact size shows that nothing follows the
        // rule.
        ASSERT_EQ(r.report.size(), 6 + c.rule.size()) << c.text;
        EXPECT_EQ(r.report[3], " NECESSARY CORRECTIONS NOT MADE!") << c.text;
        EXPECT_EQ(std::vector<std::string>(r.report.begin() + 6, r.report.end()), c.rule) << c.text;
    }
}

// One item is corrected and a later one declined, which is the case where a list of only the
// declined item would leave the user with a data file that fails again.
TEST(TrevaProgram, DeclinedCorrectionAlsoListsTheItemsCorrectedBeforeIt) {
    // The data file still holds the corrected values, so every item that failed must
    // be put right there: the port depth as the file gave it, then the declined angle.
    std::vector<std::string> lines = kWorkedCase;
    lines[1] = " 0 0 0 0 0 0 0 0";
    // The port at 50 m lies below the 40 m profile, so the depth check fails first.
    lines[2] = "       1.0        11       0.1       0.0      50.0";
    lines[3] = "       0.1     200.0      10.0";
    // Y and 30 put the depth right, then N declines the angle. The report must still quote the
    // 50.00 from the file and not the 30 typed in.
    const ProgramRun r = run(udf(lines), "Y\n30\nN\n");
    EXPECT_THAT(
        std::vector<std::string>(r.report.begin() + 3, r.report.end()),
        ElementsAre(" NECESSARY CORRECTIONS NOT MADE!", " GOING TO NEXT DATA SET IF THERE IS ONE.",
                    " CORRECT THE FOLLOWING AND REENTER DATA.",
                    " PORT DEPTH WAS ENTERED AS  50.00 METERS:",
                    " THE PORT DEPTH MUST BE GREATER THAN ZERO BUT",
                    " LESS THAN OR EQUAL TO THE PROFILE  DEPTH.",
                    " CURRENT ANGLE RELATIVE TO THE DIFFUSER MUST BE .GE. 0 BUT .LE. 180 DEG"));
}

// Without a current the trapping formula of the worked case does not apply, so this covers the
// other branch of the computation as well as the other result line.
TEST(TrevaProgram, SurfacingPlumeReportsTheDilutionAtTheSurface) {
    // Still, nearly uniform water 10 m deep: sigma = 0.27 x 1.41 x b^(1/3) / q with
    // b = 9.81 x 0.0201 x 0.01, so the dilution at the surface is 10 sigma = 47.75.
    const ProgramRun r = run(udf(
        {"SURFACING", " 0 0 0 0 0 0 0 0", "       1.0        11       0.1       0.0      10.0",
         "       0.0       0.0      10.0", "         2       1.0       0.0",
         "       0.0    1.0200       0.0       0.0", "      10.0    1.0201       0.0       0.0"}));
    const double sigma = 0.27 * 1.41 * std::cbrt(9.81 * 0.0201 * 0.01) / 0.01;
    ASSERT_EQ(r.report.back().rfind(" PLUME SURFACES, DILUTION =", 0), 0u) << r.report.back();
    // The text up to the equals sign has 27 characters and the number takes seven columns, which
    // makes 34.
    EXPECT_EQ(r.report.back().size(), 34u);  // F7.2
    EXPECT_NEAR(numbersIn(r.report.back())[0], 10.0 * sigma, 0.01);
    // The current is zero, so the Froude number prints as 0.00 while the plume still rises by its
    // buoyancy.
    EXPECT_TRUE(contains(r.report, "  TOVANEK FROUDE NUMBER               =     0.00"));
}

// The density rule allows equality, so this case passes the checks and is stopped only by the
// computation.
TEST(TrevaProgram, NeutrallyBuoyantEffluentPassesTheChecksButDoesNotRise) {
    std::vector<std::string> lines = kWorkedCase;
    lines[4] = "         2     1.024       0.0";  // the ambient density at the port
    const ProgramRun r = run(udf(lines));
    EXPECT_EQ(r.end, RunEnd::EndOfData);
    // With no density difference the buoyancy flux is zero, and dividing by it gives infinity,
    // which must be printed as a word and not end the run.
    EXPECT_TRUE(contains(r.report, "  TOVANEK FROUDE NUMBER               = Infinity"));
    EXPECT_THAT(std::vector<std::string>(r.report.end() - 3, r.report.end()),
                ElementsAre(" ", " THE EFFLUENT IS NOT LIGHTER THAN THE AMBIENT WATER AT THE PORT:",
                            " THERE IS NO BUOYANCY FLUX, SO NO RISE OR DILUTION IS COMPUTED."));
}

TEST(TrevaProgram, ConversionErrorStopsTheRun) {
    std::vector<std::string> lines = kWorkedCase;
    lines[1] = " 1 0 0 0 0 0 0 0";
    // The angle is typed with a letter O in place of a zero, which no number field accepts.
    lines[3] = "       0.1      9O.0      10.0";
    lines.insert(lines.end(), kWorkedCase.begin(), kWorkedCase.end());
    const ProgramRun r = run(udf(lines));
    EXPECT_EQ(r.end, RunEnd::DataError);
    // An exact match of the whole report: the valid case behind the faulty one must leave no
    // trace, because the run stops.
    EXPECT_THAT(r.report, ElementsAre("1", " COMPUTATIONS CEASE FOR:", "  CASE I.D. WORKED CASE",
                                      " INPUT CONVERSION ERROR, CHECK DATA FILE"));
    // Interactive: also on the console.
    EXPECT_THAT(r.console, HasSubstr(" COMPUTATIONS CEASE FOR:\n  CASE I.D. WORKED CASE\n"
                                     " INPUT CONVERSION ERROR, CHECK DATA FILE\n"));
}

// The two counts end differently. A negative count leaves it unclear where the next case begins,
// so the run stops; a count of 0 means that the next case follows directly.
TEST(TrevaProgram, CasesThatCannotBeReadWholeAreNamed) {
    struct Case {
        const char* name;
        const char* count;  // line 5, columns 1-10
        RunEnd end;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"negative count",
         "        -3",
         RunEnd::DataError,
         {"1", " COMPUTATIONS CEASE FOR:", "  CASE I.D. ODD CASE",
          " NUMBER OF AMBIENT LINES (    -3) IS NEGATIVE, CHECK DATA FILE"}},
        {"no ambient lines",
         "         0",
         RunEnd::EndOfData,
         {"1", " COMPUTATIONS CEASE FOR", " CASE I.D. ODD CASE",
          " THE CASE HAS NO AMBIENT LINES (NUMBER OF LINES IS 0).",
          " GOING TO NEXT DATA SET IF THERE IS ONE."}},
    };
    for (const Case& c : cases) {
        // The third and fourth lines are empty, and the expected message is still the one about
        // the count, so blank number fields are no conversion error.
        std::vector<std::string> lines{"ODD CASE", " 0 0 0 0 0 0 0 0", "", "", c.count};
        lines.insert(lines.end(), kWorkedCase.begin(), kWorkedCase.end());
        const ProgramRun r = run(udf(lines));
        EXPECT_EQ(r.end, c.end) << c.name;
        // Only the beginning is compared, since in the second row the report of the worked case
        // follows.
        ASSERT_GE(r.report.size(), c.records.size()) << c.name;
        EXPECT_EQ(std::vector<std::string>(r.report.begin(), r.report.begin() + c.records.size()),
                  c.records)
            << c.name;
        // After a case without lines the next one is computed; a negative count stops.
        EXPECT_EQ(contains(r.report, "  CASE I.D. WORKED CASE"), c.end == RunEnd::EndOfData)
            << c.name;
    }
}

// The checks ask in a fixed order: depth, angle, ports, density. The answers come in pairs of Y
// and a value in that same order.
TEST(TrevaProgram, CorrectionsAreListedWithTheirNewValues) {
    // Port below the 40 m profile, current angle beyond 180, one port, and an effluent
    // (1.030) heavier than the 1.023 interpolated at 30 m: every check fails once.
    std::vector<std::string> lines = kWorkedCase;
    lines[2] = "       1.0         1       0.1       0.0      50.0";
    lines[3] = "       0.1     200.0      10.0";
    // The density is judged at the corrected depth: at 30 m the profile gives 1.020 + 0.004 x 30 /
    // 40 = 1.023, and 1.03 is above it.
    lines[4] = "         2      1.03       0.0";
    const ProgramRun r = run(udf(lines), "Y\n30\nY\n90\nY\n11\nY\n1.0\n");
    EXPECT_EQ(r.end, RunEnd::EndOfData) << r.console;
    // F6.2 for depth and angle, I4 for the ports, F7.5 for the density.
    const std::size_t head = find(r.report, " CORRECTIONS WERE INTERACTIVELY MADE TO");
    ASSERT_LT(head + 5, r.report.size());
    EXPECT_THAT(std::vector<std::string>(r.report.begin() + head + 2, r.report.begin() + head + 6),
                ElementsAre(" PORT DEPTH CHANGED TO:  30.00 M",
                            " CURRENT ANGLE RELATIVE TO THE DIFFUSER CHANGED TO:  90.00 DEG",
                            " NUMBER OF PORTS CHANGED TO:   11",
                            " EFFLUENT DENSITY CHANGED TO: 1.00000 G/CM3"));
    EXPECT_LT(head, find(r.report, " TRAPPING LEVEL"));
}

TEST(TrevaProgram, FileEndingInsideACaseNamesTheCase) {
    std::vector<std::string> lines = kWorkedCase;
    // The second case keeps its first five lines, which promise two ambient lines, and then the
    // file ends. Index 7 is the title of that second case, since the first has seven lines.
    lines.insert(lines.end(), kWorkedCase.begin(), kWorkedCase.begin() + 5);
    lines[7] = "CUT SHORT";
    const ProgramRun r = run(udf(lines));
    EXPECT_EQ(r.end, RunEnd::DataError);
    EXPECT_THAT(r.console, HasSubstr("  CASE I.D. CUT SHORT\n"
                                     " INPUT DATA FILE ENDS INSIDE THIS CASE (AFTER   5 LINES),"
                                     " CHECK DATA FILE\n"));
    // The case before it was computed; the message ends the report.
    EXPECT_LT(find(r.report, " TRAPPING LEVEL"), find(r.report, " COMPUTATIONS CEASE FOR:"));
    EXPECT_EQ(r.report.back(),
              " INPUT DATA FILE ENDS INSIDE THIS CASE (AFTER   5 LINES), CHECK DATA FILE");
}

// 31 is one more than a case may have. The worked case behind it is found only if all 31 lines are
// passed over, so its result also shows that the reader stopped at the right line.
TEST(TrevaProgram, CaseWithMoreThan30AmbientLinesIsNamedAndPassedOver) {
    std::vector<std::string> lines{"TOO DEEP", " 0 0 0 0 0 0 0 0", "", "", "        31       1.0"};
    for (int i = 0; i < 31; ++i) lines.push_back("      " + std::to_string(i) + ".0    1.0200");
    lines.insert(lines.end(), kWorkedCase.begin(), kWorkedCase.end());
    const ProgramRun r = run(udf(lines));
    EXPECT_EQ(r.end, RunEnd::EndOfData);
    EXPECT_THAT(r.console, HasSubstr(" CASE I.D. TOO DEEP\n"
                                     " NUMBER OF AMBIENT LINES (    31) IS MORE THAN 30.\n"
                                     " GOING TO NEXT DATA SET IF THERE IS ONE.\n"));
    EXPECT_TRUE(contains(r.report, "  CASE I.D. WORKED CASE"));
    EXPECT_EQ(find(r.report, " TRAPPING LEVEL"), r.report.size() - 1);
}

TEST(TrevaProgram, CaseWithTooManyAmbientLinesIsCopiedWholeWhenAsked) {
    // 40 ambient lines with flag 2: more lines than a usable case keeps, so the copy reads
    // them again from the file; every line in order behind one blank, and then the next case.
    std::vector<std::string> lines{"TOO DEEP", " 0 1 0 0 0 0 0 0", "", "", "        40       1.0"};
    for (int i = 0; i < 40; ++i) lines.push_back("      " + std::to_string(i) + ".0    1.0200");
    std::vector<std::string> copied;
    // Built from the input before the worked case is added, so `copied` holds only the 45 lines of
    // the first case.
    for (const std::string& l : lines) copied.push_back(" " + l);
    lines.insert(lines.end(), kWorkedCase.begin(), kWorkedCase.end());
    const ProgramRun r = run(udf(lines));
    EXPECT_EQ(r.end, RunEnd::EndOfData);
    const std::size_t at = find(r.report, " UNIVERSAL DATA FILE : cases.udf");
    ASSERT_LT(at + 2 + copied.size(), r.report.size());
    // The copy begins two records after the file name, past a blank line. Comparing all lines in
    // order would show one that was lost or doubled where the copy changes from kept lines to
    // lines read again.
    EXPECT_EQ(
        std::vector<std::string>(r.report.begin() + static_cast<long>(at) + 2,
                                 r.report.begin() + static_cast<long>(at + 2 + copied.size())),
        copied);
    EXPECT_EQ(find(r.report, " TRAPPING LEVEL"), r.report.size() - 1);
}

// An interactive case with a rerun that changes the port depth.
ProgramRun interactiveRun(const char* flag8, const std::string& answers) {
    // The first flag is 1, which makes the case interactive, and the second is 0, so no data lines
    // are copied. `flag8` brings its own leading blank.
    std::vector<std::string> lines = kWorkedCase;
    lines[1] = std::string(" 1 0 0 0 0 0 0") + flag8;
    return run(udf(lines), answers);
}

TEST(TrevaProgram, RerunWithFlag8Of2PrintsTheShortForm) {
    // In order: title, rerun, second title, 8 (refused), 5 for the port depth, 30 m, no other
    // variable, no further rerun.
    const ProgramRun r = interactiveRun(" 2", "FIRST RUN\nY\nSECOND RUN\n8\n5\n30\nN\nN\n");
    EXPECT_EQ(r.end, RunEnd::EndOfData);
    const std::size_t x = find(r.report, "  XXXX");
    // The short form is the row of X and twelve more lines, and it ends the report.
    ASSERT_EQ(x + 13, r.report.size());
    EXPECT_EQ(r.report[x], "  " + std::string(66, 'X'));
    EXPECT_THAT(std::vector<std::string>(r.report.begin() + x + 1, r.report.begin() + x + 6),
                ElementsAre(" ", "  RUN TITLE:  SECOND RUN", " ",
                            // At 30 m: rho_port 1.023, b = 0.0022563, F = 0.4432.
                            "  TOVANEK FROUDE NUMBER               =     0.44", " "));
    EXPECT_EQ(r.report[x + 10], "  PORT DEPTH                          =    30.00    M");
    // find gives the number of lines when there is no match, so this says that no second page was
    // started.
    EXPECT_EQ(find(r.report, "1", 1), r.report.size());  // one heading only
    // The first run's title is in its heading; variable 8 is not offered with T = 0.
    EXPECT_TRUE(contains(r.report, "  RUN TITLE:  FIRST RUN"));
    EXPECT_THAT(r.console, HasSubstr(" 6. EFFLUENT DENSITY (G/CM3)        S =    1.00000\n"));
    EXPECT_THAT(r.console, HasSubstr(" ***** YOU MADE A MISTAKE, TRY AGAIN *****"));
    // Both results are on the console.
    const std::size_t one = r.console.find(" TRAPPING LEVEL =");
    // If only one result had been shown, the second search would give npos.
    EXPECT_NE(r.console.find(" TRAPPING LEVEL =", one + 1), std::string::npos);
}

TEST(TrevaProgram, RerunWithoutFlag8RepeatsTheFullReport) {
    // The answers are those of the short-form test without the refused 8, so the two runs differ
    // in their report form because of the flag alone.
    const ProgramRun r = interactiveRun(" 0", "FIRST RUN\nY\nSECOND RUN\n5\n30\nN\nN\n");
    EXPECT_EQ(find(r.report, "  XXXX"), r.report.size());
    const std::size_t second = find(r.report, "1", 1);
    ASSERT_LT(second, r.report.size());
    // The title stands right after the CASE I.D. line, five records below the page break.
    EXPECT_EQ(r.report[second + 5], "  RUN TITLE:  SECOND RUN");
}

// "maybe" is neither yes nor no, so the question is put again and then meets the end of the input.
// Without a stop there the mistake message would repeat without end, which the size limit would
// show.
TEST(TrevaProgram, EndOfConsoleInputEndsAnInteractiveCase) {
    const ProgramRun r = interactiveRun(" 0", "TITLE\nmaybe\n");
    EXPECT_EQ(r.end, RunEnd::ConsoleEnded);
    EXPECT_LT(r.console.size(), 2000u);  // one mistake message, no loop
}

// The whole program on files, as a user runs it.
struct FileRun {
    // The exit status, with the files read back after the run. `summary` stays a JSON null when no
    // summary file was written.
    int status;
    std::string report, console, errors;
    nlohmann::json summary;
};

// The word SUMMARY among the options is replaced by a path in the directory, since a test cannot
// know that path beforehand. The options are taken by value because they are changed and extended
// here.
FileRun runFiles(const suite::TempDir& dir, const std::string& udfText,
                 std::vector<std::string> options, const std::string& answers) {
    suite::writeFileBytes(dir / "in.udf", udfText);
    const std::string summaryName = (dir / "s.json").string();
    for (auto& o : options) {
        if (o == "SUMMARY") o = summaryName;
    }
    // The data file and the report come after the options, in that order, so the program asks for
    // no names and `answers` serves the cases alone.
    options.push_back((dir / "in.udf").string());
    options.push_back((dir / "in.rep").string());
    std::istringstream in(answers);
    std::ostringstream out, err;
    FileRun r;
    r.status = runTreva(options, in, out, err);
    r.report = suite::readFileBytes(dir / "in.rep");
    r.console = out.str();
    r.errors = err.str();
    if (std::filesystem::exists(summaryName)) {
        r.summary = nlohmann::json::parse(suite::readFileBytes(summaryName));
    }
    return r;
}

// For tests that need a single run: the directory is local to the call, and the result holds the
// contents of the files and not their paths.
FileRun runFiles(const std::string& udfText, std::vector<std::string> options,
                 const std::string& answers) {
    const suite::TempDir dir("treva-files");
    return runFiles(dir, udfText, std::move(options), answers);
}

// Works on its own copy, so the shared worked case stays as it is. The flags are the second line
// of a case.
std::vector<std::string> withFlags(std::vector<std::string> lines, const char* flags) {
    lines[1] = flags;
    return lines;
}

// A case refused by the checks, as a diffuser needs two ports or more.
std::vector<std::string> onePort() {
    std::vector<std::string> lines = kWorkedCase;
    lines[0] = "ONE PORT";
    lines[2] = "       1.0         1       0.1       0.0      40.0";
    return lines;
}

// A case that passes the checks and is refused only by the computation. Together with onePort it
// covers both ways in which a readable case can be skipped.
std::vector<std::string> neutral() {
    std::vector<std::string> lines = kWorkedCase;
    lines[0] = "NEUTRAL";
    lines[4] = "         2     1.024       0.0";  // the ambient density at the port
    return lines;
}

// The profile is listed from the surface down, while the worked case lists it from the bottom up,
// so both orders are read in the same run.
const std::vector<std::string> kSurfacing = {"SURFACING",
                                             " 0 0 0 0 0 0 0 0",
                                             "       1.0        11       0.1       0.0      10.0",
                                             "       0.0       0.0      10.0",
                                             "         2       1.0       0.0",
                                             "       0.0    1.0200       0.0       0.0",
                                             "      10.0    1.0201       0.0       0.0"};

std::string joined(std::initializer_list<std::vector<std::string>> cases) {
    std::string text;
    for (const auto& c : cases) text += udf(c);
    return text;
}

TEST(TrevaProgram, BatchAnswersEveryQuestionNoAndNamesTheCasesThatCannotRun) {
    const std::string text =
        joined({withFlags(kWorkedCase, " 1 0 0 0 0 0 0 0"), onePort(), kSurfacing, neutral()});
    // At the console: a blank title and no rerun for the first case, no correction for the
    // second.
    const suite::TempDir dir("treva-batch");
    // The empty line gives a blank title, the first N declines the rerun and the second N the
    // correction. Both runs use one directory because the report prints the name of the data file,
    // and the reports are compared byte for byte.
    const FileRun console = runFiles(dir, text, {}, "\nN\nN\n");
    ASSERT_EQ(console.status, 0) << console.errors;
    EXPECT_EQ(console.errors, "");

    // Answers that would title, rerun and correct if they were read.
    const FileRun batch = runFiles(dir, text, {"--batch"}, "MY TITLE\nY\nY\n5\n");
    // Two of the four cases are skipped, which gives 1 in a batch run; the same cases at the
    // console gave 0 above.
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.report, console.report);
    // Cases 2 and 4 are counted by position in the file, with the computed cases 1 and 3 included
    // in the count.
    EXPECT_EQ(batch.errors,
              "treva: case 2 skipped: MODEL REQUIRES TWO OR MORE PORTS\n"
              "treva: case 4 skipped: THE EFFLUENT IS NOT LIGHTER THAN THE AMBIENT WATER AT THE "
              "PORT: THERE IS NO BUOYANCY FLUX, SO NO RISE OR DILUTION IS COMPUTED.\n");
    EXPECT_THAT(batch.console, HasSubstr(" WANT TO MAKE CORRECTION? YES/NO N\n"));
    EXPECT_THAT(batch.console, HasSubstr("END OF INPUT DATA FILE ... STOP"));
    EXPECT_THAT(batch.console, Not(HasSubstr("MISTAKE")));

    // Batch mode alone does not change the status: with nothing skipped it is 0.
    EXPECT_EQ(runFiles(udf(kWorkedCase), {"--batch"}, "").status, 0);
}

// The lines of a report that begin with `prefix`, in order.
std::vector<std::string> linesStarting(const std::string& report, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : splitLines(report)) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

// A value of the summary against the number the report prints with `decimals` decimals.
void expectPrinted(const nlohmann::json& value, double printed, int decimals) {
    // A failed assertion leaves only this helper; the calling test goes on with its next
    // comparison.
    ASSERT_TRUE(value.is_number()) << value;
    // Half a unit of the last printed decimal is the most that rounding can change. For two
    // decimals the limit is 0.005000001, the small excess allowing for a value that lies right on
    // the edge.
    EXPECT_LE(std::fabs(value.get<double>() - printed), 0.5000001 * std::pow(10.0, -decimals))
        << "summary " << value << ", report " << printed;
}

// The numbers of the summary are compared with those printed in the same run, so the two outputs
// cannot drift apart even if the computation itself changes.
TEST(TrevaProgram, SummaryAgreesWithTheNumbersOfTheReport) {
    const FileRun r =
        runFiles(joined({kWorkedCase, onePort(), kSurfacing, seawaterCase("      45.0")}),
                 {"--summary", "SUMMARY", "--batch"}, "");
    // The case with one port is refused in a batch run, hence 1, although the data file was read
    // to its end and `finished` is true.
    ASSERT_EQ(r.status, 1);
    ASSERT_EQ(r.summary["cases"].size(), 4u);
    EXPECT_EQ(r.summary["program"], "treva");
    EXPECT_EQ(r.summary["finished"], true);

    const auto& refused = r.summary["cases"][1];
    EXPECT_EQ(refused["title"], "ONE PORT");
    EXPECT_EQ(refused["status"], "refused");
    EXPECT_EQ(refused["reason"], "MODEL REQUIRES TWO OR MORE PORTS");
    EXPECT_THAT(refused["messages"], ::testing::Contains("NECESSARY CORRECTIONS NOT MADE!"));
    EXPECT_TRUE(refused["trapDepth"].is_null());

    // The computed cases in report order: their result, Froude number and port depth lines.
    const auto results = linesStarting(r.report, " TRAPPING LEVEL =");
    const auto surfaced = linesStarting(r.report, " PLUME SURFACES, DILUTION =");
    const auto froude = linesStarting(r.report, "  TOVANEK FROUDE NUMBER");
    const auto depth = linesStarting(r.report, "  PORT DEPTH ");
    ASSERT_EQ(results.size(), 2u);
    ASSERT_EQ(surfaced.size(), 1u);
    // Three and not four: a case refused by the checks prints no Froude number, so the lines
    // belong to the computed cases only.
    ASSERT_EQ(froude.size(), 3u);
    // Positions in the summary of the three computed cases. Index 1 is the refused one, which has
    // no line in the lists above.
    const int computed[] = {0, 2, 3};
    int trapped = 0;
    for (int k = 0; k < 3; ++k) {
        const auto& c = r.summary["cases"][computed[k]];
        SCOPED_TRACE(c["title"].get<std::string>());
        EXPECT_EQ(c["status"], "ran");
        expectPrinted(c["froudeTovanek"], numbersIn(froude[k])[0], 2);
        const double pdep = numbersIn(depth[k])[0];
        EXPECT_TRUE(c["dilutionCentreline"].is_null());  // a line plume has an average only
        EXPECT_TRUE(c["mergingDepth"].is_null());
        if (c["dilutionLevel"] == "trap") {
            // The index moves on only for trapped cases, because the surfacing case stands between
            // them without a line in `results`.
            const std::vector<double> printed = numbersIn(results[trapped++]);
            expectPrinted(c["trapDepth"], printed[0], 2);
            expectPrinted(c["dilutionAverage"], printed[1], 2);
            // The rise is compared with a difference of printed values. The trapping depth may be
            // off by 0.005 through rounding, and the limit leaves a little room beyond that.
            EXPECT_NEAR(c["riseHeight"].get<double>(), pdep - printed[0], 0.0051);
            EXPECT_EQ(c["surfaces"], false);
        } else {
            EXPECT_EQ(c["dilutionLevel"], "surface");
            expectPrinted(c["dilutionAverage"], numbersIn(surfaced[0])[0], 2);
            EXPECT_TRUE(c["trapDepth"].is_null());
            expectPrinted(c["riseHeight"], pdep, 2);
            EXPECT_EQ(c["surfaces"], true);
        }
    }
    // Makes sure that the branch for trapped plumes ran for both result lines and that the loop
    // did not pass with one of them unread.
    EXPECT_EQ(trapped, 2);
    EXPECT_EQ(r.summary["cases"][2]["dilutionLevel"], "surface");
}

TEST(TrevaProgram, SummaryOfARunThatStoppedSaysSo) {
    std::vector<std::string> broken = kWorkedCase;
    broken[0] = "BROKEN";
    broken[3] = "       0.1      9O.0      10.0";
    // No batch mode and no answers: the cases before the stop are not interactive and pass their
    // checks, so nothing is asked.
    const FileRun r =
        runFiles(joined({kWorkedCase, broken, kWorkedCase}), {"--summary", "SUMMARY"}, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.summary["finished"], false);
    EXPECT_EQ(r.summary["stopReason"], "the rest of the UDF cannot be read");
    // The worked case and the broken one. The third case in the file is not listed, because the
    // run stopped before reaching it.
    ASSERT_EQ(r.summary["cases"].size(), 2u);
    EXPECT_EQ(r.summary["cases"][1]["status"], "unreadable");
    EXPECT_EQ(r.summary["cases"][1]["reason"], "INPUT CONVERSION ERROR, CHECK DATA FILE");
}

}  // namespace
}  // namespace treva
