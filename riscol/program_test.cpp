// The whole program run in-process on temporary files: the start dialogue, cases
// without dialogue, failed checks with and without corrections, the rerun
// dialogue, unreadable cases and the end of standard input.
#include "riscol/program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "riscol/test_udf.h"
#include "testing/temp_dir.h"

namespace riscol {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::UdfCaseLines;
using testing::udfText;

// Each test writes a UDF into its own temporary directory, runs runRiscol in this process on
// string streams and then checks what came out. Control goes from run, which fills in the usual
// two file names, to runWith, which leaves the texts of the latest run in console, errors and
// report. The next run overwrites those three, so a test that compares two runs must copy them
// first. The report is read from case.rep whatever names were passed. Exit status and output are
// checked together, because a skipped case alone does not change the status outside batch mode.
class RiscolProgram : public ::testing::Test {
  protected:
    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Binary mode writes the bytes as udfText built them, with their CR LF line ends. The stream
    // is a temporary, so it is closed at the end of the statement and the file is complete before
    // the program opens it.
    void writeUdf(const std::vector<UdfCaseLines>& cases) {
        std::ofstream(path("case.udf"), std::ios::binary) << udfText(cases);
    }

    // Runs with the UDF and report names as arguments and the given answers on stdin.
    int run(const std::string& answers) {
        // The answers are one text with a line for each question. An empty text therefore also
        // proves that nothing was asked, since a question at the end of input gives kExitStopped.
        return runWith({path("case.udf"), path("case.rep")}, answers);
    }

    int runWith(const std::vector<std::string>& args, const std::string& answers) {
        std::istringstream in(answers);
        std::ostringstream out, err;
        const int status = runRiscol(args, in, out, err);
        console = out.str();
        errors = err.str();
        // If the run made no report, the open fails and report becomes empty. A case.rep left by
        // an earlier run in the same test would be read again.
        std::ifstream rep(path("case.rep"), std::ios::binary);
        std::ostringstream text;
        text << rep.rdbuf();
        report = text.str();
        return status;
    }

    // The search resumes one character after the last match, so overlapping matches count too:
    // "AA" is found twice in "AAA".
    int count(const std::string& text, const std::string& what) const {
        int n = 0;
        for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) {
            ++n;
        }
        return n;
    }

    // dir_ refers to the path held by scratch_, and members are built in the order of their
    // declaration, so scratch_ must stay first.
    suite::TempDir scratch_{"riscol"};
    const fs::path& dir_ = scratch_.path();
    std::string console, errors, report;
};

// Both ambient lines carry the same values, so there is no stratification to trap the plume and it
// reaches the surface. The port at 30 m lies within the profile, which goes down to 40 m. The zero
// spacing makes the report show the default of 1000.
UdfCaseLines singlePortUniform() {
    UdfCaseLines c;
    c.title = "UNIFORM ONE PORT";
    c.q = "0.1";
    c.np = "1";
    c.dia = "0.2";
    c.angle = "0.";
    c.depth = "30.";
    c.space = "0.";
    c.ambient = {{"0.0", "33.", "12."}, {"40.", "33.", "12."}};
    return c;
}

TEST_F(RiscolProgram, DifmixUdfRunsWithoutDialogue) {
    UdfCaseLines first;
    first.title = "STRATIFIED FOUR PORTS";
    writeUdf({first, singlePortUniform()});
    EXPECT_EQ(run(""), kExitOk) << errors;
    // The whole console text is compared, so a prompt or message after the banner would fail here.
    EXPECT_EQ(console, " *****PROGRAM RISCOL, AUGUST 1985*****\n");
    EXPECT_EQ(
        count(report, "1 RISCOL VERSION 1.0 AUGUST 1985 (BASED ON KR7 VERSION 2.3 9/12/77)\n"), 2);
    const std::string dots(18, '.');
    EXPECT_THAT(report, HasSubstr("9/12/77)\n " + dots + "  " + dots + "  " + dots + "  " + dots +
                                  "\n  UNIVERSAL DATA FILE: "));
    EXPECT_THAT(report, HasSubstr("\n CASE I.D. STRATIFIED FOUR PORTS\n"));
    EXPECT_THAT(report,
                HasSubstr("\n  CASE NO.  1 WITHIN THE UDF, UNITS: MKS, INITIAL CONDITIONS....\n"));
    EXPECT_THAT(report, HasSubstr("\n  CASE NO.  2 WITHIN THE UDF"));
    EXPECT_THAT(report, HasSubstr("\n  UNIVERSAL DATA FILE: " + path("case.udf") + "\n"));
    // Every line starts with its carriage control, pages with "1".
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        // The assertion ends the test at an empty line, before its first character is looked at.
        ASSERT_FALSE(line.empty());
        EXPECT_TRUE(line[0] == ' ' || line[0] == '1') << line;
    }
    // The single port: the default spacing line, and no merging however small the spacing.
    const std::string second = report.substr(report.find("CASE NO.  2"));
    EXPECT_THAT(second, HasSubstr("\n PORT SPACING . . . . . . . . . . . . 1000.0 (DEFAULT)\n"));
    // The text in second starts at the heading of the second case, so the first case with its four
    // ports, which may merge, cannot put a match into it.
    EXPECT_THAT(second, Not(HasSubstr("MERG")));
    EXPECT_THAT(second, HasSubstr("\n  COMPUTATIONS CEASE: PLUME SURFACES\n"));
    EXPECT_THAT(second,
                HasSubstr("\n  PLUME HITS SURFACE\n  HEIGHT OF RISE=100.0 PERCENT OF DEPTH\n"));
    // The uniform ambient's step: 30 m / 177 = 0.169 m.
    EXPECT_THAT(second, HasSubstr("INTEGRATION STEP LENGTH . . . . . . . .     0.169 M\n"));
}

