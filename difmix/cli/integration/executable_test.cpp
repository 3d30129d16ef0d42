// The real program with arguments: no terminal (no TERM, standard input from /dev/null), the
// listing on standard output, one error line and status 2 on failure, the folder untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "difmix/cli/cli_test_support.h"

#ifdef DIFMIX_EXE

namespace difmix::cli {
namespace {

using namespace difmix::cli::testing;

struct ExeResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `difmix ARGS` in `dir` through the shell, with the environment stripped of TERM.
ExeResult runDifmix(const fs::path& dir, const std::string& args) {
    const fs::path out = dir / "..out", err = dir / "..err";
    const std::string command = "cd '" + dir.string() + "' && env -u TERM '" + DIFMIX_EXE + "' " +
                                args + " </dev/null >'" + out.string() + "' 2>'" + err.string() +
                                "'";
    const int raw = std::system(command.c_str());
    ExeResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readBytes(out);
    r.err = readBytes(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

TEST(DifmixCommandLine, RunsWithoutATerminalAndReportsFailuresByStatus) {
    ScratchDir dir;
    const std::string var =
        varFileOf({{"first", {{kQt, "3"}, {kNp, "2"}}, {}}, {"second", {}, {}}});
    writeBytes(dir.path() / "kqzstuff.var", var);

    const ExeResult json = runDifmix(dir.path(), "show --format json");
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.err, "");
    EXPECT_TRUE(JsonChecker::wellFormed(json.out)) << json.out;
    EXPECT_EQ(countOf(json.out, "\"title\": \"first\""), 1);
    // q = qt / np = 3 / 2.
    EXPECT_EQ(countOf(json.out,
                      "\"name\": \"q\", \"label\": \"port flow\", \"state\": "
                      "\"dependent\", \"text\": \"     1.500\", \"value\": 1.5,"),
              1)
        << json.out;

    const ExeResult missing = runDifmix(dir.path(), "show none.var");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "difmix: cannot open none.var: No such file or directory\n");
    EXPECT_EQ(missing.out, "");

    const ExeResult unknown = runDifmix(dir.path(), "--frobnicate");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err,
              "difmix: unknown option --frobnicate; usage: difmix [--help | --version | COMMAND "
              "[ARGS]]\n");
    EXPECT_EQ(unknown.out, "");

    const ExeResult version = runDifmix(dir.path(), "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("difmix ", 0), 0u);

    // Only the VAR file is there: no setup, no backup, nothing else was created or changed.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"kqzstuff.var"});
    EXPECT_EQ(readBytes(dir.path() / "kqzstuff.var"), var);
}

}  // namespace
}  // namespace difmix::cli

#endif
