// `difmix udf` on VAR files in a scratch folder: the lines of a derived case, ranges, appending
// to a file, and failures that write nothing.
#include "difmix/cli/udf_command.h"

#include <gtest/gtest.h>

#include "difmix/cli/cli_test_support.h"

namespace difmix::cli {
namespace {

using namespace difmix::cli::testing;

// A single port at 20 m in a two-row profile. Derived: dia = rdia conc = 0.15 (text
// "    0.1500", whose first nine characters "    0.150" are written); uw = the current at the
// port interpolated between 0.2 (0 m) and 0.1 (40 m): 0.15 ("    0.1500").
const TypedCase kPort{"port one",
                      {{kQt, "0.1"},
                       {kPdep, "20"},
                       {kRdia, "0.15"},
                       {kT, "20"},
                       {depthCell(2), "40"},
                       {currentCell(1), "0.2"},
                       {currentCell(2), "0.1"},
                       {salinityCell(1), "34"},
                       {tempCell(1), "14"},
                       {salinityCell(2), "35"},
                       {tempCell(2), "10"}},
                      {}};
// A title of its own lets the tests tell from the output which cases were written and in what
// order.
const TypedCase kOther{"port two", {{kQt, "0.2"}, {kNp, "3"}}, {}};

// Text after the last CR LF is dropped, so a missing line end does not show in the result; a test
// that cares must also compare lengths.
std::vector<std::string> crlfLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string_view::npos) break;
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(UdfCommand, WritesEachDerivedCaseAsItsLines) {
    ScratchDir dir;
    writeBytes(dir.path() / "cases.var", varFileOf({kPort, kOther}));
    const RunResult r = runCli(dir.path(), {"udf", "cases.var", "--case", "1"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    const auto lines = crlfLines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;  // 5 lines and 2 ambient rows
    EXPECT_EQ(lines[0], "port one");
    // The fields are ten characters wide, so 50 characters cover five of them. The first is the
    // typed kQt, 0.1, the third the derived 0.150 and the fifth the typed kPdep, 20.
    EXPECT_EQ(lines[2].substr(0, 50), "       0.1         1     0.150       0.0       20.");
    EXPECT_EQ(lines[3].substr(0, 30), "     0.150       90.     1000.");
    EXPECT_EQ(lines[4].substr(0, 30), "         2       0.0       20.");
    // The second ambient row as typed in kPort: depth 40, salinity 35, temperature 10, current
    // 0.1.
    EXPECT_EQ(lines[6].substr(0, 40), "       40.       35.       10.       0.1");
    // Adds two bytes for each line's CR LF. A stray byte or an unfinished line at the end, which
    // crlfLines drops, makes the sums differ.
    EXPECT_EQ(r.out.size(), [&] {
        std::size_t n = 0;
        for (const auto& l : lines) n += l.size() + 2;
        return n;
    }()) << "nothing but CR LF lines";
}

TEST(UdfCommand, AppendsTheChosenRangeToAFile) {
    ScratchDir dir;
    // The command lines below name no VAR file, so this one is found by its default name.
    writeBytes(dir.path() / "kqzstuff.var", varFileOf({kPort, kOther, kPort}));
    ASSERT_EQ(runCli(dir.path(), {"udf", "--cases", "2..3", "-o", "udf.in"}).status, kSuccessExit);
    const std::string once = readBytes(dir.path() / "udf.in");
    const auto lines = crlfLines(once);
    // Stops the test here when nothing was written, since lines[0] would then be read out of
    // range.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "port two");
    // The range 2..3 holds kOther and the second kPort; a count of two would mean that case 1 was
    // written too.
    EXPECT_EQ(countOf(once, "port one\r\n"), 1);
    ASSERT_EQ(runCli(dir.path(), {"udf", "--all", "-o", "udf.in"}).status, kSuccessExit);
    const std::string twice = readBytes(dir.path() / "udf.in");
    // The first run's text must still be there unchanged at the front, which shows that the second
    // run appended and did not replace the file.
    EXPECT_EQ(twice.substr(0, once.size()), once);
    // One from the first run and two from --all make three; for "port two" it is one and one.
    EXPECT_EQ(countOf(twice, "port one\r\n"), 3);
    EXPECT_EQ(countOf(twice, "port two\r\n"), 2);
}

TEST(UdfCommand, FailuresWriteNothing) {
    ScratchDir dir;
    writeBytes(dir.path() / "kqzstuff.var", varFileOf({kPort}));
    // The rows fail at different stages: while parsing, on opening the VAR file, on choosing the
    // case, and last on opening the output, after the case has been derived.
    const struct {
        std::initializer_list<std::string_view> args;
        std::string err;
    } cases[] = {
        {{"udf", "--case", "2", "-o", "udf.in"},
         "difmix: kqzstuff.var holds 1 case: there is no case 2\n"},
        {{"udf", "none.var", "-o", "udf.in"},
         "difmix: cannot open none.var: No such file or directory\n"},
        {{"udf", "--case", "1", "--all", "-o", "udf.in"},
         "difmix udf: give only one of --case, --cases and --all; usage: difmix udf [VARFILE] "
         "[--case N | --cases A..B | --all] [-o FILE]\n"},
        {{"udf", "-o"},
         "difmix udf: -o needs a value; usage: difmix udf [VARFILE] [--case N | "
         "--cases A..B | --all] [-o FILE]\n"},
        {{"udf", "-o", "nofolder/udf.in"},
         "difmix: cannot open udf.in: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = runCli(dir.path(), c.args);
        EXPECT_EQ(r.status, kFailureExit) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "") << c.err;
        // The rows share one folder, so a file left by one of them would also fail the rows after
        // it.
        EXPECT_FALSE(fs::exists(dir.path() / "udf.in")) << c.err;
    }
    // A corrupted second case: the first is not written either.
    std::string bytes = varFileOf({kPort, kOther});
    // Starting at kRecordSize leaves the first record whole, so case 1 is read and derived before
    // case 2 fails.
    for (std::size_t i = kRecordSize + 62; i < 2 * kRecordSize - 90; i += 14)
        bytes[i] = 1;  // no entry ends the list of typed cells
    writeBytes(dir.path() / "kqzstuff.var", bytes);
    // No case is chosen, so the run takes both.
    const RunResult corrupted = runCli(dir.path(), {"udf", "-o", "udf.in"});
    EXPECT_EQ(corrupted.status, kFailureExit);
    EXPECT_NE(corrupted.err.find("case 2 of kqzstuff.var is corrupted"), std::string::npos)
        << corrupted.err;
    // No earlier run left this file, so finding it now would mean that case 1 was written before
    // case 2 failed.
    EXPECT_FALSE(fs::exists(dir.path() / "udf.in"));
}

}  // namespace
}  // namespace difmix::cli