TEST_F(RiscolProgram, APlumeThatTrapsAndThenSurfacesReportsBothHeights) {
    // A slightly heavy effluent rising out of a denser bottom metre: buoyant there, it loses
    // its buoyancy at about 9.13 m and its momentum carries it on to the surface. The trapping
    // level's height of rise is 100 - 100 x 9.13 / 10 = 8.7 percent of the depth.
    UdfCaseLines c;
    c.title = "TRAPS THEN SURFACES";
    c.q = "0.03";
    c.np = "1";
    c.dia = "0.1";
    c.angle = "90.";
    c.depth = "10.";
    c.si = "1.0203";
    c.ti = "0.0";
    // At the port the water at 1.021 is denser than the effluent at 1.0203, which gives the first
    // lift. Above 9 m it is only 1.020, so the plume is then the heavier one and only its momentum
    // can take it further.
    c.ambient = {{"0.0", "1.020", "0.0"}, {"9.", "1.020", "0.0"}, {"10.", "1.021", "0.0"}};
    writeUdf({c});
    EXPECT_EQ(run(""), kExitOk) << errors;
    EXPECT_THAT(report, HasSubstr("\n  TRAPPING LEVEL IS    9.13 M WITH CL DILUTION OF"));
    EXPECT_THAT(report, HasSubstr("\n  COMPUTATIONS CEASE: PLUME SURFACES\n"));
    // The trapping level's height must appear once, separate from the 100.0 percent printed when
    // the plume hits the surface.
    EXPECT_EQ(count(report, " HEIGHT OF RISE=  8.7 PERCENT OF DEPTH\n"), 1);
    EXPECT_THAT(report,
                HasSubstr("\n  PLUME HITS SURFACE\n  HEIGHT OF RISE=100.0 PERCENT OF DEPTH\n"));
    // The line after the trapping level's height is no claim about the maximum height.
    EXPECT_THAT(report, Not(HasSubstr("LAST LINE ABOVE IS FOR MAXIMUM HEIGHT OF RISE")));
}

TEST_F(RiscolProgram, CorrectsFlowPortsAndDiameterInTheirOrder) {
    UdfCaseLines c;
    c.title = "NOTHING SET";
    c.q = "0.0";
    c.np = "0";
    c.dia = "0.";
    writeUdf({c});
    // A count typed with a fraction keeps its whole part: 4.7 ports are 4.
    EXPECT_EQ(run("Y\n0.25\nY\n4.7\nY\n0.15\n"), kExitOk) << console;
    const auto flow = console.find(" EFFLUENT FLOW (0.0000 CMS) MUST BE GREATER THAN ZERO.");
    const auto ports = console.find(" NUMBER OF PORTS (0) MUST BE AT LEAST 1.");
    const auto dia = console.find(" PORT DIAMETER (0.0000 M) MUST BE GREATER THAN ZERO.");
    // Only the last position needs this assertion. npos is the largest value, so a missing flow or
    // ports message fails one of the comparisons below, while a missing diameter message would let
    // them pass.
    ASSERT_NE(dia, std::string::npos) << console;
    EXPECT_LT(flow, ports);
    EXPECT_LT(ports, dia);
    EXPECT_THAT(report, HasSubstr(" CORRECTIONS WERE INTERACTIVELY MADE TO THE FOLLOWING:\n"));
    EXPECT_THAT(report, HasSubstr(" EFFLUENT FLOW CHANGED TO: 0.2500 CMS\n"));
    EXPECT_THAT(report, HasSubstr(" NUMBER OF PORTS CHANGED TO: 4\n"));
    EXPECT_THAT(report, HasSubstr(" PORT DIAMETER CHANGED TO: 0.1500 M\n"));
    // The corrected flow must also reach the listing of the inputs, not just the list of
    // corrections.
    EXPECT_THAT(report, HasSubstr("FLOWRATE  . . . . . . . . . . . . . . .     0.2500 CMS\n"));
}

