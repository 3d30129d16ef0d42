// The real quoradex executable with its dialogue on standard input, run in a
// scratch folder the way a user runs it in the folder of the diffuser files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "quoradex/test_support.h"

namespace quoradex {
namespace {

constexpr const char* kPrompts =
    "Input  file (CR for default name of \"HYD.IN\": "
    "Output file (CR for default name of \"HYD.EX\": ";

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in `dir` with `answers` on standard input (none: at its end).
// `shell` runs first in the same shell (a timeout command, say).
Result runExecutable(const testing::ScratchDir& dir, const std::string& answers,
                     const std::string& args = "", const std::string& shell = "") {
    dir.write("answers", answers);
    const std::string command = "cd '" + dir.path().string() + "' && " + shell +
                                " '" QUORADEX_EXE "' " + args + " <answers >stdout 2>stderr";
    const int raw = std::system(command.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = dir.read("stdout");
    r.err = dir.read("stderr");
    return r;
}

TEST(QuoradexExecutable, EmptyAnswersTakeTheDefaultFiles) {
    for (const std::string& answers :
         {std::string("\n\n"), std::string("\r\n  \r\n"), std::string()}) {
        SCOPED_TRACE("answers \"" + answers + "\"");
        testing::ScratchDir dir;
        dir.write("hyd.in", testing::kTwoSectionInput);
        const Result r = runExecutable(dir, answers);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, kPrompts);
        EXPECT_EQ(r.err, "");
        const std::string report = dir.read("hyd.ex");
        EXPECT_EQ(report.rfind("Test diffuser two sections\n", 0), 0u);
        EXPECT_NE(report.find("\n     6    "), std::string::npos);  // the row of port 6
    }
}

TEST(QuoradexExecutable, TypedNamesAreUsed) {
    testing::ScratchDir dir;
    dir.write("outfall.in", testing::kTwoSectionInput);
    const Result r = runExecutable(dir, "outfall.in\noutfall.ex\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kPrompts);
    EXPECT_NE(dir.read("outfall.ex").find("Calculated Q         = "), std::string::npos);
    EXPECT_FALSE(dir.exists("hyd.ex"));
}

TEST(QuoradexExecutable, TwoArgumentsSkipTheDialogue) {
    testing::ScratchDir dir;
    dir.write("a.in", testing::kTwoSectionInput);
    const Result r = runExecutable(dir, "", "a.in b.ex");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(dir.exists("b.ex"));
}

TEST(QuoradexExecutable, BadInputStopsWithStatusTwoAndNoReport) {
    testing::ScratchDir dir;
    dir.write("hyd.in", "t\n401 1 0.025\nsharp\n1 401 0.5 4 0 0.1\n0.013 0.3\n");
    const Result r = runExecutable(dir, "\n\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kPrompts);
    EXPECT_EQ(r.err, "quoradex: hyd.in:2: more than 400 ports (401)\n");
    EXPECT_FALSE(dir.exists("hyd.ex"));
}

TEST(QuoradexExecutable, HelpPrintsTheUsage) {
    testing::ScratchDir dir;
    const Result r = runExecutable(dir, "", "--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: quoradex [INPUT REPORT]\n\n", 0), 0u);
}

TEST(QuoradexExecutable, AFifoIsRefusedWithoutWaiting) {
    testing::ScratchDir dir;
    dir.write("hyd.in", testing::kTwoSectionInput);
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    // Without the refusal open() waits for the other end for ever: the timeout's 124.
    Result r = runExecutable(dir, "", "pipe hyd.ex", "timeout 20");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quoradex: cannot open pipe: not a regular file\n");
    r = runExecutable(dir, "", "hyd.in pipe", "timeout 20");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quoradex: cannot write pipe: not a regular file\n");
    EXPECT_FALSE(dir.exists("pipe.tmp"));
}

}  // namespace
}  // namespace quoradex
