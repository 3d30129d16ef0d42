// The commands that make and change cases, at their edges: every error they report (one line,
// status 2, nothing written and an existing VAR file unchanged), the reduction of a long cast
// to the ten rows of the ambient table, and the readers of the table files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "difmix/cases/var_file.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/cli/csv_table.h"
#include "difmix/cli/json_table.h"
#include "difmix/cli/sweep_command.h"

namespace difmix::cli {
namespace {

namespace fs = std::filesystem;
using testing::runCli;
using testing::writeBytes;

// Runs the import, set, sweep and export commands in a scratch folder and calls the title cutter
// and the table readers directly. The fixture first imports two cases, so each of its tests starts
// from a known kqzstuff.var whose bytes are kept for comparison. The error test runs a table of
// command lines one after another in that one folder, comparing files and folder listing before
// and after each. The other fixture tests check results by exporting the cases again or by reading
// the file's bytes.
std::vector<std::string> folderListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // A directory iterator gives names in no fixed order; sorted, two listings can be compared
    // with ==.
    std::sort(names.begin(), names.end());
    return names;
}

// Its set-up is itself a successful import, so when import breaks, every test of this fixture
// fails there.
class CaseCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The values matter to the tests below: both cases have qt and np, which is what makes
        // setting or sweeping q a conflict, and the export test expects these numbers back.
        writeBytes(dir.path() / "two.csv",
                   "title,qt,np,spc,pdep,rdia,t\nFirst,0.5,4,10,20,0.15,20\n"
                   "Second,0.4,2,10,25,0.1,18\n");
        // No -o is given and the folder has no setup, so the cases go to the default file name.
        const auto r = runCli(dir.path(), {"import", "two.csv"});
        ASSERT_EQ(r.status, 0) << r.err;
        original = testing::readBytes(dir.path() / "kqzstuff.var");
        // Two whole records and nothing else: the file size is a multiple of the record size.
        ASSERT_EQ(original.size(), 2 * kRecordSize);
    }
    testing::ScratchDir dir;
    std::string original;
};