TEST_F(RiscolProgram, AsksForTheFileNamesWithoutArguments) {
    writeUdf({UdfCaseLines{}});
    // The first name ends in a carriage return and the second has blanks on both sides. The run
    // succeeds and the report is found under the plain name only if both are trimmed.
    const int status = runWith({}, path("case.udf") + "\r\n  " + path("case.rep") + "  \n");
    EXPECT_EQ(status, kExitOk) << errors;
    EXPECT_EQ(console,
              " *****PROGRAM RISCOL, AUGUST 1985*****\n ENTER UDF NAME:  ENTER OUTPUT FILE NAME: ");
    EXPECT_THAT(report, HasSubstr("KR7 PLUME VERSION 2.3"));
}

TEST_F(RiscolProgram, DeclinedCorrectionSkipsTheCase) {
    UdfCaseLines deep;
    deep.title = "TOO DEEP";
    deep.depth = "60.";
    writeUdf({deep, UdfCaseLines{}});
    // One N settles the first case, and the second must run without a question, since no answers
    // are left. The status is still kExitOk, whereas batch mode returns kExitStopped for a refused
    // case.
    EXPECT_EQ(run("N\n"), kExitOk);
    EXPECT_THAT(console, HasSubstr(" PORT DEPTH (60.00 M) IS DEEPER THAN\n"
                                   " THE PROFILE DEPTH (50.00 M), CHANGE PORT DEPTH.\n"
                                   " WANT TO MAKE CORRECTION? YES/NO "
                                   " NECESSARY CORRECTIONS NOT MADE!\n"
                                   " CORRECT THE FOLLOWING AND REENTER DATA.\n"));
    EXPECT_THAT(console, HasSubstr(" GOING TO NEXT DATA SET IF THERE IS ONE.\n"));
    EXPECT_THAT(report, HasSubstr("1 COMPUTATIONS CEASE FOR\n  CASE I.D. TOO DEEP\n"));
    EXPECT_THAT(report, HasSubstr("CASE NO.  2 WITHIN THE UDF"));
    // A skipped case gets its notice in the report but not the heading of a computed case.
    EXPECT_THAT(report, Not(HasSubstr("CASE NO.  1 WITHIN")));
}

TEST_F(RiscolProgram, CorrectionsAreCheckedAgainAndReported) {
    UdfCaseLines c;
    c.title = "FIX ME";
    c.depth = "60.";
    c.angle = "95.";
    writeUdf({c});
    // A wrong answer, then the depth (a 0 first, which fails its own check), then the angle.
    EXPECT_EQ(run("maybe\nY\n0\nY\n45\ny\n  60\n"), kExitOk);
    EXPECT_EQ(count(console, " *****YOU MADE A MISTAKE, TRY AGAIN*****\n"), 1);
    EXPECT_THAT(console, HasSubstr(" ZERO DISCHARGE DEPTH NOT ALLOWED, CHANGE PORT DEPTH.\n"));
    EXPECT_THAT(console,
                HasSubstr(" DISCHARGE ANGLE (95.0) IS NOT IN THE RANGE OF -5 TO 90 DEG\n"));
    // The three values are 0, 45 and 60. The 0 is taken as a new value and then fails the check
    // for zero depth, which asks again.
    EXPECT_EQ(count(console, " NEW VALUE? "), 3);
    // The block is matched as one piece, so it also shows that the rejected depth of 0 is not
    // listed: only the 45 that passed is.
    EXPECT_THAT(report, HasSubstr("1 COMPUTATIONS CONTINUE FOR\n  CASE I.D. FIX ME\n"
                                  "  CORRECTIONS WERE INTERACTIVELY MADE TO THE FOLLOWING:\n"
                                  "  PORT DEPTH CHANGED TO: 45.00 M\n"
                                  "  DISCHARGE ANGLE CHANGED TO: 60.0 DEG\n"));
    EXPECT_THAT(report, HasSubstr("PORT DEPTH  . . . . . . . . . . . . . .    45.00 M\n"));
    EXPECT_THAT(report, HasSubstr("PORT ANGLE  . . . . . . . . . . . . . .    60.0 DEG\n"));
}

