// The command table and its dispatch: help, version, and the usage errors of `show`.
#include "difmix/cli/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "difmix/cli/cli_test_support.h"

namespace difmix::cli {
namespace {

using namespace difmix::cli::testing;

// Runs whole command lines through runCli in a fresh scratch folder and compares the exit status
// and both output streams with expected text. The help test walks commands(), so an entry added to
// the table is held to the same layout without a change here. The usage-error test is a table of
// argument lists, each with the start of the one line it must produce. The other tests fix the
// version text and what a bare double dash does to the names after it. ASSERT guards the steps
// that go on to slice or index the text just checked.
TEST(CommandLine, HelpListsEveryCommandWithItsUsage) {
    ScratchDir dir;
    for (auto flag : {"--help", "-h"}) {
        const RunResult r = runCli(dir.path(), {flag});
        EXPECT_EQ(r.status, kSuccessExit);
        EXPECT_EQ(r.err, "");
        // Including the line break keeps a usage line from matching where it is only the start of
        // a longer one, and a count of exactly 1 rules out a repeated entry.
        for (const Command& c : commands())
            EXPECT_EQ(countOf(r.out, usageLine(c) + "\n"), 1) << r.out;
    }
    const RunResult help = runCli(dir.path(), {"--help"});
    EXPECT_NE(help.out.find("share/doc/difmix/guide.md"), std::string::npos) << help.out;
    // The list of commands: every summary starts in one column, after at least two blanks.
    std::optional<std::size_t> column;
    for (const Command& c : commands()) {
        // The indent and the two blanks after the name are part of the pattern, so a name inside a
        // sentence or at the start of a longer name does not match.
        const std::size_t at = help.out.find("\n  " + std::string(c.name) + "  ");
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << help.out;
        // find returned the position of the line break, so the line itself begins one later.
        // Columns count from there: for show the earliest possible summary column is 2 + 4 + 2 =
        // 8.
        const std::size_t lineStart = at + 1;
        const std::size_t summary = help.out.find(c.summary, lineStart);
        ASSERT_NE(summary, std::string::npos) << c.name;
        if (!column) column = summary - lineStart;
        EXPECT_EQ(summary - lineStart, *column) << c.name << "\n" << help.out;
    }
    const RunResult show = runCli(dir.path(), {"show", "--help"});
    EXPECT_EQ(show.status, kSuccessExit);
    EXPECT_EQ(show.out.rfind("usage: difmix show [VARFILE] [--case N | --cases A..B | --all] "
                             "[--format text|json|csv] [--answers KEYS]\n",
                             0),
              0u);
    // Every command's help starts with its usage line and lists every option of that line.
    for (const Command& c : commands()) {
        for (auto flag : {"--help", "-h"}) {
            const RunResult r = runCli(dir.path(), {c.name, flag});
            EXPECT_EQ(r.status, kSuccessExit) << c.name;
            EXPECT_EQ(r.err, "") << c.name;
            const std::string usage = usageLine(c);
            ASSERT_EQ(r.out.rfind(usage + "\n\n", 0), 0u) << r.out;
            // Picks the options that directly follow an opening square bracket. For " [--format
            // text|json|csv]" at + 2 is the first dash and the name ends at the next blank or
            // bracket, giving --format. From "[--case N | --cases A..B | --all]" it takes --case
            // alone; alternatives after a bar and options outside square brackets are not looked
            // up.
            for (std::size_t at = usage.find(" [-"); at != std::string::npos;
                 at = usage.find(" [-", at + 1)) {
                const std::string option =
                    usage.substr(at + 2, usage.find_first_of(" ]", at + 2) - at - 2);
                // The search starts behind the usage line, because the option occurs inside that
                // line and would be found there even if the help body left it out.
                EXPECT_NE(r.out.find(option, usage.size()), std::string::npos)
                    << c.name << " " << option;
            }
        }
    }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
    ScratchDir dir;
    const RunResult r = runCli(dir.path(), {"--version"});
    EXPECT_EQ(r.status, kSuccessExit);
    // Stops the test when the prefix is missing, because back() below is undefined on an empty
    // string.
    ASSERT_EQ(r.out.rfind("difmix ", 0), 0u);
    EXPECT_NE(r.out.find_first_of("0123456789"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
}

TEST(CommandLine, UsageErrorsGiveOneLineWithTheUsageOnStandardError) {
    ScratchDir dir;
    writeBytes(dir.path() / "kqzstuff.var", varFileOf({{"one", {}, {}}}));
    struct Case {
        // The list only refers to its strings. Its backing array lives as long as cases because
        // the table is a braced array of aggregates; a vector filled from the same braces would be
        // left referring to arrays already gone.
        std::initializer_list<std::string_view> args;
        std::string error;  // standard error up to the usage
        std::string usage;  // the start of the usage after "; "
    };
    const std::string program = "usage: difmix [--help";
    const std::string show = "usage: difmix show [VARFILE]";
    // The rows also fix which problem is reported when there are several. An unknown option wins
    // over --help, and the empty value in "--case= --all" is reported before the clash with --all.
    // Giving --case twice gets the same message as mixing it with --all, while --format given
    // twice has its own. For the number range, 0 and 32769 are the nearest values outside
    // 1..32768.
    const Case cases[] = {
        {{"--frobnicate"}, "difmix: unknown option --frobnicate", program},
        {{"plot"}, "difmix: unknown command plot", program},
        {{"show", "--frobnicate"}, "difmix show: unknown option \"--frobnicate\"", show},
        {{"show", "-x"}, "difmix show: unknown option \"-x\"", show},
        {{"show", "a.var", "b.var"}, "difmix show: more than one VAR file given: \"b.var\"", show},
        {{"show", ""}, "difmix show: the VAR file name is empty", show},
        {{"show", "--case"}, "difmix show: --case needs a value", show},
        {{"show", "--case", "0"},
         "difmix show: --case needs a case number 1..32768, not \"0\"",
         show},
        {{"show", "--case", "-2"},
         "difmix show: --case needs a case number 1..32768, not \"-2\"",
         show},
        {{"show", "--case", "2x"},
         "difmix show: --case needs a case number 1..32768, not \"2x\"",
         show},
        {{"show", "--case", "32769"},
         "difmix show: --case needs a case number 1..32768, not \"32769\"",
         show},
        {{"show", "--cases", "3"},
         "difmix show: --cases needs a range A..B of case numbers, not \"3\"",
         show},
        {{"show", "--cases", "1..x"},
         "difmix show: --cases needs a range A..B of case numbers, not \"1..x\"",
         show},
        {{"show", "--cases", "3..1"}, "difmix show: --cases 3..1 ends before it starts", show},
        {{"show", "--case", "1", "--all"},
         "difmix show: give only one of --case, --cases and --all",
         show},
        {{"show", "--all=yes"}, "difmix show: --all takes no value", show},
        {{"show", "--format", "xml"},
         "difmix show: --format must be text, json or csv, not \"xml\"",
         show},
        {{"show", "--format", "csv", "--format=json"}, "difmix show: --format given twice", show},
        {{"show", "--answers", "A", "--answers", "C"}, "difmix show: --answers given twice", show},
        {{"show", "--all", "--all"},
         "difmix show: give only one of --case, --cases and --all",
         show},
        {{"show", "--all="}, "difmix show: --all takes no value", show},
        {{"show", "--case=", "--all"},
         "difmix show: --case needs a case number 1..32768, not \"\"",
         show},
        {{"show", "--format="}, "difmix show: --format must be text, json or csv, not \"\"", show},
        {{"show", "--help", "--frobnicate"}, "difmix show: unknown option \"--frobnicate\"", show},
        {{"show", "a.var", "--", "-b.var"},
         "difmix show: more than one VAR file given: \"-b.var\"",
         show},
        // Every command over stored cases shares the case choice and its messages.
        {{"run", "--cases", "2..1"},
         "difmix run: --cases 2..1 ends before it starts",
         "usage: difmix run [VARFILE]"},
        {{"udf", "--all", "--cases", "1..2"},
         "difmix udf: give only one of --case, --cases and --all",
         "usage: difmix udf [VARFILE]"},
        {{"udf", "--output"}, "difmix udf: --output needs a value", "usage: difmix udf [VARFILE]"},
        // Arguments a command needs, and the case choice where one is needed.
        {{"import"}, "difmix import: no TABLE given", "usage: difmix import TABLE [-o VARFILE]"},
        {{"set", "kqzstuff.var", "--all"},
         "difmix set: no NAME=VALUE given",
         "usage: difmix set VARFILE (--case N | --cases A..B | --all) NAME=VALUE ..."},
        {{"set", "kqzstuff.var", "np=2"},
         "difmix set: give --case N, --cases A..B or --all",
         "usage: difmix set VARFILE (--case N"},
        {{"set", "kqzstuff.var", "--case", "1", "--case", "2", "np=2"},
         "difmix set: give only one of --case, --cases and --all",
         "usage: difmix set VARFILE"},
        {{"sweep", "kqzstuff.var", "--vary", "np=1,2"},
         "difmix sweep: no --case given",
         "usage: difmix sweep VARFILE --case N --vary "},
        {{"export", "--cases", "1-2"},
         "difmix export: --cases needs a range A..B of case numbers, not \"1-2\"",
         "usage: difmix export [VARFILE] [--case N | --cases A..B | --all]"},
    };
    for (const Case& c : cases) {
        const RunResult r = runCli(dir.path(), c.args);
        EXPECT_EQ(r.status, kFailureExit) << c.error;
        EXPECT_EQ(r.out, "") << c.error;
        ASSERT_EQ(countOf(r.err, "\n"), 1) << r.err;
        const auto sep = r.err.find("; usage: ");
        ASSERT_NE(sep, std::string::npos) << r.err;
        EXPECT_EQ(r.err.substr(0, sep), c.error);
        // Skipping two characters steps over "; " and lands on "usage:". Only as many characters
        // as the row holds are compared, so a row may stop anywhere in the usage line.
        EXPECT_EQ(r.err.substr(sep + 2, c.usage.size()), c.usage) << r.err;
    }
}

TEST(CommandLine, ANameAfterTheDoubleDashMayStartWithADash) {
    ScratchDir dir;
    writeBytes(dir.path() / "-odd.var", varFileOf({{"odd", {}, {}}}));
    // The double dash ends the options, so --all is read here as a second file name and not as the
    // choice of all cases.
    const RunResult two = runCli(dir.path(), {"show", "--", "-odd.var", "--all"});
    EXPECT_EQ(two.status, kFailureExit);  // two names after "--"
    EXPECT_EQ(two.err.rfind("difmix show: more than one VAR file given: \"--all\"; usage:", 0), 0u)
        << two.err;
    // Placed before the double dash, --all is an option again, which leaves one name.
    const RunResult one = runCli(dir.path(), {"show", "--all", "--", "-odd.var"});
    EXPECT_EQ(one.status, kSuccessExit) << one.err;
    EXPECT_EQ(one.out.rfind("Case 1 of 1 in -odd.var\nTitle: odd\n", 0), 0u) << one.out;
}

}  // namespace
}  // namespace difmix::cli
