// The program as a whole, in process: files named on the command line, one
// clear line and no report for every kind of broken input.
#include "quoradex/program.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "quoradex/test_support.h"

namespace quoradex {
namespace {

// What a run leaves behind, with the two streams kept apart so that a test can require one of them
// to stay empty.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Calls runProgram in process on string streams, so no test touches the real console. With the
// default `answers` the input is at its end from the start, and any prompt would show up in `out`.
Outcome run(const std::vector<std::string>& args, const std::string& answers = "") {
    std::istringstream in(answers);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runProgram(args, in, out, err);
    return {status, out.str(), err.str()};
}

// The two-section diffuser file with line `lineNo` (from 1) replaced, or
// dropped when `replacement` is null.
std::string withLine(int lineNo, const char* replacement) {
    // The base text has six lines: title, counts, port shape, two sections, flow. A `lineNo`
    // outside 1 to 6 matches nothing and gives the text back unchanged.
    std::istringstream in(testing::kTwoSectionInput);
    std::string text;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        if (++n == lineNo) {
            if (replacement == nullptr) continue;
            line = replacement;
        }
        text += line + "\n";
    }
    return text;
}

// Builds a valid input of `count` equal sections. The counts line takes np as count x portsEach,
// so the sections cover the ports exactly and only the limits on sections and ports can be at
// issue.
std::string sections(int count, int portsEach) {
    std::string text = "many sections\n" + std::to_string(count * portsEach) + " " +
                       std::to_string(count) + " 0.025\nsharp\n";
    for (int i = 0; i < count; ++i) {
        // Port ranges follow each other without a gap: with 20 ports each, section 1 gets 1 to 20
        // and section 2 (i = 1) gets 21 to 40.
        text += std::to_string(i * portsEach + 1) + " " + std::to_string((i + 1) * portsEach) +
                " 0.8 3 0 0.07\n";
    }
    return text + "0.013 1.0\n";
}

TEST(QuoradexProgram, BrokenInputGivesOneLineAndNoReport) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // after "quoradex: <file>:"
    };
    const Case cases[] = {
        {"empty file", "", "1: the file ends before the title line"},
        {"title only", "A title\n", "2: the file ends before the line of np, ns and drho/rho"},
        {"no shape line", "A title\n6 2 0.025\n", "3: the file ends before the port shape line"},
        {"section line missing", withLine(5, nullptr),
         "5: the first port of section 2 \"0.013\" is not a whole number"},
        {"file ends in the sections", "t\n6 2 0.025\nsharp\n1 3 0.5 4 0 0.1\n",
         "5: the file ends before the line of section 2"},
        {"flow line missing", withLine(6, nullptr),
         "6: the file ends before the line of Manning's n and Qd"},
        {"word for np", withLine(2, "six 2 0.025"),
         "2: the number of ports \"six\" is not a whole number"},
        {"decimal for np", withLine(2, "6.0 2 0.025"),
         "2: the number of ports \"6.0\" is not a whole number"},
        {"np beyond any integer", withLine(2, "99999999999 2 0.025"),
         "2: the number of ports \"99999999999\" is too large"},
        {"word for drho/rho", withLine(2, "6 2 dense"), "2: drho/rho \"dense\" is not a number"},
        // A number missing at the end of a line is looked for on the next one.
        {"drho/rho missing", withLine(2, "6 2"), "3: drho/rho \"sharp\" is not a number"},
        {"file ends in a record", "t\n6 2\n", "3: the file ends before drho/rho"},
        {"word for L", withLine(4, "1 3 0.5 four 0.0 0.1"),
         "4: the length between ports of section 1 \"four\" is not a number"},
        {"number with junk", withLine(6, "0.013 0.3m3/s"),
         "6: the desired flow Qd \"0.3m3/s\" is not a number"},
        {"control bytes", withLine(2, std::string("\x01\xff 2 0.025", 8).c_str()),
         "2: the number of ports \"??\" is not a whole number"},
        {"21 sections", sections(21, 2), "2: more than 20 sections (21)"},
        {"401 ports", withLine(2, "401 2 0.025"), "2: more than 400 ports (401)"},
        {"no ports", withLine(2, "0 2 0.025"), "2: the number of ports must be at least 1"},
        {"no sections", withLine(2, "6 0 0.025"), "2: the number of sections must be at least 1"},
        {"zero drho/rho", withLine(2, "6 2 0"), "2: drho/rho must be greater than 0"},
        {"zero pipe diameter", withLine(4, "1 3 0 4.0 0.0 0.1"),
         "4: the pipe diameter of section 1 must be greater than 0"},
        {"negative port diameter", withLine(5, "4 6 0.6 4.0 0.0 -0.1"),
         "5: the port diameter of section 2 must be greater than 0"},
        {"zero desired flow", withLine(6, "0.013 0"),
         "6: the desired flow Qd must be greater than 0"},
        // Port numbers run 1..np from the far end across the sections.
        {"first section not at port 1", withLine(4, "0 3 0.5 4.0 0.0 0.1"),
         "4: section 1 starts at port 0; it must start at port 1"},
        {"gap between sections", withLine(5, "5 6 0.6 4.0 0.0 0.1"),
         "5: section 2 starts at port 5; it must start at port 4"},
        {"overlapping sections", withLine(5, "3 6 0.6 4.0 0.0 0.1"),
         "5: section 2 starts at port 3; it must start at port 4"},
        {"section running backwards", withLine(5, "4 3 0.6 4.0 0.0 0.1"),
         "5: section 2 ends at port 3, before its first port 4"},
        {"beyond the last port", withLine(5, "4 7 0.6 4.0 0.0 0.1"),
         "5: section 2 ends at port 7, but there are only 6 ports"},
        {"ports left over", withLine(5, "4 5 0.6 4.0 0.0 0.1"),
         "5: the last section ends at port 5, but there are 6 ports"},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure reported further down in this pass, so the
        // expectations need not carry it.
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a report left by one case cannot be mistaken for the
        // output of the next.
        testing::ScratchDir dir;
        dir.write("hyd.in", c.text);
        const Outcome r = run({dir.file("hyd.in"), dir.file("hyd.ex")});
        EXPECT_EQ(r.status, kExitFailure);
        // Compares the whole error text, so a second line or a missing line end fails as well.
        EXPECT_EQ(r.err, "quoradex: " + dir.file("hyd.in") + ":" + c.message + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(dir.exists("hyd.ex"));
    }
}

