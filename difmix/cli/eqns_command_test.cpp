// `difmix eqns`: the document on standard output, and its usage errors.
#include "difmix/cli/eqns_command.h"

#include <gtest/gtest.h>

#include "difmix/cli/cli_test_support.h"
#include "difmix/engine/equations_document.h"

namespace difmix::cli {
namespace {

using namespace difmix::cli::testing;

// Checks `difmix eqns` through the dispatcher: the plain command must reproduce the engine's
// document and leave the folder empty, help must open with the usage line, and an extra argument
// must fail with output on the error stream alone.
TEST(EqnsCommand, PrintsTheDocumentAndWritesNoFile) {
    ScratchDir dir;
    const RunResult r = runCli(dir.path(), {"eqns"});
    EXPECT_EQ(r.status, kSuccessExit);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, equationsDocument());
    // The comparison above would also hold for two empty texts; this fixed line shows that the
    // document has real content.
    EXPECT_NE(r.out.find("\nqt  = tot flow (m3/s)\n"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(EqnsCommand, HelpAndUnexpectedArguments) {
    ScratchDir dir;
    const RunResult help = runCli(dir.path(), {"eqns", "--help"});
    EXPECT_EQ(help.status, kSuccessExit);
    EXPECT_EQ(help.out.rfind("usage: difmix eqns [--help]\n", 0), 0u) << help.out;
    const RunResult extra = runCli(dir.path(), {"eqns", "out.txt"});
    EXPECT_EQ(extra.status, kFailureExit);
    EXPECT_EQ(extra.out, "");
    EXPECT_EQ(extra.err,
              "difmix eqns: unexpected argument \"out.txt\"; usage: difmix eqns [--help]\n");
}

}  // namespace
}  // namespace difmix::cli