TEST_F(RiscolProgram, HeavyEffluentAsksForTemperatureThenSalinity) {
    UdfCaseLines c;
    c.si = "40.";
    c.ti = "5.";
    writeUdf({c});
    // One Y covers both values: 20 is taken as the temperature and 0 as the salinity. With these
    // the density falls to 0.99827, below the ambient 1.02619, so the check passes the second
    // time.
    EXPECT_EQ(run("Y\n20\n0\n"), kExitOk);
    EXPECT_THAT(console,
                HasSubstr(" G/CM3) MUST BE\n LESS THAN THE AMBIENT DENSITY (1.02619 G/CM3)\n"));
    EXPECT_THAT(console, HasSubstr(" NEW EFFLUENT TEMP VALUE?  NEW EFFLUENT SAL VALUE? "));
    EXPECT_THAT(report, HasSubstr("  EFFLUENT DENSITY CHANGED TO: 0.99827 G/CM3\n"));
}

TEST_F(RiscolProgram, MissingSurfaceLineSkipsWithoutAQuestion) {
    UdfCaseLines c;
    // The profile now begins at 5 m instead of 0. This check offers no correction, so the empty
    // input is enough and the run goes on to the next case.
    c.ambient[0][0] = "5.";
    writeUdf({c, UdfCaseLines{}});
    EXPECT_EQ(run(""), kExitOk);
    EXPECT_THAT(console, HasSubstr(" NO SURFACE DATA FOR THE AMBIENT DENSITY/CURRENT PROFILE.\n"
                                   " WITHOUT THESE DATA, COMPUTATIONAL ERRORS MAY OCCUR.\n"
                                   "MAKE CORRECTIONS TO DATA SET(S) AND REENTER.\n"));
    EXPECT_THAT(console, Not(HasSubstr("WANT TO MAKE CORRECTION")));
    EXPECT_THAT(report, HasSubstr("1 COMPUTATIONS CEASE FOR\n"));
    EXPECT_THAT(report, HasSubstr("CASE NO.  2 WITHIN THE UDF"));
}

TEST_F(RiscolProgram, EndOfInputDuringAQuestionStopsCleanly) {
    UdfCaseLines c;
    c.depth = "60.";
    writeUdf({c});
    // The only line is a wrong answer, which counts as one mistake. The repeated question then
    // meets the end of input, and the run ends with its own status instead of asking forever.
    EXPECT_EQ(run("what\n"), kExitStopped);
    EXPECT_EQ(count(console, "YOU MADE A MISTAKE"), 1);
    EXPECT_THAT(console, HasSubstr("END OF INPUT WHILE A QUESTION WAITED, RISCOL STOPS"));
    EXPECT_THAT(report, HasSubstr("END OF INPUT WHILE A QUESTION WAITED, RISCOL STOPS"));
}

TEST_F(RiscolProgram, UnreadableCaseIsReportedAndTheNextOneComputed) {
    UdfCaseLines bad;
    bad.title = "BROKEN";
    // The field is ten columns wide and the message quotes it whole, so the five characters come
    // after five blanks. The line layout is intact, so the start of the next case is still known.
    bad.q = "0.2.5";
    writeUdf({bad, UdfCaseLines{}});
    EXPECT_EQ(run(""), kExitOk);
    const std::string expected =
        " UDF ERROR IN CASE NO.   1:\n LINE  3 OF THE CASE, COLUMNS 1-10: \"     0.2.5\" IS NOT A "
        "NUMBER.\n CASE I.D. BROKEN\n";
    EXPECT_THAT(console, HasSubstr(expected));
    EXPECT_THAT(report, HasSubstr("1 UDF ERROR IN CASE NO.   1:\n"));
    EXPECT_THAT(report, HasSubstr("CASE NO.  2 WITHIN THE UDF"));
}

TEST_F(RiscolProgram, AUdfWhoseRestCannotBeFollowedEndsWithStatusOne) {
    // An ambient line count that does not read: where the next case starts is unknown, so the
    // cases after it are not reported, which the exit status says as TREVA's does.
    UdfCaseLines first;
    UdfCaseLines bad;
    bad.title = "NO COUNT";
    std::string text = udfText({first, bad, UdfCaseLines{}});
    // The count sits right-aligned in ten columns: nine blanks and a 3. The search starts at the
    // bad case's title to pass over the first case, and the 2 steps over the CR LF.
    const std::size_t at = text.find("\r\n         3", text.find("NO COUNT")) + 2;
    // The new text is also ten characters long, so nothing after it moves and the count is the
    // only thing wrong.
    text.replace(at, 10, "       3.5");
    std::ofstream(path("case.udf"), std::ios::binary) << text;
    EXPECT_EQ(run(""), kExitStopped);
    EXPECT_THAT(console, HasSubstr(" THE REST OF THE UDF CANNOT BE READ.\n"));
    // Only the first case is computed. The third is well formed but lies behind the unreadable
    // count.
    EXPECT_EQ(count(report, "WITHIN THE UDF"), 1);
}