// The accepting side of the limits: 20 sections of 20 ports make exactly 400, while 21 sections or
// 401 ports are refused in the test above.
TEST(QuoradexProgram, TwentySectionsOf400PortsAreWithinTheLimits) {
    testing::ScratchDir dir;
    dir.write("hyd.in", sections(20, 20));
    const Outcome r = run({dir.file("hyd.in"), dir.file("hyd.ex")});
    EXPECT_EQ(r.status, 0) << r.err;
    // Looks for the table row of port 400, which shows that the computation and the report reached
    // the last port.
    EXPECT_NE(dir.read("hyd.ex").find("\n   400    "), std::string::npos);
}

// The input parses, so the failure comes from the computation. With drho/rho at 0.025, a fall of
// 200 m changes the energy by -200 x 0.025 = -5 m from one port to the next.
TEST(QuoradexProgram, FailedComputationKeepsTheOldReport) {
    testing::ScratchDir dir;
    // The pipe falls 200 m per port: the second port has no energy left.
    dir.write("hyd.in", withLine(4, "1 3 0.5 4.0 -200 0.1"));
    // An earlier report must be in place, or the test could not tell "left alone" from "never
    // written".
    dir.write("hyd.ex", "old report\n");
    const Outcome r = run({dir.file("hyd.in"), dir.file("hyd.ex")});
    EXPECT_EQ(r.status, kExitFailure);
    // rfind with position 0 can match only at the start, so this is a prefix test. The prefix
    // stops after the minus sign because the computed value is not pinned down.
    EXPECT_EQ(
        r.err.rfind("quoradex: " + dir.file("hyd.in") + ": the specific energy at port 2 is -", 0),
        0u)
        << r.err;
    // The first line end is also the last character, so there is exactly one line. On an empty
    // text both sides would equal npos; the prefix check above rules that out.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
    EXPECT_EQ(dir.read("hyd.ex"), "old report\n");
}

