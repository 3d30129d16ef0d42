// End to end: the built riscol program with its dialogue on standard input, in a
// scratch folder, as a user at a console would run it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "riscol/test_udf.h"
#include "testing/temp_dir.h"

namespace riscol {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class RiscolExecutable : public ::testing::Test {
  protected:
    // Runs the program in the scratch folder with the answers on stdin; returns the exit status.
    // `shell` runs first in the same shell (a limit, a timeout command).
    int run(const std::string& args, const std::string& answers, const std::string& shell = "") {
        std::ofstream(dir_ / "answers.txt", std::ios::binary) << answers;
        const std::string command = "cd '" + dir_.string() + "' && " + shell +
                                    " '" RISCOL_EXE "' " + args +
                                    " < answers.txt > console.txt 2> errors.txt";
        const int status = std::system(command.c_str());
        console = readFile(dir_ / "console.txt");
        errors = readFile(dir_ / "errors.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Peak resident memory (KiB) of one run on the UDF `udf` in the scratch folder, without
    // answers; the exit status in `status`.
    long peakMemoryKiB(const char* udf, int& status) {
        const std::string folder = dir_.string();
        // The sanitizers keep freed memory out of use for a while, which would count as peak
        // memory of a program that frees every line it reads.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions =
            (asan != nullptr ? std::string(asan) + ":" : std::string()) + "quarantine_size_mb=1";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
            const int devNull = ::open("/dev/null", O_RDWR);
            if (::chdir(folder.c_str()) != 0 || devNull < 0) ::_exit(127);
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            ::execl(RISCOL_EXE, RISCOL_EXE, udf, "out.rep", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int waitStatus = 0;
        struct rusage usage {};
        ::wait4(pid, &waitStatus, 0, &usage);
        status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
        return usage.ru_maxrss;
    }

    suite::TempDir scratch_{"riscol-e2e"};
    const fs::path& dir_ = scratch_.path();
    std::string console;
    std::string errors;
};

TEST_F(RiscolExecutable, InteractiveCaseWithACorrectionAndARerun) {
    testing::UdfCaseLines c;
    c.title = "HARBOUR OUTFALL";
    c.flags[0] = 1;   // interactive
    c.depth = "60.";  // deeper than the profile: must be corrected
    std::ofstream(dir_ / "udf.in", std::ios::binary) << testing::udfText({c});

    const std::string answers =
        "udf.in\n"
        "harbour.out\n"
        "FIRST RUN\n"
        "Y\n"   // make the correction
        "45\n"  // the port depth
        "y\n"   // rerun
        "DOUBLE FLOW\n"
        "1\n"  // effluent flow
        "0.5\n"
        "N\n"   // no other change
        "N\n";  // next case (there is none)
    ASSERT_EQ(run("", answers), 0) << console;

    EXPECT_THAT(console, HasSubstr(" *****PROGRAM RISCOL, AUGUST 1985*****\n ENTER UDF NAME: "
                                   " ENTER OUTPUT FILE NAME: "));
    EXPECT_THAT(console, HasSubstr(" PORT DEPTH (60.00 M) IS DEEPER THAN\n"));
    EXPECT_THAT(console, HasSubstr(" 1. EFFLUENT FLOW (CMS)             Q =    0.2500\n"));
    EXPECT_THAT(console, HasSubstr(" 6. PORT DEPTH (M)              DEPTH =     45.00\n"));

    const auto lines = linesOf(readFile(dir_ / "harbour.out"));
    auto at = [&](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == text) return static_cast<long>(i);
        }
        return -1L;
    };
    // The first computation: the corrections note, then the heading with the run title.
    ASSERT_EQ(lines.at(0), "1 COMPUTATIONS CONTINUE FOR");
    EXPECT_EQ(lines.at(1), "  CASE I.D. HARBOUR OUTFALL");
    EXPECT_EQ(lines.at(2), "  CORRECTIONS WERE INTERACTIVELY MADE TO THE FOLLOWING:");
    EXPECT_EQ(lines.at(3), "  PORT DEPTH CHANGED TO: 45.00 M");
    EXPECT_EQ(lines.at(4), "1 RISCOL VERSION 1.0 AUGUST 1985 (BASED ON KR7 VERSION 2.3 9/12/77)");
    const long first = at(" RUN TITLE:  FIRST RUN");
    const long second = at(" RUN TITLE:  DOUBLE FLOW");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    // The rerun keeps the corrected depth, makes no new corrections and uses the new flow.
    EXPECT_EQ(at("1 COMPUTATIONS CONTINUE FOR"), 0);
    long flows[2] = {-1, -1};
    int n = 0;
    for (std::size_t i = 0; i < lines.size() && n < 2; ++i) {
        if (lines[i].rfind(" FLOWRATE ", 0) == 0) flows[n++] = static_cast<long>(i);
    }
    ASSERT_EQ(n, 2);
    EXPECT_THAT(lines[flows[0]], HasSubstr("     0.2500 CMS"));
    EXPECT_THAT(lines[flows[1]], HasSubstr("     0.5000 CMS"));
    EXPECT_GT(flows[1], second);
    int depthLines = 0;
    for (const auto& l : lines)
        depthLines += l == " PORT DEPTH  . . . . . . . . . . . . . .    45.00 M";
    EXPECT_EQ(depthLines, 4);  // summary and model report of both runs
    int ends = 0;
    for (const auto& l : lines) ends += l.rfind("  COMPUTATIONS CEASE:", 0) == 0;
    EXPECT_EQ(ends, 2);
}

TEST_F(RiscolExecutable, ScriptWithoutEnoughAnswersEndsCleanly) {
    testing::UdfCaseLines c;
    c.flags[0] = 1;
    std::ofstream(dir_ / "udf.in", std::ios::binary) << testing::udfText({c});
    EXPECT_EQ(run("udf.in out.rep", "TITLE\n"), 1);
    EXPECT_THAT(console, HasSubstr("END OF INPUT WHILE A QUESTION WAITED, RISCOL STOPS"));
    EXPECT_THAT(console, ::testing::Not(HasSubstr("MISTAKE")));
    EXPECT_THAT(readFile(dir_ / "out.rep"), HasSubstr("RUN TITLE:  TITLE\n"));
}

TEST_F(RiscolExecutable, AFifoOrDeviceIsRefusedWithoutWaiting) {
    std::ofstream(dir_ / "udf.in", std::ios::binary) << testing::udfText({testing::UdfCaseLines{}});
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    // Without the refusal open() waits for a writer (or reader) for ever: the timeout's 124.
    EXPECT_EQ(run("pipe out.rep", "", "timeout 20"), 2);
    EXPECT_EQ(errors, "riscol: cannot open UDF pipe: not a regular file\n");
    EXPECT_EQ(run("udf.in pipe", "", "timeout 20"), 2);
    EXPECT_EQ(errors, "riscol: cannot create pipe: not a regular file\n");
    EXPECT_EQ(run("", "pipe\n", "timeout 20"), 2);  // typed at the prompt as well
    EXPECT_EQ(errors, "riscol: cannot open UDF pipe: not a regular file\n");
}

TEST_F(RiscolExecutable, AReportThatCannotBeWrittenSaysWhy) {
    std::vector<testing::UdfCaseLines> cases(40);
    std::ofstream(dir_ / "udf.in", std::ios::binary) << testing::udfText(cases);
    // A file size limit of 8 blocks of 512 bytes makes the report's writes fail with EFBIG, as
    // a full disk makes them fail with ENOSPC.
    EXPECT_EQ(run("udf.in out.rep", "", "trap '' XFSZ; ulimit -f 8;"), 2);
    EXPECT_EQ(errors, "riscol: cannot write out.rep: File too large\n");
}

TEST_F(RiscolExecutable, BlankLinesAtTheEndCostNoMemory) {
    const std::string one = testing::udfText({testing::UdfCaseLines{}});
    std::ofstream(dir_ / "one.udf", std::ios::binary) << one;
    // Four million blank lines: kept as strings they would take well over 100 MB.
    std::ofstream(dir_ / "blank.udf", std::ios::binary) << one << std::string(4'000'000, '\n');
    int status = -1;
    const long plain = peakMemoryKiB("one.udf", status);
    ASSERT_EQ(status, 0);
    const long withBlanks = peakMemoryKiB("blank.udf", status);
    EXPECT_EQ(status, 0);
    EXPECT_LT(withBlanks, plain + 16 * 1024) << "KiB without the blank lines: " << plain;
    const std::string report = readFile(dir_ / "out.rep");
    EXPECT_EQ(report.find("RISCOL VERSION"), report.rfind("RISCOL VERSION"));  // one case
    EXPECT_EQ(report.find("UDF ERROR"), std::string::npos);
}

TEST_F(RiscolExecutable, AHugeAmbientLineCountCostsNoMemory) {
    // A count of two billion over a million lines that do not read: the case is passed over
    // line by line to the end of the file, keeping neither its lines nor a message per line
    // (which took about 100 bytes of memory per byte of the file).
    testing::UdfCaseLines huge;
    huge.nl = 2'000'000'000;
    huge.ambient.clear();
    std::string text = testing::udfText({huge});
    for (int i = 0; i < 1'000'000; ++i) text += "x\r\n";
    std::ofstream(dir_ / "huge.udf", std::ios::binary) << text;
    std::ofstream(dir_ / "one.udf", std::ios::binary)
        << testing::udfText({testing::UdfCaseLines{}});
    int status = -1;
    const long plain = peakMemoryKiB("one.udf", status);
    ASSERT_EQ(status, 0);
    const long withHuge = peakMemoryKiB("huge.udf", status);
    EXPECT_EQ(status, 1);  // the UDF ends inside the case
    EXPECT_LT(withHuge, plain + 16 * 1024) << "KiB of a plain case: " << plain;
}

}  // namespace
}  // namespace riscol
