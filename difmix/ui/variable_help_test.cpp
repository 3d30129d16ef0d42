// The variable help (^L) on the headless backend: header, explanation, the equations block
// from "eqns" with its end and its pages, the final wait.
#include "difmix/ui/variable_help.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>

#include "difmix/engine/equations_document.h"
#include "difmix/sheetview/sheet_cells.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class HelpTest : public LoopTest {
  protected:
    // ^L on `cell`, then `keys` for the waits; returns the screen at the first wait.
    TextScreen helpOn(CellNo cell, std::string_view keys = "x") {
        session->currentCell = cell;
        backend.pushChar(12);  // ^L ends the edit of the cell and asks for help
        backend.pushText(keys);
        const std::size_t before = backend.screensAtKeys().size();
        run();
        EXPECT_GT(backend.screensAtKeys().size(), before + 1);
        return backend.screensAtKeys().at(before + 1);  // [before] is the ^L key itself
    }

    int countRows(const std::vector<TextScreen>& screens, std::string_view text) const {
        int n = 0;
        for (const TextScreen& s : screens)
            for (int r = 1; r <= kScreenRows; ++r)
                if (s.rowText(r).find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(HelpTest, TheTitleHasItsOneLineHelp) {
    start();
    const TextScreen s = helpOn(kOn);
    EXPECT_THAT(s.rowText(24), HasSubstr("A descriptive title. <key>"));
    EXPECT_THAT(s.rowText(1), HasSubstr("QTM-K PROGRAM DIFMIX"));  // the sheet stays
}

TEST_F(HelpTest, HeaderTextAndEquationsBlockOfACell) {
    struct Case {
        const char* name;
        CellNo cell;
        VarNo halt;
        const char* header;     // row 1
        const char* firstText;  // row 3, after five blanks; "" for none
        const char* blockLine;  // the first line listed from "eqns"
        const char* keys;       // one per wait: the pages of the block and the last wait
    };
    const Case cases[] = {
        {"qt", kQt, kX, "  Help for variable:  qt =  tot flow  m3/s",
         "Total diffuser flow, i.e. the cumulative flow from all ports.", "qt  = tot flow (m3/s)",
         "x"},
        // A depth below row 1 has no label; its block is the shared one of d1..d9.
        {"d3", depthCell(3), kX, "  Help for variable:   d3 =   m",
         "Ambient depths at which salinity and temperature (or density),", "d1..d9 = depth", "xx"},
        {"halt x", kHalt, kX, "  Help for variable:  halt =   hor dis  m",
         "Horizontal travel distance of the plume element. (TD)", "halt= the halt condition", "x"},
        {"halt pdep", kHalt, kPdep, "  Help for variable:  halt =  port dep  m", "",
         "halt= the halt condition", "x"},
    };
    start();
    writeFileBytes(file("eqns"), equationsDocument());
    for (const Case& c : cases) {
        ASSERT_TRUE(cells().setHaltVariable(c.halt));
        const TextScreen s = helpOn(c.cell, c.keys);
        EXPECT_THAT(s.rowText(1), StartsWith(c.header)) << c.name;
        if (*c.firstText != 0) {
            EXPECT_EQ(s.rowText(3).substr(0, 5), "     ") << c.name;
            EXPECT_THAT(s.rowText(3).substr(5), StartsWith(c.firstText)) << c.name;
            EXPECT_EQ(s.attrAt(6, 3), makeAttr(colour::kYellow, colour::kBlue)) << c.name;
        } else {
            EXPECT_EQ(s.rowText(3), std::string(80, ' ')) << c.name;
        }
        // The short name sits in the cell's block colours.
        const LabelColours lc = labelColours(c.cell);
        EXPECT_EQ(s.attrAt(23, 1), makeAttr(lc.fg, lc.bg)) << c.name;
        int at = 0;
        for (int r = 1; r <= kScreenRows; ++r)
            if (s.rowText(r).starts_with(" Equations and variable definitions:")) at = r;
        ASSERT_GT(at, 0) << c.name;
        EXPECT_THAT(s.rowText(at + 1), StartsWith(c.blockLine)) << c.name;
        EXPECT_THAT(s.rowText(24), HasSubstr("<key>")) << c.name;
        EXPECT_EQ(backend.keysLeft(), 0u) << c.name;
    }
    // After the help the sheet is back.
    EXPECT_THAT(session->screen.rowText(1), HasSubstr("QTM-K PROGRAM DIFMIX"));
}

TEST_F(HelpTest, WithoutEqnsTheHelpSaysWhereToBringIt) {
    start();
    const TextScreen s = helpOn(kQ);
    EXPECT_EQ(s.rowText(3), "     Average port flow" + std::string(58, ' '));
    EXPECT_THAT(s.rowText(5), StartsWith(std::string(kNoEqnsMessage)));
}

TEST_F(HelpTest, AnEqnsThatIsNoFileCountsAsMissing) {
    start();
    std::filesystem::create_directory(file("eqns"));
    EXPECT_THAT(helpOn(kQ).rowText(5), StartsWith(std::string(kNoEqnsMessage)));
    std::filesystem::remove(file("eqns"));
    // A FIFO would block the open until someone writes to it.
    ASSERT_EQ(::mkfifo(file("eqns").c_str(), 0600), 0);
    EXPECT_THAT(helpOn(kQ).rowText(5), StartsWith(std::string(kNoEqnsMessage)));
}

TEST_F(HelpTest, TheInstalledDocumentServesWhenTheFolderHasNone) {
    start();
    const std::filesystem::path installed = file("share") / "eqns";
    std::filesystem::create_directory(file("share"));
    writeFileBytes(installed, "qt  = from the installed copy\n  end;\n");
    session->installedEqns = installed;
    EXPECT_THAT(helpOn(kQt).rowText(6), StartsWith("qt  = from the installed copy"));
    // A document in the working folder is the user's own and comes first.
    writeFileBytes(file("eqns"), "qt  = from the working folder\n  end;\n");
    EXPECT_THAT(helpOn(kQt).rowText(6), StartsWith("qt  = from the working folder"));
    // An installed path that is not there is no document either.
    std::filesystem::remove(file("eqns"));
    session->installedEqns = file("share") / "missing";
    EXPECT_THAT(helpOn(kQt).rowText(5), StartsWith(std::string(kNoEqnsMessage)));
}

TEST(InstalledEqns, IsFoundFromTheProgramsFolder) {
    struct Case {
        const char* executable;
        const char* fromBin;
        const char* expected;
    };
    const Case cases[] = {
        {"/usr/local/bin/difmix", "../share/difmix/eqns", "/usr/local/share/difmix/eqns"},
        {"/opt/suite/bin/difmix", "../lib/../share/difmix/eqns", "/opt/suite/share/difmix/eqns"},
        {"", "../share/difmix/eqns", ""},  // the program's own path unknown
        {"/usr/bin/difmix", "", ""},       // a build without an installed document
    };
    for (const Case& c : cases)
        EXPECT_EQ(installedEqnsPath(c.executable, c.fromBin).string(), c.expected) << c.executable;
}

TEST_F(HelpTest, TheBlockEndsAtItsMarkerAndPagesEveryTwentyRows) {
    // qt has one help row: the counter starts at 3, so 17 block lines fill the first page.
    std::string eqns = "preface\nqt  = block start\n";
    for (int i = 2; i <= 30; ++i) eqns += "line " + std::to_string(i) + "\r\n";
    eqns += "  end;\nafter the end\n";
    start();
    writeFileBytes(file("eqns"), eqns);
    helpOn(kQt, "xx");
    const auto& screens = backend.screensAtKeys();
    ASSERT_GE(screens.size(), 2u);
    const TextScreen& pause = screens[screens.size() - 2];
    EXPECT_THAT(pause.rowText(24), HasSubstr("<key> for more"));
    EXPECT_THAT(pause.rowText(6), StartsWith("qt  = block start"));
    EXPECT_THAT(pause.rowText(22), StartsWith("line 17 "));
    const TextScreen& last = screens.back();
    EXPECT_THAT(last.rowText(1), StartsWith("line 18 "));
    EXPECT_THAT(last.rowText(13), StartsWith("line 30 "));
    EXPECT_EQ(countRows(screens, "<key> for more"), 1);
    EXPECT_EQ(countRows(screens, "after the end"), 0);
    EXPECT_EQ(countRows(screens, "preface"), 0);
}

TEST_F(HelpTest, OtherEndMarkersAndAKeyOnTheLastLine) {
    struct Case {
        std::string eqns;
        bool listed;  // the header " Equations and variable definitions:" appears
        const char* shown;
        const char* hidden;
    };
    const Case cases[] = {
        {"np  = ports\nshown\ncost $5\nhidden\n", true, "shown", "cost"},
        {"np  = ports\nshown\nprocedure constants;\nhidden\n", true, "shown", "procedure"},
        {"nothing here\nnp  = ports\n", false, "", "np  = ports"},
        // A line longer than the screen is cut to its 80 columns and takes one row.
        {"np  = ports\n" + std::string(79, 'w') + "zTAIL\nnext row\n  end;\n", true, "next row",
         "TAIL"},
        {std::string(300, '\xff').append("\n\0np  = ports\n", 14), false, "", ""},
    };
    start();
    for (const Case& c : cases) {
        writeFileBytes(file("eqns"), c.eqns);
        const TextScreen s = helpOn(kNp);
        EXPECT_EQ(countRows({s}, " Equations and variable definitions:"), c.listed ? 1 : 0)
            << c.eqns;
        if (*c.shown != 0) {
            EXPECT_EQ(countRows({s}, c.shown), 1) << c.eqns;
        }
        if (*c.hidden != 0) {
            EXPECT_EQ(countRows({s}, c.hidden), 0) << c.eqns;
        }
        EXPECT_EQ(countRows({s}, std::string(kNoEqnsMessage)), 0) << c.eqns;
    }
}

TEST_F(HelpTest, ALineOfTheFullWidthTakesOneRow) {
    start();
    writeFileBytes(file("eqns"),
                   "np  = ports\n" + std::string(79, 'w') + "zTAIL\nnext row\n  end;\n");
    const TextScreen s = helpOn(kNp);
    int wide = 0;
    for (int r = 1; r <= kScreenRows; ++r)
        if (s.rowText(r) == std::string(79, 'w') + "z") wide = r;
    ASSERT_GT(wide, 0);
    EXPECT_THAT(s.rowText(wide + 1), StartsWith("next row"));
}

TEST_F(HelpTest, TildeDumpsAndPercentCopiesTheScreenWithTheAmbientMode) {
    start();
    helpOn(kQ, "~");
    const std::string dumped = bytes("dumpall");
    EXPECT_THAT(dumped, HasSubstr("Help for variable:"));
    helpOn(kQ, "%k");
    // The message about where the copy went waits for its key.
    EXPECT_EQ(backend.keysLeft(), 0u);
    EXPECT_THAT(backend.screensAtKeys().back().rowText(24),
                HasSubstr("Output goes to the screen: this screen was appended to dumpall <key>"));
    const std::string both = bytes("dumpall");
    ASSERT_GT(both.size(), dumped.size());
    const std::string copy = both.substr(dumped.size());
    EXPECT_THAT(copy, HasSubstr("Help for variable:"));
    // Row 2 of the copy says how the ambient is treated (a fresh case is linear).
    const std::size_t row2 = copy.find('\n') + 1;
    EXPECT_EQ(copy.substr(row2 + 70, 10), "  linear  ");
    bool noted = false;
    for (int n = 1; n <= 20; ++n)
        noted = noted || session->console.notes().newest(n) == kNoDestinationMessage;
    EXPECT_TRUE(noted);

    // Once a run has named a file, the copy goes there.
    ASSERT_TRUE(session->destination.open("HELP.OUT", dir.path()));
    helpOn(kQ, "%");
    EXPECT_EQ(bytes("dumpall"), both);
    const std::string out = bytes("HELP.OUT");
    EXPECT_THAT(out, HasSubstr("Help for variable:  q = port flow  m3/s"));
    EXPECT_EQ(out.substr(out.find('\n') + 1 + 70, 10), "  linear  ");
}

}  // namespace
}  // namespace difmix
