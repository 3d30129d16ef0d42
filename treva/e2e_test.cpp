// The real treva executable with its dialogue on standard input, in a scratch folder:
// what the user sees on the console and the report file it leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

class TrevaExecutable : public ::testing::Test {
  protected:
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> lines(const std::string& name) {
        std::vector<std::string> out;
        std::istringstream in(read(name));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    // Runs treva in the scratch folder with `input` on standard input; the exit status.
    // `shell` runs first in the same shell (a limit, a timeout command).
    int treva(const std::string& args, const std::string& input, const std::string& shell = "") {
        write("stdin.txt", input);
        const std::string cmd = "cd '" + dir_.string() + "' && " + shell + " '" TREVA_EXE "' " +
                                args + " < stdin.txt > stdout.txt 2> stderr.txt";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    suite::TempDir scratch_{"treva-e2e"};
    const fs::path& dir_ = scratch_.path();
};

// An interactive case with one port (to be corrected) and the short report on reruns.
const char* const kInteractiveUdf =
    "HARBOUR OUTFALL\r\n"
    " 1 1 0 0 0 0 0 2\r\n"
    "       1.0         1       0.1       0.0      40.0\r\n"
    "       0.1      90.0      10.0\r\n"
    "         2       1.0       0.0\r\n"
    "       0.0    1.0200       0.0       0.1\r\n"
    "      40.0    1.0240       0.0       0.1\r\n";

TEST_F(TrevaExecutable, InteractiveCaseWithACorrectionAndAShortRerun) {
    write("harbour.udf", kInteractiveUdf);
    const int status = treva("",
                             "harbour.udf\n"
                             "harbour.out\n"
                             "FIRST TRY\n"
                             "Y\n"
                             "  11\n"  // ports: 11, so the diffuser is 100 m long
                             "Y\n"     // rerun
                             "DEEPER\n"
                             "5\n"
                             "30\n"
                             "N\n"
                             "N\n");
    EXPECT_EQ(status, 0);
    const std::string console = read("stdout.txt");
    EXPECT_THAT(console, HasSubstr("\n *****PROGRAM TREVA, AUGUST 1985*****\n"
                                   " A LINE SOURCE OF BUOYANCY FLUX ONLY\n"
                                   " ENTER UDF NAME:  ENTER OUTPUT FILE NAME: "));
    EXPECT_THAT(console, HasSubstr(" CASE IDENTIFICATION:\n  HARBOUR OUTFALL\n"));
    EXPECT_THAT(console, HasSubstr(" MODEL REQUIRES TWO OR MORE PORTS\n"));
    EXPECT_THAT(console, HasSubstr(" NUMBER OF PORTS CHANGED TO:   11\n"));
    EXPECT_THAT(console, HasSubstr(" 2. NUMBER OF PORTS                NP =   11\n"));
    EXPECT_THAT(console, EndsWith("END OF INPUT DATA FILE ... STOP\n"));

    const std::vector<std::string> report = lines("harbour.out");
    auto has = [&](const std::string& l) {
        return std::find(report.begin(), report.end(), l) != report.end();
    };
    // The correction on its own page, then the copy of the original lines with the note.
    ASSERT_GE(report.size(), 20u);
    EXPECT_EQ(report[0], "1");
    EXPECT_EQ(report[1], " COMPUTATIONS CONTINUE FOR");
    EXPECT_EQ(report[3], " RUN TITLE: FIRST TRY");
    EXPECT_TRUE(has(" *    NOTE, THIS IS THE ORIGINAL FILE.                    *"));
    EXPECT_TRUE(has("  1 1 0 0 0 0 0 2"));
    EXPECT_TRUE(has("        1.0         1       0.1       0.0      40.0"));
    EXPECT_TRUE(has("  RUN TITLE:  FIRST TRY"));
    EXPECT_TRUE(has("  NUMBER OF PORTS                     =    11"));
    // First run at 40 m: the worked case of the unit tests (32.47 m, dilution about 62.8).
    const auto first = std::find_if(report.begin(), report.end(), [](const std::string& l) {
        return l.rfind(" TRAPPING LEVEL =  32.47 M BELOW WATER SURFACE, DILUTION =  62.", 0) == 0;
    });
    EXPECT_NE(first, report.end());
    // The rerun in the short form: no second heading, the new title and port depth.
    EXPECT_EQ(std::count(report.begin(), report.end(), "1"), 2);
    EXPECT_TRUE(has("  " + std::string(66, 'X')));
    EXPECT_TRUE(has("  RUN TITLE:  DEEPER"));
    EXPECT_TRUE(has("  PORT DEPTH                          =    30.00    M"));
    EXPECT_THAT(report.back(), HasSubstr(" M BELOW WATER SURFACE, DILUTION ="));
    EXPECT_NE(report.back(), *first);
}

TEST_F(TrevaExecutable, FileNamesOnTheCommandLineSkipTheQuestions) {
    write("a.udf", kInteractiveUdf);
    EXPECT_EQ(treva("a.udf a.out", "T\nN\nN\n"), 0);
    const std::string console = read("stdout.txt");
    EXPECT_THAT(console, Not(HasSubstr("ENTER UDF NAME")));
    EXPECT_THAT(console, HasSubstr(" NECESSARY CORRECTIONS NOT MADE!\n"));
    EXPECT_THAT(read("a.out"), HasSubstr(" MODEL REQUIRES TWO OR MORE PORTS\n"));
}

TEST_F(TrevaExecutable, HelpAndBadArguments) {
    EXPECT_EQ(treva("--help", ""), 0);
    EXPECT_EQ(read("stdout.txt")
                  .rfind("usage: treva [--batch] [--summary FILE.json] [UDF REPORT]\n\n", 0),
              0u);
    EXPECT_EQ(treva("only-one", ""), 2);
    EXPECT_THAT(read("stderr.txt"), HasSubstr("usage: treva"));
    EXPECT_EQ(treva("missing.udf out.txt", ""), 2);
    EXPECT_THAT(read("stderr.txt"), HasSubstr("missing.udf"));
}

TEST_F(TrevaExecutable, AReportThatCannotBeWrittenEndsWithOneLine) {
    // Batch cases that need no answer; enough of them to fill the file buffer.
    std::string batch = kInteractiveUdf;
    batch.replace(batch.find(" 1 1 0"), 6, " 0 1 0");
    batch.replace(batch.find("         1       0.1"), 20, "        11       0.1");
    std::string many;
    for (int i = 0; i < 200; ++i) many += batch;
    write("a.udf", many);
    // A file size limit of 8 blocks of 512 bytes makes the report's writes fail with EFBIG, as
    // a full disk makes them fail with ENOSPC.
    EXPECT_EQ(treva("a.udf a.out", "", "trap '' XFSZ; ulimit -f 8;"), 2);
    EXPECT_EQ(read("stderr.txt"), "treva: cannot write a.out: File too large\n");
    // It stops at the first case whose lines are lost, not at the end of the file.
    EXPECT_THAT(read("stdout.txt"), Not(HasSubstr("END OF INPUT DATA FILE")));
}

TEST_F(TrevaExecutable, EndOfInputDuringAQuestionEndsCleanly) {
    write("a.udf", kInteractiveUdf);
    EXPECT_EQ(treva("", "nothere.udf\na.udf\na.out\nTITLE\nperhaps\n"), 1);
    const std::string console = read("stdout.txt");
    // With the system's reason, which tells a missing file from one that may not be read.
    EXPECT_THAT(console, HasSubstr(" FILE nothere.udf CANNOT BE OPENED: No such file or "
                                   "directory, TRY AGAIN\n"));
    EXPECT_THAT(console, EndsWith("END OF CONSOLE INPUT ... STOP\n"));
    EXPECT_LT(console.size(), 3000u);
    EXPECT_EQ(treva("a.udf nodir/a.out", ""), 2);
    EXPECT_EQ(read("stderr.txt"),
              "treva: nodir/a.out: CANNOT BE CREATED: No such file or directory\n");
}

// Three batch cases, the second with one port: at the console with nothing on standard input
// the correction question stops the run; with --batch the two others are computed and the
// summary is written beside the report.
TEST_F(TrevaExecutable, BatchRunGoesOnPastACaseThatCannotRun) {
    std::string good = kInteractiveUdf;
    good.replace(good.find(" 1 1 0"), 6, " 0 0 0");
    good.replace(good.find("         1       0.1"), 10, "        11");
    std::string bad = kInteractiveUdf;
    bad.replace(bad.find(" 1 1 0"), 6, " 0 0 0");
    write("phys.udf", good + bad + good);
    EXPECT_EQ(treva("phys.udf out", ""), 1);
    EXPECT_THAT(read("stdout.txt"), EndsWith("END OF CONSOLE INPUT ... STOP\n"));

    EXPECT_EQ(treva("--batch --summary out.json phys.udf out", "", "exec 0<&-;"), 1);
    EXPECT_EQ(read("stderr.txt"), "treva: case 2 skipped: MODEL REQUIRES TWO OR MORE PORTS\n");
    EXPECT_THAT(read("stdout.txt"), EndsWith("END OF INPUT DATA FILE ... STOP\n"));
    const std::string report = read("out");
    const auto first = report.find(" TRAPPING LEVEL =");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(report.rfind(" TRAPPING LEVEL ="), first);  // the first and the third case
    EXPECT_THAT(report, HasSubstr(" MODEL REQUIRES TWO OR MORE PORTS\n"));
    EXPECT_THAT(read("out.json"), HasSubstr("\"status\": \"refused\""));
    for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_THAT(e.path().filename().string(), Not(HasSubstr(".tmp")));
    }
}

TEST_F(TrevaExecutable, RefusesToWriteTheReportOverTheDataFile) {
    write("a.udf", kInteractiveUdf);
    EXPECT_EQ(treva("", "a.udf\n./a.udf\n"), 1);
    EXPECT_THAT(read("stdout.txt"), HasSubstr(" FILE ./a.udf IS THE UDF ITSELF, TRY AGAIN\n"));
    EXPECT_EQ(read("a.udf"), kInteractiveUdf);
    EXPECT_EQ(treva("a.udf a.udf", ""), 2);
    EXPECT_EQ(read("a.udf"), kInteractiveUdf);
}

TEST_F(TrevaExecutable, AFifoOrDeviceIsRefusedWithoutWaiting) {
    write("a.udf", kInteractiveUdf);
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    // Without the refusal open() waits for a writer (or reader) for ever: the timeout's 124.
    EXPECT_EQ(treva("pipe a.out", "", "timeout 20"), 2);
    EXPECT_EQ(read("stderr.txt"), "treva: pipe: IS NOT A REGULAR FILE\n");
    EXPECT_EQ(treva("a.udf pipe", "", "timeout 20"), 2);
    EXPECT_EQ(read("stderr.txt"), "treva: pipe: IS NOT A REGULAR FILE\n");
    EXPECT_EQ(treva("a.udf /dev/full", ""), 2);
    EXPECT_EQ(read("stderr.txt"), "treva: /dev/full: IS NOT A REGULAR FILE\n");
    // Typed at the prompts, a FIFO is refused and the question asked again.
    EXPECT_EQ(treva("", "pipe\na.udf\npipe\n", "timeout 20"), 1);
    EXPECT_THAT(read("stdout.txt"), HasSubstr(" FILE pipe IS NOT A REGULAR FILE, TRY AGAIN\n"));
}

}  // namespace
