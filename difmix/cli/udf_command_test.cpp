// `difmix udf` on VAR files in a scratch folder: the lines of a derived case, ranges, appending
// to a file, and failures that write nothing.
#include "difmix/cli/udf_command.h"

#include <gtest/gtest.h>

#include <map>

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
        // The file as the user named it, not the last part of its path.
        {{"udf", "-o", "nofolder/udf.in"},
         "difmix: cannot open nofolder/udf.in: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = runCli(dir.path(), c.args);
        EXPECT_EQ(r.status, kFailureExit) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "") << c.err;
        EXPECT_FALSE(fs::exists(dir.path() / "udf.in")) << c.err;
    }
    // A corrupted second case: the first is not written either.
    std::string bytes = varFileOf({kPort, kOther});
    for (std::size_t i = kRecordSize + 62; i < 2 * kRecordSize - 90; i += 14)
        bytes[i] = 1;  // no entry ends the list of typed cells
    writeBytes(dir.path() / "kqzstuff.var", bytes);
    const RunResult corrupted = runCli(dir.path(), {"udf", "-o", "udf.in"});
    EXPECT_EQ(corrupted.status, kFailureExit);
    EXPECT_NE(corrupted.err.find("case 2 of kqzstuff.var is corrupted"), std::string::npos)
        << corrupted.err;
    EXPECT_FALSE(fs::exists(dir.path() / "udf.in"));
}

// Text appended to a case file would lock every case out of the sheet, show and run: the VAR
// file read (by its name, a link or a second name), any other file of case records, the setup
// and the backup are refused as files, and none of them changes. A text file that happens to
// be a whole number of records long is only text.
TEST(UdfCommand, CaseFilesAreNeverAppendedTo) {
    ScratchDir dir;
    const std::string cases = varFileOf({kPort, kOther});
    writeBytes(dir.path() / "cases.var", cases);
    writeBytes(dir.path() / "other.var", varFileOf({kOther}));
    writeBytes(dir.path() / "oldexn.va", cases);
    writeBytes(dir.path() / "setup", "cases.var\r\n");
    fs::create_directory(dir.path() / "sub");
    fs::create_symlink(dir.path() / "cases.var", dir.path() / "link.var");
    fs::create_hard_link(dir.path() / "cases.var", dir.path() / "sub" / "second");
    const struct {
        std::string_view out;
        std::string_view why;
    } refused[] = {
        {"cases.var", "is the VAR file itself"},
        {"./sub/../cases.var", "is the VAR file itself"},
        {"link.var", "is the VAR file itself"},
        {"sub/second", "is the VAR file itself"},
        {"other.var", "is a VAR file"},
        {"setup", "is the setup file"},
        {"oldexn.va", "is the backup of the VAR file"},
    };
    for (const auto& r : refused) {
        const std::map<fs::path, std::string> before = [&] {
            std::map<fs::path, std::string> files;
            for (const auto& e : fs::recursive_directory_iterator(dir.path()))
                if (e.is_regular_file()) files[e.path()] = readBytes(e.path());
            return files;
        }();
        const RunResult result = runCli(dir.path(), {"udf", "cases.var", "--all", "-o", r.out});
        EXPECT_EQ(result.status, kFailureExit) << r.out;
        EXPECT_EQ(result.err,
                  "difmix: cannot write " + std::string(r.out) + ": " + std::string(r.why) + "\n");
        for (const auto& [path, bytes] : before) EXPECT_EQ(readBytes(path), bytes) << path;
    }
    // A missing setup or backup is not created from UDF text either.
    fs::remove(dir.path() / "setup");
    const RunResult newSetup = runCli(dir.path(), {"udf", "cases.var", "-o", "setup"});
    EXPECT_EQ(newSetup.err, "difmix: cannot write setup: is the setup file\n");
    EXPECT_FALSE(fs::exists(dir.path() / "setup"));

    const std::string text(kRecordSize, 'x');
    writeBytes(dir.path() / "notes.txt", text);
    const RunResult notes =
        runCli(dir.path(), {"udf", "cases.var", "--case", "2", "-o", "notes.txt"});
    EXPECT_EQ(notes.status, kSuccessExit) << notes.err;
    EXPECT_EQ(readBytes(dir.path() / "notes.txt").substr(0, text.size() + 10),
              text + "port two\r\n");
}

}  // namespace
}  // namespace difmix::cli