// The rows share one folder, so each must leave it as it found it. A row passes when its message
// fragment appears on the error stream and nothing else has changed.
TEST_F(CaseCommands, EveryErrorIsOneLineAndChangesNothing) {
    struct Case {
        const char* name;
        // A null pointer means that no input file is written; such rows work on the fixture's own
        // files.
        const char* file;  // written as t.csv, t.json or cast.csv, by the command's argument
        const char* content;
        // These are views and own nothing; the literals they refer to last for the whole program.
        std::vector<std::string_view> args;
        // A fragment to be found in the output, not the full line.
        const char* message;
    };
    // One character more than a title's limit of 60. This string and those below stand before the
    // table because its rows keep pointers from c_str into some of them.
    const std::string longTitle(61, 'x');
    const std::string titleRow = "title\n" + longTitle + "\n";
    // A header of one runaway name: the message shows the first 60 characters of it.
    const std::string runaway(100000, 'a');
    const std::string runawayHeader = runaway + "\n1\n";
    const std::string runawayShown = std::string(60, 'a') + "...";
    // The name occurs twice in the message and is cut both times, about 150 characters in all,
    // which stays well under the 400 allowed below.
    const std::string runawayMessage =
        "column " + runawayShown + ": unknown name \"" + runawayShown + "\"";
    std::string tooManyRows = "qt\n";
    // The loop includes kMaxCases itself, which makes 32769 rows, one more than fits.
    for (int k = 0; k <= kMaxCases; ++k) tooManyRows += "1\n";
    // Most import rows pass --append, because without it the existing kqzstuff.var would be
    // refused and hide the error meant. Two sweep rows look alike but differ: 200 x 200 = 40000 is
    // too many only as a product, while 40000 is too many as a single count. In the sweep title
    // row the five settings take 64 characters and the four spaces between them make 68, over the
    // limit of 60 even with no original title.
    const Case cases[] = {
        {"unknown column",
         "t.csv",
         "qt,frob\n1,2\n",
         {"import", "t.csv", "--append"},
         "t.csv: line 1, column frob: unknown name \"frob\""},
        {"unit the cell has not",
         "t.csv",
         "pdep[yd]\n1\n",
         {"import", "t.csv", "--append"},
         "line 1, column pdep[yd]: pdep has no unit \"yd\" (its units: m, ft, in)"},
        {"duplicated column",
         "t.csv",
         "pdep,qt,pdep[ft]\n1,2,3\n",
         {"import", "t.csv", "--append"},
         "column pdep[ft]: the same as column pdep"},
        {"not a number",
         "t.csv",
         "qt,np\n0.5,4\n0.5,four\n",
         {"import", "t.csv", "--append"},
         "line 3, column np: \"four\" is not a number"},
        {"beyond a Real",
         "t.csv",
         "qt\n1e40\n",
         {"import", "t.csv", "--append"},
         "line 2, column qt: \"1e40\" is beyond the range of a cell's value"},
        {"longer than the field",
         "t.csv",
         "qt\n0.1234567890\n",
         {"import", "t.csv", "--append"},
         "\"0.1234567890\" is longer than the 10 characters of a cell's text"},
        {"fields missing",
         "t.csv",
         "qt,np\n0.5\n",
         {"import", "t.csv", "--append"},
         "line 2: 1 field where the header has 2"},
        {"not text",
         "t.csv",
         "qt\n0.5\0\n",
         {"import", "t.csv", "--append"},
         "line 2: a NUL byte: not a text file"},
        {"not UTF-8",
         "t.csv",
         "title\nCaf\xE9\n",
         {"import", "t.csv", "--append"},
         "line 2: bytes that are not UTF-8"},
        {"runaway column name",
         "t.csv",
         runawayHeader.c_str(),
         {"import", "t.csv", "--append"},
         runawayMessage.c_str()},
        {"more rows than a file holds",
         "t.csv",
         tooManyRows.c_str(),
         {"import", "t.csv", "-o", "new.var"},
         "t.csv: the table has 32769 cases, more than the 32768 a VAR file can hold"},
        {"title too long",
         "t.csv",
         titleRow.c_str(),
         {"import", "t.csv", "--append"},
         "the title has 61 characters, more than 60"},
        {"title not in code page 437",
         "t.csv",
         "title\nOutfall \xE2\x82\xAC\n",
         {"import", "t.csv", "--append"},
         "code page 437 cannot show"},
        {"configuration letter",
         "t.csv",
         "configuration\nATXO0\n",
         {"import", "t.csv", "--append"},
         "the configuration \"ATXO0\": character 3 must be V or N"},
        {"halt variable",
         "t.csv",
         "haltvar\nqt\n",
         {"import", "t.csv", "--append"},
         "the halt variable \"qt\" is not one of pdep, dia, s, t, u, v, dena, dil, CLco, time, "
         "drho, x"},
        {"conflict",
         "t.csv",
         "qt,np,q\n0.5,4,0.2\n",
         {"import", "t.csv", "--append"},
         "t.csv: line 2, column q: q conflicts with qt and np: it is derived from those cells"},
        {"unclosed quote",
         "t.csv",
         "title,qt\n\"Open,1\n",
         {"import", "t.csv", "--append"},
         "line 2: a quoted field has no closing quote"},
        {"JSON unknown key",
         "t.json",
         "[{\"qt\": 1}, {\"frob\": 2}]",
         {"import", "t.json", "--append"},
         "t.json: case 2, key \"frob\": unknown name"},
        {"JSON bad value",
         "t.json",
         "[{\"qt\": true}]",
         {"import", "t.json", "--append"},
         "case 1, key \"qt\": a true or false is no value for qt"},
        {"JSON syntax",
         "t.json",
         "[{\"qt\": 1,\n}]",
         {"import", "t.json", "--append"},
         "t.json: line 2: a string was expected"},
        {"JSON duplicated key",
         "t.json",
         "[{\"qt\": 1, \"qt\": 2}]",
         {"import", "t.json", "--append"},
         "case 1, key \"qt\": the same cell or key twice"},
        {"existing file",
         "t.csv",
         "qt\n1\n",
         {"import", "t.csv"},
         "kqzstuff.var exists already: give --append"},
        {"unknown form",
         "t.txt",
         "qt\n1\n",
         {"import", "t.txt", "--append"},
         "cannot tell the form of t.txt"},
        {"cast depth repeated",
         "cast.csv",
         "depth,temp\n0,20\n5,18\n5,17\n",
         {"import", "two.csv", "--append", "--profile", "cast.csv"},
         "cast.csv: line 4: depth 5 repeats the depth above it: depths must increase"},
        {"cast depth decreasing",
         "cast.csv",
         "depth,temp\n0,20\n5,18\n3,17\n",
         {"import", "two.csv", "--append", "--profile", "cast.csv"},
         "cast.csv: line 4: depth 3 is above the depth before it"},
        {"cast column",
         "cast.csv",
         "depth,oxygen\n0,20\n",
         {"import", "two.csv", "--append", "--profile", "cast.csv"},
         "line 1, column oxygen: unknown column"},
        {"set conflict",
         nullptr,
         "",
         {"set", "kqzstuff.var", "--all", "q=0.2"},
         "kqzstuff.var: case 1: \"q=0.2\": q conflicts with qt and np"},
        {"set unit",
         nullptr,
         "",
         {"set", "kqzstuff.var", "--case", "2", "pdep=60[yd]"},
         "pdep has no unit \"yd\""},
        {"set missing case",
         nullptr,
         "",
         {"set", "kqzstuff.var", "--case", "3", "np=2"},
         "kqzstuff.var holds 2 cases: there is no case 3"},
        {"set without cases",
         nullptr,
         "",
         {"set", "kqzstuff.var", "np=2"},
         "difmix set: give --case N, --cases A..B or --all"},
        {"set not NAME=VALUE",
         nullptr,
         "",
         {"set", "kqzstuff.var", "--all", "np"},
         "\"np\" is not NAME=VALUE"},
        {"sweep count",
         nullptr,
         "",
         {"sweep", "kqzstuff.var", "--case", "1", "--vary", "np=1:4:1"},
         "COUNT must be a whole number of at least 2"},
        {"sweep from = to",
         nullptr,
         "",
         {"sweep", "kqzstuff.var", "--case", "1", "--vary", "np=2:2:3"},
         "FROM and TO are the same"},
        {"sweep empty list",
         nullptr,
         "",
         {"sweep", "kqzstuff.var", "--case", "1", "--vary", "np="},
         "an empty list of values"},
        {"sweep too many",
         nullptr,
         "",
         {"sweep", "kqzstuff.var", "--case", "1", "--vary", "np=1:200:200", "--vary",
          "pdep=1:200:200"},
         "more than the 32768 cases a VAR file can hold"},
        {"sweep count beyond a file",
         nullptr,
         "",
         {"sweep", "kqzstuff.var", "--case", "1", "--vary", "np=1:40000:40000"},
         "COUNT 40000 is more than the 32768 cases a VAR file can hold"},
        {"sweep title",
         nullptr,
         "",
         {"sweep", "kqzstuff.var", "--case", "1", "--vary", "qt=0.1234567", "--vary",
          "rdia=0.1500001", "--vary", "pdep=20.000001", "--vary", "spc=10.000001", "--vary",
          "t=20.000001"},
         "is longer than the 60 characters of a title"},
        {"sweep conflict",
         nullptr,
         "",
         {"sweep", "kqzstuff.var", "--case", "1", "--vary", "q=1,2"},
         "case 1 with q=1: q conflicts with qt and np"},
        {"export over a file", nullptr, "", {"export", "-o", "two.csv"}, "two.csv exists already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Construction from a C string stops at the first NUL, so the content of one row is cut
        // short here and is set again on the next line.
        std::string content(c.content);
        // The length is given so that the NUL survives: two letters, a line end, three characters
        // of number, the NUL and a line end make 8 bytes.
        if (std::string_view(c.name) == "not text") content = std::string("qt\n0.5\0\n", 8);
        if (c.file) writeBytes(dir.path() / c.file, content);
        // Taken after the input file is written, so that any difference later comes from the
        // command.
        const std::vector<std::string> before = folderListing(dir.path());
        const std::string twoCsv = testing::readBytes(dir.path() / "two.csv");

        std::ostringstream out, err;
        CommandIo io{dir.path(), out, err};
        const int status = runCommandLine(c.args, io);
        // The checks from here on are EXPECT, not ASSERT, so that a failing row still reaches the
        // removal of its file and the rows after it still run.
        EXPECT_EQ(status, kFailureExit);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_TRUE(err.str().starts_with("difmix")) << err.str();
        // Exactly one line end, so neither a second message nor an unfinished line passes.
        EXPECT_EQ(testing::countOf(err.str(), "\n"), 1) << err.str();
        EXPECT_LT(err.str().size(), 400u) << err.str().substr(0, 400);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(testing::readBytes(dir.path() / "kqzstuff.var"), original);
        EXPECT_EQ(testing::readBytes(dir.path() / "two.csv"), twoCsv);
        // The listing compares names only and shows that no new or temporary file stays behind;
        // the two reads above cover the contents.
        EXPECT_EQ(folderListing(dir.path()), before);
        // Removed so that the next row starts with the fixture's two files alone.
        if (c.file) fs::remove(dir.path() / c.file);
    }
}

// --append is needed to get as far as reading the file; without it the command would stop because
// odd.var exists.
TEST_F(CaseCommands, AVarFileThatIsNotOneIsLeftAlone) {
    writeBytes(dir.path() / "odd.var", "not a VAR file");
    const auto r = runCli(dir.path(), {"import", "two.csv", "-o", "odd.var", "--append"});
    EXPECT_EQ(r.status, kFailureExit);
    EXPECT_NE(r.err.find("odd.var: probably not a VAR file"), std::string::npos) << r.err;
    EXPECT_EQ(testing::readBytes(dir.path() / "odd.var"), "not a VAR file");
}

// A cast of 37 depths (0, 1, ..., 35 and 37 m) with temperature 20 - 0.01 z^2 and salinity
// 30 + 0.1 z at the cast's depths: ten rows at 37 k / 9 m, each value interpolated between the
// cast's depths either side, to the cell's four digits. By hand:
//   z = 4.111 (37/9): t between 19.84 (4 m) and 19.75 (5 m): 19.84 - 0.09 x 0.111 = 19.830;
//                     s 30.4 + 0.1 x 0.111 = 30.411
//   z = 20.56 (185/9): t between 16.00 (20 m) and 15.59 (21 m): 16 - 0.41 x 0.56 = 15.770;
//                     s 32 + 0.1 x 0.56 = 32.056
TEST_F(CaseCommands, ALongCastIsReducedToTenRowsAtEvenlySpacedDepths) {
    std::string cast = "depth,temp,sal\n";
    // std::to_string writes six decimals, so 19.84 at 4 m goes into the cast as 19.840000.
    const auto row = [&](int z) {
        cast += std::to_string(z) + "," + std::to_string(20.0 - 0.01 * z * z) + "," +
                std::to_string(30.0 + 0.1 * z) + "\n";
    };
    // 36 rows, 0 to 35 m, and the one at 37 m make 37 depths. Leaving out 36 m tells spacing by
    // depth from spacing by row: every fourth row would give 4, 8, 12 m, whereas 37 / 9 gives
    // 4.111, 8.222, 12.33 m.
    for (int z = 0; z <= 35; ++z) row(z);
    row(37);
    writeBytes(dir.path() / "cast.csv", cast);
    const auto r =
        runCli(dir.path(), {"import", "two.csv", "-o", "cast.var", "--profile", "cast.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The status is 0 and yet the error stream has text: the reduction is a note, not an error.
    EXPECT_NE(r.err.find("cast.csv has 37 depths, more than the 10 rows of the ambient table: "
                         "reduced to 10 rows at the depths 0, 4.111, 8.222, 12.33, 16.44, 20.56, "
                         "24.67, 28.78, 32.89, 37"),
              std::string::npos)
        << r.err;

    // The second case is exported to show that the cast reaches every case, not just the first.
    const auto e = runCli(dir.path(), {"export", "cast.var", "--case", "2", "--format", "json"});
    ASSERT_EQ(e.status, 0) << e.err;
    // Interpolated values are rounded to four digits, 30.411 to 30.41 and 32.056 to 32.06. The
    // last row falls on a depth of the cast and keeps the text written there: 20 - 0.01 x 37 x 37
    // = 6.31, as 6.310000.
    for (const char* cell : {"\"d2\": \"4.111\"", "\"sa2\": \"30.41\"", "\"ta2\": \"19.83\"",
                             "\"d6\": \"20.56\"", "\"sa6\": \"32.06\"", "\"ta6\": \"15.77\"",
                             "\"d1\": \"0\"", "\"dnx\": \"37\"", "\"tax\": \"6.310000\""})
        EXPECT_NE(e.out.find(cell), std::string::npos) << cell << "\n" << e.out;
}

// Changes one case in five ways at once and reads both back, so that the first case shows that the
// others are left alone.
TEST_F(CaseCommands, SetChangesTheChosenCasesAsTheSheetWould) {
    const auto r =
        runCli(dir.path(), {"set", "kqzstuff.var", "--case", "2", "pdep=60[ft]", "title=Deeper",
                            "configuration=nrvp2", "haltvar=dil", "spc="});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto e = runCli(dir.path(), {"export", "--format", "csv"});
    ASSERT_EQ(e.status, 0) << e.err;
    // 60 ft = 18.288 m, as the sheet formats it with four digits.
    const std::vector<std::string> rows = [&] {
        // Splits the export into lines; this works because no title here contains a line end.
        std::vector<std::string> v;
        std::istringstream in(e.out);
        for (std::string line; std::getline(in, line);) v.push_back(line);
        return v;
    }();
    // A header and one line for each of the two cases.
    ASSERT_EQ(rows.size(), 3u);
    // The first case keeps its imported values, with ATNO0 and x as the configuration and halt
    // variable it got without being given them.
    EXPECT_EQ(rows[1].substr(0, 22), "First,ATNO0,x,0.5,4,10");
    // The two commas after np = 2 are the emptied spc; 18.288 m appears as 18.29.
    EXPECT_EQ(rows[2].substr(0, 34), "Deeper,NRVP2,dil,0.4,2,,18.29,0.1,");
}

// The varied part is what tells swept cases apart, so the original title gives way to it and the
// varied part itself is not cut.
TEST(SweptTitle, TheOriginalIsCutSoThatTheWholeFits) {
    const std::string varied = "np=2 pdep=20";  // 12 characters
    EXPECT_EQ(sweptTitle("Outfall A", varied), "Outfall A np=2 pdep=20");
    // With no original there is no leading space either.
    EXPECT_EQ(sweptTitle("", varied), varied);
    const std::string long60(60, 'a');
    // 60 less 12 for the varied part and 1 for the space leaves 47 characters of the original.
    EXPECT_EQ(sweptTitle(long60, varied), std::string(47, 'a') + " " + varied);
    // At exactly 60 there is no room for the original or the space, so the varied part stands
    // alone; at 61 there is no title at all.
    EXPECT_EQ(sweptTitle("abc", std::string(60, 'v')), std::string(60, 'v'));
    EXPECT_EQ(sweptTitle("abc", std::string(61, 'v')), std::nullopt);
}

// One input holds many edge cases: a byte order mark, spaces around names and around a quoted
// field, both kinds of line end, doubled quotes, a line end inside quotes and a blank line.
TEST(TableReaders, CsvQuotingAndLineEnds) {
    const auto t =
        readCsv("\xEF\xBB\xBFtitle , qt\r\n\"A, \"\"quoted\"\"\nline\",0.5\r\n\n  \"B\" ,1\n");
    // Index 0 of the result is the table and index 1 the error message, which is printed if the
    // check fails.
    ASSERT_EQ(t.index(), 0u) << std::get<1>(t);
    const CsvTable& table = std::get<CsvTable>(t);
    EXPECT_EQ(table.header, (std::vector<std::string>{"title", "qt"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].fields[0], "A, \"quoted\"\nline");
    EXPECT_EQ(table.rows[0].line, 2);
    EXPECT_EQ(table.rows[1].fields, (std::vector<std::string>{"B", "1"}));
    EXPECT_EQ(table.rows[1].line, 5);
    // Unquoted spaces at the edges are dropped on reading, so a field that starts with one has to
    // be written in quotes to come back the same.
    EXPECT_EQ(csvField(" lead"), "\" lead\"");
    EXPECT_EQ(csvField("a\"b"), "\"a\"\"b\"");
}

// The backslashes are doubled, so the reader itself gets the escapes to decode. The pair d83d,
// de00 stands for one character: 0x10000 + (0x3D << 10) + 0x200 = U+1F600, four bytes in UTF-8.
TEST(TableReaders, JsonKeepsNumberTextAndDecodesEscapes) {
    const auto v = readJson("[{\"qt\": 0.50, \"title\": \"Fj\\u00e4rden \\ud83d\\ude00\"}]");
    ASSERT_EQ(v.index(), 0u) << std::get<1>(v);
    const JsonValue& o = std::get<JsonValue>(v).items.at(0);
    // The number stays as written, 0.50 and not 0.5, since a cell holds the text that was typed.
    EXPECT_EQ(o.members.at(0).second.text, "0.50");
    EXPECT_EQ(o.members.at(1).second.text, "Fj\xC3\xA4rden \xF0\x9F\x98\x80");
    EXPECT_EQ(readJson(std::string(100, '[')).index(), 1u);  // too deep, not a crash
    // Anything but space after the first value is an error.
    EXPECT_EQ(readJson("[1] x").index(), 1u);
    // The first half of a surrogate pair alone is no character and has no UTF-8 form.
    EXPECT_EQ(readJson("\"\\ud800\"").index(), 1u);
}

}  // namespace
}  // namespace difmix::cli