TEST_F(RiscolProgram, ModelReportOnlyFormAndCopyOfTheUdfLines) {
    UdfCaseLines c;
    c.flags[3] = 1;  // model report only, short event messages
    UdfCaseLines copy;
    copy.flags[1] = 1;  // copy the case's lines into the report
    copy.title = "COPIED";
    writeUdf({c, copy});
    EXPECT_EQ(run(""), kExitOk);
    EXPECT_EQ(count(report, "RISCOL VERSION 1.0"), 1);  // only the second case has a heading
    // With a start position of 0, rfind can match only at the beginning, so this tests that the
    // report opens with the model's page and no RISCOL heading before it.
    EXPECT_EQ(report.rfind("1KR7 PLUME VERSION 2.3  9/12/77 (MODIFIED FOR UNIVERSAL DATA FILE", 0),
              0u);
    // The line end here and the comma in the next check keep the two forms apart: the short
    // message comes from the first case, the one with parameters from the second.
    EXPECT_THAT(report, HasSubstr("\n  PLUMES MERGED\n"));
    EXPECT_THAT(report, HasSubstr("\n  PLUMES MERGED, PARAMETERS AT THAT TIME WERE:\n"));
    for (const auto& line : testing::caseLines(copy)) {
        // Each copied line is preceded by a blank, which serves as its carriage control.
        EXPECT_THAT(report, HasSubstr("\n " + line + "\n"));
    }
    // The note belongs to copies made in an interactive case, as in RerunWithChangedVariables.
    // Here flags[0] is not set.
    EXPECT_THAT(report, Not(HasSubstr("NOTE, THIS IS THE ORIGINAL FILE")));
}

TEST_F(RiscolProgram, RerunWithChangedVariables) {
    UdfCaseLines c;
    c.title = "ASK ME";
    c.flags[0] = 1;
    c.flags[1] = 1;
    writeUdf({c});
    // The answers are read strictly in sequence, so one line too many or too few shifts all that
    // follow. The 9 is refused before a value is asked for, so the next line is again a variable
    // number.
    const std::string answers =
        "FIRST TITLE\n"
        "Y\n"  // rerun
        "SECOND TITLE\n"
        "9\n"  // no such variable
        "2\n"  // NP
        "1\n"
        "YES\n"  // another
        "4\n"    // SPACE, which a single port does not keep
        "5\n"
        "YES\n"
        "8\n"  // TI
        "15\n"
        "N\n"
        "perhaps\n"  // rerun? a mistake
        "N\n";
    EXPECT_EQ(run(answers), kExitOk) << console;
    EXPECT_THAT(console, HasSubstr(" CASE IDENTIFICATION:\n ASK ME\n"
                                   " WHAT IS THE TITLE OF THIS INTERACTIVE RUN? "));
    EXPECT_EQ(count(console, " CASE IDENTIFICATION:"), 1);  // not asked again on a rerun
    EXPECT_THAT(console, HasSubstr(" DO YOU WISH TO CHANGE ANY INPUT VARIABLES AND RERUN?\n"
                                   " CASE I.D. ASK ME\n YES TO RERUN OR NO FOR NEXT CASE: "));
    EXPECT_THAT(console, HasSubstr(" 2. NUMBER OF PORTS                NP =         4\n"));
    // The list is shown again after a change with the values now in force. The spacing reads
    // 1000.00 as soon as there is one port, before the 5 is entered.
    EXPECT_THAT(console, HasSubstr(" 2. NUMBER OF PORTS                NP =         1\n"
                                   " 3. PORT DIAMETER (M)             DIA =    0.1500\n"
                                   " 4. PORT SPACING (M)            SPACE =   1000.00\n"));
    EXPECT_THAT(console, HasSubstr(" 8. EFFLUENT TEMP (DEG C)          TI =     20.00\n"));
    // The two mistakes are the 9 and "perhaps". This dialogue prints blanks beside the asterisks,
    // unlike the one for corrections.
    EXPECT_EQ(count(console, " ***** YOU MADE A MISTAKE, TRY AGAIN *****\n"), 2);
    EXPECT_EQ(count(report, "RUN TITLE:  FIRST TITLE\n"), 1);
    EXPECT_EQ(count(report, "RUN TITLE:  SECOND TITLE\n"), 1);
    // The UDF lines are copied in both runs, each time with the note.
    EXPECT_EQ(count(report, " *    NOTE, THIS IS THE ORIGINAL FILE.                    *\n"), 2);
    // Cutting at the second title keeps the first run's values from satisfying the checks below.
    const std::string second = report.substr(report.find("SECOND TITLE"));
    EXPECT_THAT(second, HasSubstr("INITIAL TEMPERATURE OF THE PLUME  . . .    15.00 DEG C\n"));
    EXPECT_THAT(second, HasSubstr("PORT SPACING . . . . . . . . . . . . 1000.0 (DEFAULT)\n"));
    EXPECT_THAT(second,
                HasSubstr("PORT SPACING  . . . . . . . . . . . . .    1000.0 M (DEFAULT)\n"));
}