TEST(QuoradexProgram, ReportsFilesThatCannotBeReadOrWritten) {
    testing::ScratchDir dir;
    dir.write("hyd.in", testing::kTwoSectionInput);
    // A folder given as the input exists but has no contents to read, so it must give "cannot
    // read" and not "cannot open".
    std::filesystem::create_directory(dir.path() / "folder");
    struct Case {
        std::string input, output, message;
    };
    const Case cases[] = {
        {dir.file("none.in"), dir.file("hyd.ex"),
         "quoradex: cannot open " + dir.file("none.in") + ": No such file or directory\n"},
        {dir.file("folder"), dir.file("hyd.ex"),
         "quoradex: cannot read " + dir.file("folder") + ": Is a directory\n"},
        {dir.file("hyd.in"), dir.file("missing/hyd.ex"),
         "quoradex: cannot write " + dir.file("missing/hyd.ex") + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run({c.input, c.output});
        EXPECT_EQ(r.status, kExitFailure) << c.message;
        EXPECT_EQ(r.err, c.message);
    }
    // All cases share one folder, so checking once after the loop covers each of them, including a
    // temporary file left by a failed run.
    EXPECT_FALSE(dir.exists("hyd.ex"));
    EXPECT_FALSE(dir.exists("hyd.ex.tmp"));
}

TEST(QuoradexProgram, RefusesAnInputFileLargerThanAMebibyte) {
    testing::ScratchDir dir;
    // The text starts as a valid input and is padded with 1,048,576 further bytes, which puts it
    // over the limit by the length of the valid part. The message must be about size and not about
    // a line.
    dir.write("hyd.in", testing::kTwoSectionInput + std::string(1 << 20, 'x'));
    const Outcome r = run({dir.file("hyd.in"), dir.file("hyd.ex")});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err, "quoradex: cannot read " + dir.file("hyd.in") +
                         ": larger than 1 MiB, not a diffuser input file\n");
}

