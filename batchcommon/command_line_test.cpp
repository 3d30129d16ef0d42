// The arguments of both batch programs: what each combination asks for, and the one-line
// problem of each usage error.
#include "batchcommon/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace batch {
namespace {

using Kind = CommandLine::Kind;

TEST(BatchCommandLine, SortsOptionsAndNames) {
    struct Case {
        std::vector<std::string> args;
        Kind kind;
        bool batch;
        const char* summary;  // nullptr: none
        const char* problem;
    };
    // The rows put the options before, between and after the names, as parseCommandLine must give
    // the same result for each order. One row per usage error pins its exact text, since the
    // message goes to the user as it stands.
    const Case cases[] = {
        {{}, Kind::Ask, false, nullptr, ""},
        {{"a.udf", "a.rep"}, Kind::Named, false, nullptr, ""},
        {{"--batch", "a.udf", "a.rep"}, Kind::Named, true, nullptr, ""},
        {{"a.udf", "a.rep", "--batch"}, Kind::Named, true, nullptr, ""},
        {{"--summary", "s.json", "a.udf", "a.rep"}, Kind::Named, false, "s.json", ""},
        {{"a.udf", "--summary=s.json", "--batch", "a.rep"}, Kind::Named, true, "s.json", ""},
        {{"--summary", "s.json"}, Kind::Ask, false, "s.json", ""},
        {{"--", "-odd.udf", "a.rep"}, Kind::Named, false, nullptr, ""},
        {{"--batch", "--help"}, Kind::Help, false, nullptr, ""},
        {{"-h"}, Kind::Help, false, nullptr, ""},
        {{"--batch"}, Kind::Bad, true, nullptr, "--batch needs the UDF and report names"},
        {{"a.udf"}, Kind::Bad, false, nullptr, "give both the UDF and the report name, or neither"},
        {{"a", "b", "c"},
         Kind::Bad,
         false,
         nullptr,
         "give both the UDF and the report name, or neither"},
        {{"a.udf", "a.rep", "--summary"}, Kind::Bad, false, nullptr, "--summary needs a file name"},
        {{"--summary=", "a.udf", "a.rep"},
         Kind::Bad,
         false,
         nullptr,
         "--summary needs a file name"},
        {{"--summary", "x", "--summary", "y"}, Kind::Bad, false, nullptr, "--summary given twice"},
        {{"--fast", "a.udf", "a.rep"}, Kind::Bad, false, nullptr, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        // The joined arguments appear in the message of a failed check; without them a failure
        // inside the loop would not tell which row it came from.
        SCOPED_TRACE(shown);
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.problem, c.problem);
        // For Bad and Help the options carry no meaning, so they are not compared: bad() starts
        // from a new CommandLine and drops what was read before the error, and Help returns with
        // only the options met so far.
        if (c.kind == Kind::Bad || c.kind == Kind::Help) continue;
        EXPECT_EQ(line.batch, c.batch);
        // Both sides turn a missing summary into "(none)", so the null pointer of a row is never
        // compared as text.
        EXPECT_EQ(line.summaryName.value_or("(none)"), c.summary ? c.summary : "(none)");
    }
    // The table has no columns for the names, so their order and the dash kept after "--" are
    // checked here. The temporary vector lives until the call returns, and the result holds its
    // own strings.
    const CommandLine dashed = parseCommandLine(std::vector<std::string>{"--", "-odd.udf", "r"});
    EXPECT_EQ(dashed.udfName, "-odd.udf");
    EXPECT_EQ(dashed.reportName, "r");
}

TEST(BatchCommandLine, OneUsageLineForBothPrograms) {
    EXPECT_EQ(usageLine("treva"), "usage: treva [--batch] [--summary FILE.json] [UDF REPORT]");
}

}  // namespace
}  // namespace batch