TEST_F(RiscolProgram, ArgumentsAndFilesThatCannotBeUsed) {
    EXPECT_EQ(runWith({"--help"}, ""), kExitOk);
    EXPECT_EQ(console.rfind("usage: riscol [--batch] [--summary FILE.json] [UDF REPORT]\n\n", 0),
              0u);
    EXPECT_EQ(runWith({"a", "b", "c"}, ""), kExitFailure);
    EXPECT_EQ(errors,
              "riscol: give both the UDF and the report name, or neither; "
              "usage: riscol [--batch] [--summary FILE.json] [UDF REPORT]\n");
    EXPECT_EQ(runWith({path("missing.udf"), path("case.rep")}, ""), kExitFailure);
    EXPECT_THAT(errors, HasSubstr("cannot open UDF"));
    writeUdf({UdfCaseLines{}});
    const std::string before = udfText({UdfCaseLines{}});
    // The UDF is also named as the report. Opening it for writing would empty it, so the refusal
    // has to come first, and the bytes are compared to prove it.
    EXPECT_EQ(runWith({path("case.udf"), path("case.udf")}, ""), kExitFailure);
    EXPECT_THAT(errors, HasSubstr("would overwrite the UDF"));
    std::ifstream udf(path("case.udf"), std::ios::binary);
    std::ostringstream kept;
    kept << udf.rdbuf();
    EXPECT_EQ(kept.str(), before);
    // The device does not exist on every system, so the check is made only where it does.
    if (fs::exists("/dev/full")) {  // a device is no report
        EXPECT_EQ(runWith({path("case.udf"), "/dev/full"}, ""), kExitFailure);
        EXPECT_EQ(errors, "riscol: cannot create /dev/full: not a regular file\n");
    }
    // A single name is refused outright instead of prompting for the other. With no names the
    // program does prompt, and the empty input then stops it.
    EXPECT_EQ(runWith({path("case.udf")}, ""), kExitFailure);  // one name is not enough
    EXPECT_EQ(runWith({}, ""), kExitStopped);                  // no UDF name at all
}

UdfCaseLines tooDeep() {
    UdfCaseLines c;
    c.title = "TOO DEEP";
    c.depth = "60.";  // below the deepest profile line at 50 m
    return c;
}

// The parameter is a copy, so the caller's case stays as it was. The flag turns on the title and
// rerun questions.
UdfCaseLines interactive(UdfCaseLines c) {
    c.flags[0] = 1;
    return c;
}

TEST_F(RiscolProgram, BatchAnswersEveryQuestionNoAndNamesTheSkippedCase) {
    writeUdf({interactive(UdfCaseLines{}), tooDeep(), singlePortUniform()});
    // At the console: a blank title and no rerun for the first case, no correction for the
    // second.
    ASSERT_EQ(run("\nN\nN\n"), kExitOk);
    EXPECT_EQ(errors, "");
    // The next run replaces report, so the text from the console run is kept for the comparison.
    const std::string atTheConsole = report;

    // Answers that would title, rerun and correct if they were read.
    EXPECT_EQ(runWith({"--batch", path("case.udf"), path("case.rep")}, "MY TITLE\nY\nY\n20\n"),
              kExitStopped);
    // Equal reports show that batch mode takes the same path as a blank title and N to every
    // question, and that the waiting answers were not read. Only the status and the error text
    // differ.
    EXPECT_EQ(report, atTheConsole);
    EXPECT_EQ(count(report, "KR7 PLUME VERSION"), 2);  // the first and the third computed
    EXPECT_EQ(errors,
              "riscol: case 2 skipped: PORT DEPTH (60.00 M) IS DEEPER THAN THE PROFILE DEPTH "
              "(50.00 M), CHANGE PORT DEPTH.\n");
    // Batch mode writes its own N after the question, so the console still reads as a full
    // dialogue.
    EXPECT_THAT(console, HasSubstr(" WANT TO MAKE CORRECTION? YES/NO N\n"));
    EXPECT_THAT(console, Not(HasSubstr("MISTAKE")));

    // With no refused case the batch status is kExitOk. The option is also accepted after the file
    // names.
    writeUdf({UdfCaseLines{}, singlePortUniform()});
    EXPECT_EQ(runWith({path("case.udf"), path("case.rep"), "--batch"}, ""), kExitOk);
    EXPECT_EQ(errors, "");
}

