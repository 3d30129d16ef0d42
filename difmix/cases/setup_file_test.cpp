// Reading the setup file from any bytes, and its two written forms.
#include "difmix/cases/setup_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "testing/temp_dir.h"

namespace difmix {
namespace {

// Runs one table through both readers: parseSetup splits the text in memory and readSetup reads a
// stream character by character, yet both hand their lines to the same parser, so every row must
// give equal results either way.
TEST(SetupFile, ParsesAnyContents) {
    struct Case {
        const char* what;
        std::string contents;
        std::string name;
        int caseIndex;
        int cell;
        CellSet outputs;
    };
    // The expected caseIndex is the number in the file less one, so "3" gives 2 and "  12 " gives
    // 11, while 99999999999 does not fit 32 bits and falls back to 0. Blanks matter in variable
    // names: " d1" is cell 25 but "d1" names nothing. An output name counts only once another line
    // follows it, so in "pdep\ndia\n" the line "dia" confirms pdep and is itself dropped. Contents
    // with a zero byte are given an explicit length, since a plain literal would stop at that
    // byte.
    const Case cases[] = {
        {"full form", "a.var\n3\nN\npdep\nx\nend table\n", "a.var", 2, kN, {kPdep, kX}},
        {"CR LF lines", "a.var\r\n3\r\n d1\r\n d2\r\nend table\r\n", "a.var", 2, 25, {26}},
        {"running form", "a.var\na\n", "a.var", 0, kA, {}},
        {"empty file", "", "kqzstuff.var", 0, kA, {}},
        {"case below 1", "a.var\n-4\nqt\n", "a.var", 0, kQt, {}},
        {"case 0", "a.var\n0\nqt\n", "a.var", 0, kQt, {}},
        {"too large a case", "a.var\n99999999999\nqt\n", "a.var", 0, kQt, {}},
        {"number with junk", "a.var\n2x\nqt\n", "a.var", 0, kQt, {}},
        {"blanks around a number", "a.var\n  12 \nqt\n", "a.var", 11, kQt, {}},
        {"hidden cell is no current cell", "a.var\n1\ndil\n", "a.var", 0, kA, {}},
        {"name is compared exactly", "a.var\n1\nd1\n", "a.var", 0, kA, {}},
        {"last line without end table is not used",
         "a.var\n1\nqt\npdep\ndia\n",
         "a.var",
         0,
         kQt,
         {kPdep}},
        {"nothing after end table", "a.var\n1\nqt\nend table\npdep\nx\n", "a.var", 0, kQt, {}},
        {"title and terminator names",
         "a.var\n1\nqt\non\noff\nend table\n",
         "a.var",
         0,
         kQt,
         {0, 103}},
        {"name cut to 20 characters",
         "abcdefghijklmnopqrstuvwxyz\n",
         "abcdefghijklmnopqrst",
         0,
         kA,
         {}},
        {"blanks around the name", "  a.var \n", "a.var", 0, kA, {}},
        {"empty name", "\n2\nqt\n", "kqzstuff.var", 1, kQt, {}},
        {"control character in name", std::string("a\0b.var\n2\n", 10), "kqzstuff.var", 1, kA, {}},
        {"long lines",
         "a.var\r\n1\r\nqt\r\n" + std::string(300000, 'p') + "\r\npdep\r\n" + "x" +
             std::string(100, ' ') + "\r\nx\r\nend table\r\n",
         "a.var",
         0,
         kQt,
         {kPdep, kX}},
        {"binary garbage",
         std::string("\xff\xfe\x01\n\x80\x81\n\x00\x00\n\xff\n\n", 13),
         "kqzstuff.var",
         0,
         kA,
         {}},
    };
    // Each case is read from the text and from a file of the same bytes.
    const suite::TempDir scratch("difmix_setup");
    const std::filesystem::path& dir = scratch.path();
    for (const Case& c : cases) {
        {
            // The inner block closes the stream, so the bytes are in the file before it is read.
            // Binary mode keeps CR LF as given, and truncation clears the longer text of an
            // earlier row.
            std::ofstream out(dir / "setup", std::ios::binary | std::ios::trunc);
            out << c.contents;
        }
        const std::optional<SetupData> fromFile = readSetup(dir);
        ASSERT_TRUE(fromFile) << c.what;
        for (const SetupData& d : {parseSetup(c.contents), *fromFile}) {
            EXPECT_EQ(d.varFileName, c.name) << c.what;
            EXPECT_EQ(d.caseIndex, c.caseIndex) << c.what;
            EXPECT_EQ(d.currentCell, c.cell) << c.what;
            EXPECT_EQ(d.outputVariables, c.outputs) << c.what;
        }
    }
    std::filesystem::remove(dir / "setup");
    EXPECT_EQ(readSetup(dir), std::nullopt);
    // A pipe is turned away by the regular-file check before any open; opening it for reading
    // would block until some writer came.
    ASSERT_EQ(::mkfifo((dir / "setup").c_str(), 0600), 0);
    EXPECT_EQ(readSetup(dir), std::nullopt);  // and does not wait for a writer
    std::filesystem::remove(dir / "setup");
}

TEST(SetupFile, WrittenFormsReadBack) {
    EXPECT_EQ(runningSetupText("kqzstuff.var"), "kqzstuff.var\na\n");
    SetupData d;
    d.varFileName = "b.var";
    // Written one higher, as 42, and lowered again on reading.
    d.caseIndex = 41;
    d.currentCell = concCell(10);
    // Given out of order on purpose: the text must list them ascending, as pdep, " d3", dil. The
    // blank in " d3" belongs to the name and has to survive the round trip.
    d.outputVariables = CellSet{kDil, kPdep, depthCell(3)};
    const std::string text = fullSetupText(d);
    EXPECT_EQ(text, "b.var\n42\ncax\npdep\n d3\ndil\nend table\n");
    const SetupData back = parseSetup(text);
    EXPECT_EQ(back.varFileName, d.varFileName);
    EXPECT_EQ(back.caseIndex, d.caseIndex);
    EXPECT_EQ(back.currentCell, d.currentCell);
    EXPECT_EQ(back.outputVariables, d.outputVariables);
}

// Whatever waits at the temporary name, a link or a second name of another file, is replaced
// and never written through.
TEST(SetupFile, WritingNeverFollowsWhatIsAtTheTemporaryName) {
    const suite::TempDir scratch("difmix_setup");
    const std::filesystem::path dir = scratch.path();
    const std::filesystem::path victim = dir / "victim";
    const std::filesystem::path temp = dir / "setup.new";
    // Neither round has a link at "setup" itself: the first finds no setup and the second the
    // plain file left by the first, so both go through the fixed temporary name.
    for (const bool symbolic : {true, false}) {
        std::ofstream(victim) << "keep me\n";
        if (symbolic)
            std::filesystem::create_symlink(victim, temp);
        else
            std::filesystem::create_hard_link(victim, temp);
        ASSERT_EQ(writeSetup(dir, "a.var\na\n"), std::nullopt) << symbolic;
        std::ifstream in(victim);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "keep me") << symbolic;
        EXPECT_EQ(readSetupVarFileName(dir), "a.var") << symbolic;
        // symlink_status looks at the name itself; following it would make a leftover link to
        // nothing look absent.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp))) << symbolic;
        std::filesystem::remove(victim);
    }
}

// A setup file that is the user's link (here through a second link to a file in another
// folder) stays a link: both written forms go into the file it leads to, which keeps its mode.
// Renaming over the link would turn it into a copy and leave the linked file behind.
TEST(SetupFile, WritingThroughTheUsersLinkKeepsTheLink) {
    suite::TempDir dir("difmix-setup-link");
    std::filesystem::create_directory(dir / "conf");
    const std::filesystem::path real = dir / "conf" / "difmix-setup";
    std::ofstream(real) << "old.var\n3\nq\nend table\n";
    // Sets mode 0600 explicitly, so the check below does not depend on the umask.
    std::filesystem::permissions(
        real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Relative link targets are resolved from the folder that holds the link, so setup leads to
    // chain and chain to conf/difmix-setup.
    std::filesystem::create_symlink("conf/difmix-setup", dir / "chain");
    std::filesystem::create_symlink("chain", dir / "setup");
    for (const std::string& text :
         {runningSetupText("new.var"), std::string("b.var\n2\nq\nend table\n")}) {
        ASSERT_EQ(writeSetup(dir.path(), text), std::nullopt) << text;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "setup")) << text;
        // read_symlink returns the stored target unresolved, which shows that the link was not
        // rewritten to point straight at the final file.
        EXPECT_EQ(std::filesystem::read_symlink(dir / "setup"), "chain") << text;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "chain")) << text;
        // Opened anew in each round, because the rename puts a different file under this name.
        std::ifstream in(real);
        const std::string got{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(got, text);
        EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // Nothing is left beside the link or beside the file it leads to.
    for (const auto& folder : {dir.path(), dir / "conf"})
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string n = e.path().filename().string();
            // A leftover temporary file would be called difmix-setup plus a dot and six characters
            // in conf, or setup.new beside the link; neither is on this list.
            EXPECT_TRUE(n == "setup" || n == "chain" || n == "conf" || n == "difmix-setup") << n;
        }
}

}  // namespace
}  // namespace difmix