TEST(QuoradexProgram, WritesTheReportAndReplacesAnOldOne) {
    testing::ScratchDir dir;
    dir.write("hyd.in", testing::kTwoSectionInput);
    // A long run of one letter: if the new report were written over it without cutting the file,
    // the tail would remain and the search for "ooo" below would find it.
    dir.write("hyd.ex", std::string(10000, 'o'));
    const Outcome r = run({dir.file("hyd.in"), dir.file("hyd.ex")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const std::string report = dir.read("hyd.ex");
    EXPECT_EQ(report.rfind("Test diffuser two sections\n\nNumber of ports      =    6\n", 0), 0u);
    EXPECT_EQ(report.find('o' + std::string("oo")), std::string::npos);
    // The temporary name beside the report must be gone after a successful run too.
    EXPECT_FALSE(dir.exists("hyd.ex.tmp"));
}

// The same file is reached by its own name, by a path with "/./", by a symbolic link and by a hard
// link. Comparing the names as text would catch only the first.
TEST(QuoradexProgram, RefusesAReportThatIsTheInputFileByAnyName) {
    testing::ScratchDir dir;
    dir.write("hyd.in", testing::kTwoSectionInput);
    std::filesystem::create_symlink(dir.file("hyd.in"), dir.path() / "alias.ex");
    // A hard link is a second name of equal standing with no target to resolve, so only the
    // identity of the file shows that it is the input.
    std::filesystem::create_hard_link(dir.file("hyd.in"), dir.path() / "hard.ex");
    for (const std::string& report : {dir.file("hyd.in"), dir.path().string() + "/./hyd.in",
                                      dir.file("alias.ex"), dir.file("hard.ex")}) {
        const Outcome r = run({dir.file("hyd.in"), report});
        EXPECT_EQ(r.status, kExitFailure) << report;
        EXPECT_EQ(r.err, "quoradex: the report " + report + " would overwrite the input file\n");
        // Checked in every pass, because the next pass reads the same input again.
        EXPECT_EQ(dir.read("hyd.in"), testing::kTwoSectionInput) << report;
    }
}

TEST(QuoradexProgram, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
    testing::ScratchDir dir;
    dir.write("hyd.in", testing::kTwoSectionInput);
    dir.write("victim.txt", "keep me\n");
    // The link sits at the name the report uses while it is being written. Opening that name and
    // following the link would overwrite victim.txt.
    std::filesystem::create_symlink(dir.file("victim.txt"), dir.path() / "hyd.ex.tmp");
    const Outcome r = run({dir.file("hyd.in"), dir.file("hyd.ex")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("victim.txt"), "keep me\n");
    EXPECT_EQ(dir.read("hyd.ex").rfind("Test diffuser two sections\n", 0), 0u);
    // Renaming the link itself into place would also leave victim.txt intact, but hyd.ex would
    // then be a link; it has to be a file of its own.
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "hyd.ex"));
    EXPECT_FALSE(dir.exists("hyd.ex.tmp"));
}

TEST(QuoradexProgram, AReportNamedByTheUsersLinkIsWrittenIntoTheFileItPointsTo) {
    // The user's hyd.ex is a link to a file in another folder: the report goes into that file
    // and the link stays a link (replacing it would leave the old report where it points).
    testing::ScratchDir dir;
    dir.write("hyd.in", testing::kTwoSectionInput);
    std::filesystem::create_directory(dir.path() / "reports");
    dir.write("reports/latest.ex", "old report\n");
    std::filesystem::create_symlink(dir.path() / "reports" / "latest.ex", dir.path() / "hyd.ex");
    const Outcome r = run({dir.file("hyd.in"), dir.file("hyd.ex")});
    EXPECT_EQ(r.status, 0) << r.err;
    // Together with the next check this separates writing through the link from replacing it,
    // since a replaced link would leave "old report" in the target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "hyd.ex"));
    EXPECT_EQ(dir.read("reports/latest.ex").rfind("Test diffuser two sections\n", 0), 0u);
    // No temporary file may stay beside the link or beside the file it points to.
    EXPECT_FALSE(dir.exists("hyd.ex.tmp"));
    EXPECT_FALSE(dir.exists("reports/latest.ex.tmp"));
}

// Help is a success: status 0, text on `out`, nothing on `err`. It also wins when it follows a
// file name, where the same single name alone would be refused.
TEST(QuoradexProgram, HelpAndWrongArguments) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
          std::vector<std::string>{"hyd.in", "--help"}}) {
        const Outcome help = run(args);
        EXPECT_EQ(help.status, 0) << args.back();
        EXPECT_EQ(help.out.rfind("usage: quoradex [INPUT REPORT]\n\n", 0), 0u) << args.back();
        EXPECT_EQ(help.err, "");
    }
    // An option is never taken for a file name: "--frob hyd.ex" must not look for a file
    // "--frob" nor leave a report behind.
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    // The cases with an unknown option have two arguments, so a check of the count alone would
    // accept them. In the last case "--" makes "-x" a file name, which leaves one name and so a
    // complaint about the count.
    const Case cases[] = {
        {{"hyd.in"}, "expected no arguments or two file names"},
        {{"a", "b", "c"}, "expected no arguments or two file names"},
        {{"--frob", "hyd.ex"}, "unknown option --frob"},
        {{"hyd.in", "-x"}, "unknown option -x"},
        {{"--", "-x"}, "expected no arguments or two file names"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, kExitFailure) << c.problem;
        EXPECT_EQ(r.err,
                  std::string("quoradex: ") + c.problem + "; usage: quoradex [INPUT REPORT]\n");
        EXPECT_EQ(r.out, "");
    }
    // After "--" a name may begin with a dash.
    EXPECT_EQ(run({"--", "-no-such.in", "-x.ex"}).err.rfind("quoradex: cannot open -no-such.in", 0),
              0u);
}

}  // namespace
}  // namespace quoradex