// All numbers of a report line, in order.
std::vector<double> numbersIn(const std::string& line) {
    std::vector<double> out;
    const char* p = line.c_str();
    while (*p) {
        char* end = nullptr;
        // A number starts at a digit or at a minus directly before one, so the dot leaders and
        // lone dashes of the report are passed over. Looking at p[1] is possible even at the last
        // character, because the text ends in a null. The cast is needed as isdigit is undefined
        // for negative values.
        const bool starts = std::isdigit(static_cast<unsigned char>(*p)) ||
                            (*p == '-' && std::isdigit(static_cast<unsigned char>(p[1])));
        const double v = starts ? std::strtod(p, &end) : 0.0;
        if (starts && end != p) {
            out.push_back(v);
            // Going on from the end of the number keeps its remaining digits from being read as
            // further numbers.
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A value of the summary against the number the report prints with `decimals` decimals.
void expectPrinted(const nlohmann::json& value, double printed, int decimals,
                   const std::string& what) {
    // A null value ends only this helper, not the calling test, which goes on with its next check.
    ASSERT_TRUE(value.is_number()) << what;
    // Rounding moves a value by at most half a unit of the last decimal: 8.66 printed as 8.7
    // differs by 0.04, within 0.05. The factor is slightly above one half to leave room for
    // floating-point error.
    EXPECT_LE(std::fabs(value.get<double>() - printed), 0.5000001 * std::pow(10.0, -decimals))
        << what << ": summary " << value << ", report " << printed;
}

// The numbers the report prints for one computed case, found as a reader finds them.
struct PrintedCase {
    // Empty means that the plume was not trapped, and the summary test relies on this.
    std::vector<double> trapping;  // depth, CL and average dilution
    double risePercent = 0;
    double froude = 0;                                   // the first after the model heading
    // An empty mergedRow means no merging. By index, 3 is the depth, 5 the height above the port,
    // and 7 and 8 the centreline and average dilutions.
    std::vector<double> mergedRow, trappedRow, lastRow;  // table rows: T S X Z D ELEV ...
};

std::vector<PrintedCase> printedCases(const std::string& report) {
    std::vector<PrintedCase> cases;
    const auto lines = linesOf(report);
    std::vector<double> row;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // A new entry starts at the model heading, which a refused case does not have. The entries
        // are therefore the computed cases only, in their order.
        if (l.find("KR7 PLUME VERSION") != std::string::npos) cases.emplace_back();
        if (cases.empty()) continue;
        PrintedCase& c = cases.back();
        const auto numbers = numbersIn(l);
        // Exactly nine numbers mark a table row. The latest one is remembered, so that the message
        // that computations cease can take it as the last row.
        if (numbers.size() == 9) row = numbers;
        // The model report's own line; the heading of the next case follows it.
        if (l.find("FROUDE NUMBER") != std::string::npos && c.froude == 0) c.froude = numbers.at(0);
        // The comma selects the long form of the message, which is followed by the row of values
        // at merging.
        if (l.find("PLUMES MERGED,") != std::string::npos) c.mergedRow = numbersIn(lines[i + 1]);
        if (l.find("COMPUTATIONS CEASE:") != std::string::npos) c.lastRow = row;
        if (l.rfind("  TRAPPING LEVEL IS ", 0) == 0 && numbers.size() == 3) c.trapping = numbers;
        // Only the first height is kept. For a plume that traps and then surfaces, such as 8.7 and
        // later 100.0 percent, that is the one at the trapping level.
        if (l.find("HEIGHT OF RISE=") != std::string::npos && c.risePercent == 0) {
            c.risePercent = numbers.at(0);
        }
    }
    // The trapped row is the table row at the trapping depth.
    for (PrintedCase& c : cases) {
        if (c.trapping.empty()) continue;
        // The search covers the whole report and the last match wins, so cases in one report
        // should not have table rows at each other's trapping depth.
        for (const auto& l : lines) {
            const auto numbers = numbersIn(l);
            if (numbers.size() == 9 && std::fabs(numbers[3] - c.trapping[0]) < 1e-9) {
                c.trappedRow = numbers;
            }
        }
    }
    return cases;
}

TEST_F(RiscolProgram, SummaryAgreesWithTheNumbersOfTheReport) {
    UdfCaseLines singleTrapped;  // one port in the stratified profile: trapped, never merged
    singleTrapped.title = "ONE PORT STRATIFIED";
    singleTrapped.np = "1";
    singleTrapped.q = "0.05";
    writeUdf({UdfCaseLines{}, tooDeep(), singlePortUniform(), singleTrapped});
    // The refused case makes the status kExitStopped, yet the summary is complete: it lists all
    // four cases and says finished.
    ASSERT_EQ(
        runWith({"--batch", "--summary", path("s.json"), path("case.udf"), path("case.rep")}, ""),
        kExitStopped);
    const auto summary = nlohmann::json::parse(suite::readFileBytes(path("s.json")));
    const auto printed = printedCases(report);
    ASSERT_EQ(printed.size(), 3u);
    ASSERT_EQ(summary["cases"].size(), 4u);
    EXPECT_EQ(summary["finished"], true);

    const auto& refused = summary["cases"][1];
    EXPECT_EQ(refused["case"], 2);
    EXPECT_EQ(refused["title"], "TOO DEEP");
    EXPECT_EQ(refused["status"], "refused");
    EXPECT_THAT(refused["reason"].get<std::string>(), HasSubstr("IS DEEPER THAN"));
    EXPECT_TRUE(refused["dilutionAverage"].is_null());

    // Entry 1 of the summary is the refused case, which printedCases does not have, so printed
    // cases 0, 1 and 2 belong to summary entries 0, 2 and 3.
    const int computed[] = {0, 2, 3};
    for (int k = 0; k < 3; ++k) {
        const auto& c = summary["cases"][computed[k]];
        const PrintedCase& p = printed[k];
        SCOPED_TRACE(c["title"].get<std::string>());
        EXPECT_EQ(c["status"], "ran");
        expectPrinted(c["froudeDensimetric"], p.froude, 1, "Froude number");
        expectPrinted(c["riseHeightPercent"], p.risePercent, 1, "height of rise");
        const bool trapped = !p.trapping.empty();
        ASSERT_EQ(c["trapDepth"].is_null(), !trapped);
        // Where the dilutions are taken: the trapping line, or the last row of the table.
        const auto& at = trapped ? p.trappedRow : p.lastRow;
        ASSERT_EQ(at.size(), 9u);
        if (trapped) {
            expectPrinted(c["trapDepth"], p.trapping[0], 2, "trapping depth");
            expectPrinted(c["dilutionCentreline"], p.trapping[1], 1, "CL dilution");
            expectPrinted(c["dilutionAverage"], p.trapping[2], 1, "average dilution");
        }
        expectPrinted(c["riseHeight"], at[5], 2, "height above the port");
        // For a trapped case this checks the same dilution a second time and more closely, since
        // the table prints two decimals and the trapping line one.
        expectPrinted(c["dilutionCentreline"], at[7], 2, "CL dilution of the row");
        expectPrinted(c["dilutionAverage"], at[8], 2, "average dilution of the row");
        EXPECT_EQ(c["dilutionLevel"], trapped ? "trap" : "surface");
        // The summary must give a merging depth exactly when the report shows a merging row.
        ASSERT_EQ(c["mergingDepth"].is_null(), p.mergedRow.empty());
        if (!p.mergedRow.empty()) expectPrinted(c["mergingDepth"], p.mergedRow.at(3), 2, "merging");
    }
    EXPECT_FALSE(summary["cases"][0]["mergingDepth"].is_null());  // the four ports merge
    EXPECT_TRUE(summary["cases"][2]["trapDepth"].is_null());      // the uniform case surfaces
    EXPECT_EQ(summary["cases"][2]["surfaces"], true);
    EXPECT_THAT(summary["cases"][2]["messages"],
                ::testing::Contains("COMPUTATIONS CEASE: PLUME SURFACES"));
}

TEST_F(RiscolProgram, SummaryThatCannotBeWrittenStopsBeforeAnyFile) {
    writeUdf({UdfCaseLines{}});
    EXPECT_EQ(runWith({"--summary", path("case.udf"), path("case.udf"), path("case.rep")}, ""),
              kExitFailure);
    EXPECT_THAT(errors, HasSubstr("cannot write summary"));
    EXPECT_THAT(errors, HasSubstr("is the UDF itself"));
    // The clash is found before the report is created, so a refused run leaves no half-made file
    // behind.
    EXPECT_FALSE(fs::exists(path("case.rep")));
    // Here the summary would take the place of the report, which is refused just as early.
    EXPECT_EQ(runWith({"--summary", path("case.rep"), path("case.udf"), path("case.rep")}, ""),
              kExitFailure);
    EXPECT_THAT(errors, HasSubstr("is the report itself"));
    EXPECT_FALSE(fs::exists(path("case.rep")));
}

}  // namespace
}  // namespace riscol
