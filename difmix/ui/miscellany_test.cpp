// The miscellany menu (^Y) on the headless backend: the ambient-table commands, beget, purge,
// the output columns, the halt-condition editor and zap.
#include "difmix/ui/miscellany.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdlib>

#include "difmix/base/keys.h"
#include "difmix/base/number_format.h"
#include "difmix/cases/real48.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/ambient_fill.h"
#include "difmix/ui/construct_udf_file.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

using ::testing::HasSubstr;

constexpr char kCtrlY = 25;
constexpr char kCtrlP = 16;  // on a typed cell: no command, and the cursor stays

class MiscTest : public LoopTest {
  protected:
    // ^Y and the command letter typed ahead, on `cell`, then `more` keys.
    void misc(CellNo cell, char letter, std::string_view more = "") {
        session->currentCell = cell;
        backend.pushChar(kCtrlY);
        backend.pushChar(letter);
        backend.pushText(more);
        run();
    }

    // A typed cell, without the editor.
    void put(CellNo c, double v) {
        cells().setCellState(c, CellState::Independent);
        cells().setText(c, removeTrailingZeros(v));
        cells().setValue(c, v);
    }
    static std::string removeTrailingZeros(double v) {
        std::string t = std::to_string(v);
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t;
    }

    // A VAR file of `n` cases titled "case 1".. that start-up opened (so its backup has them).
    void startOnFileOf(int n) {
        startWithCases(n);
        loop.reset();
        session.reset();
        start();
        ASSERT_EQ(session->files.caseCount(), n);
    }

    void goToCase(int number) {
        ASSERT_TRUE(session->files
                        .readCase(number - 1, cells(), session->config, session->engine.previous())
                        .ok());
        session->files.setCaseIndex(number - 1);
        loop->start();
    }

    std::string titleOfCase(int number) {
        CellTable table;
        table.build();
        Config config;
        PreviousValues previous;
        EXPECT_TRUE(session->files.readCase(number - 1, table, config, previous).ok());
        return table.title();
    }

    // The child's part of the file-limit test; its exit status: 0 when all was as expected.
    int begetUpToCase4WithFileLimit() {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = 2 * kRecordSize;
        const rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
        misc(kOn, 'B', "4\rk");
        const bool ok = noted("cannot write ") && noted("kqzstuff.var: File too") &&
                        backend.keysLeft() == 0 && !loop->finished() &&
                        titleOfCase(1) == "shared title" && titleOfCase(2) == "shared title" &&
                        titleOfCase(3) == "case 3" && titleOfCase(4) == "case 4" &&
                        bytes("kqzstuff.var").size() == 5 * kRecordSize &&
                        session->files.caseIndex() == 0 && cells().title() == "shared title";
        return ok ? 0 : 1;
    }

    bool noted(std::string_view text) const {
        for (int n = 1; n <= 20; ++n)
            if (session->console.notes().newest(n).find(text) != std::string::npos) return true;
        return false;
    }
};

// --- Fill and interpolation ----------------------------------------------------------------------

TEST_F(MiscTest, FillCopiesDownToTheLastRowWithADepthAndReturnsToThePauseCell) {
    start();
    for (int r = 1; r <= 5; ++r) typeCell(depthCell(r), std::to_string(10 * (r - 1)));
    typeCell(salinityCell(2), "33.5");
    misc(salinityCell(2), 'F');
    for (int i = 0; i < 4; ++i) loop->pass();  // sa3, sa4, sa5, then sa6 ends the fill
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(cells().text(salinityCell(r)), "33.5") << r;
        EXPECT_DOUBLE_EQ(cells().value(salinityCell(r)), roundToReal48(33.5)) << r;
        EXPECT_EQ(cells().state(salinityCell(r)), CellState::Independent) << r;
    }
    EXPECT_EQ(cells().text(salinityCell(6)), "");
    EXPECT_FALSE(loop->state().fill);
    backend.pushChar(kCtrlP);
    loop->pass();
    EXPECT_EQ(session->currentCell, salinityCell(2));
}

TEST_F(MiscTest, AFillWithNothingToCopyDoesNothing) {
    // Row 10 has no cell below it in its column (the next cell is row 1 of the next column),
    // and an empty cell has no value to copy: filling from it would empty the cells below.
    start();
    for (int r = 1; r <= 10; ++r) typeCell(depthCell(r), std::to_string(10 * (r - 1)));
    typeCell(salinityCell(10), "30");
    misc(salinityCell(10), 'F');
    EXPECT_FALSE(loop->state().fill);
    EXPECT_EQ(cells().text(tempCell(1)), "");

    typeCell(salinityCell(3), "33.5");
    typeCell(salinityCell(4), "34");
    misc(salinityCell(2), 'F');
    EXPECT_FALSE(loop->state().fill);
    EXPECT_EQ(cells().text(salinityCell(3)), "33.5");
    EXPECT_EQ(cells().text(salinityCell(4)), "34");
}

TEST_F(MiscTest, InterpolationIsLinearInDepthUpToTheKnownCell) {
    start();
    for (int r = 1; r <= 5; ++r) typeCell(depthCell(r), std::to_string(10 * (r - 1)));
    typeCell(tempCell(1), "20");
    typeCell(tempCell(5), "10");
    misc(tempCell(5), 'I');
    for (int i = 0; i < 3; ++i) loop->pass();
    // From ta1 = 20 at 0 m to ta5 = 10 at 40 m: ta4 = 20 + 30/40 (10 - 20) = 12.5, then
    // ta3 = 20 + 20/30 (12.5 - 20) = 15, ta2 = 20 + 10/20 (15 - 20) = 17.5.
    const double expected[] = {17.5, 15.0, 12.5};
    for (int r = 2; r <= 4; ++r) {
        EXPECT_DOUBLE_EQ(cells().value(tempCell(r)), expected[r - 2]) << r;
        EXPECT_EQ(cells().state(tempCell(r)), CellState::Independent) << r;
    }
    EXPECT_EQ(cells().text(tempCell(3)), "15.0000");
    EXPECT_FALSE(loop->state().interpolate);
    backend.pushChar(kCtrlP);
    loop->pass();
    EXPECT_EQ(session->currentCell, tempCell(5));
}

TEST_F(MiscTest, InterpolationNeedsAnEmptyCellAbove) {
    start();
    typeCell(tempCell(1), "20");
    typeCell(tempCell(2), "18");
    for (CellNo c : {tempCell(1), tempCell(2)}) {
        misc(c, 'I', "x");
        EXPECT_FALSE(loop->state().interpolate) << int(c);
        EXPECT_TRUE(noted("To use put cursor in a filled cell below cells to be interpolated"));
    }
}

TEST_F(MiscTest, InterpolationTypesNothingItCannotWorkOut) {
    // ta1 = 20 at the surface, ta5 = 10 below; each case breaks one thing the line in depth
    // needs. No cell between them may be given a value: an empty cell's value or an unknown
    // depth is the empty-cell marker (about -1e25), and two equal depths give no line.
    struct Case {
        const char* name;
        const char* depths[5];  // "" leaves the depth of that row empty
        const char* ta1;        // "" leaves the surface cell empty
        const char* ta5;        // "" leaves the starting cell empty
        bool refused;           // the command explains itself and does not start
    };
    const Case cases[] = {
        {"empty starting cell", {"0", "10", "20", "30", "40"}, "20", "", true},
        {"no value at the surface", {"0", "10", "20", "30", "40"}, "", "10", false},
        {"no depth in the row above the start", {"0", "10", "20", "", "40"}, "20", "10", false},
        {"no depth in the row of the start", {"0", "10", "20", "30", ""}, "20", "10", false},
        {"equal depths around the cell", {"0", "10", "20", "30", "0"}, "20", "10", false},
    };
    for (const Case& c : cases) {
        start();
        for (int r = 1; r <= 5; ++r)
            if (*c.depths[r - 1] != 0) typeCell(depthCell(r), c.depths[r - 1]);
        if (*c.ta1 != 0) typeCell(tempCell(1), c.ta1);
        if (*c.ta5 != 0) typeCell(tempCell(5), c.ta5);
        misc(tempCell(5), 'I', c.refused ? "x" : "");
        for (int i = 0; i < 3 && loop->state().interpolate; ++i) loop->pass();
        EXPECT_FALSE(loop->state().interpolate) << c.name;
        EXPECT_EQ(noted("To use put cursor in a filled cell"), c.refused) << c.name;
        for (int r = 2; r <= 4; ++r) {
            EXPECT_EQ(cells().text(tempCell(r)), "") << c.name << " row " << r;
            EXPECT_FALSE(cells().isKnown(tempCell(r))) << c.name << " row " << r;
        }
        loop.reset();
        session.reset();
    }
}

TEST_F(MiscTest, InterpolatedTextsFitTheCell) {
    // Six digits where they leave a blank in the field; four in eight columns where the fixed
    // text would fill all ten; four in scientific form, three when the text carries a minus
    // (of the number or of its exponent).
    struct Case {
        double v;
        int width, digits;
    };
    const Case cases[] = {
        {17.5, 10, 6},   {0.001234567, 8, 4},  // "0.00123457" fills the ten columns
        {1.5e12, 10, 4}, {-1.5e12, 10, 3},    {1.5e-7, 10, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interpolatedText(c.v), formatNumber(c.v, c.width, c.digits)) << c.v;
    EXPECT_EQ(formatNumber(0.001234567, 10, 6), "0.00123457");
}

// --- Rows of the ambient table -------------------------------------------------------------------

TEST_F(MiscTest, CopyAndDeleteMoveWholeRows) {
    start();
    const int bases[] = {25, 35, 45, 55, 65, 75};
    auto fillTable = [&] {
        for (int r = 1; r <= 10; ++r)
            for (int col = 0; col < 6; ++col)
                put(static_cast<CellNo>(bases[col] + r - 1), 100 * r + col + 1);
    };
    fillTable();
    misc(currentCell(3), 'C');
    for (int col = 0; col < 6; ++col) {
        const auto at = [&](int r) { return static_cast<CellNo>(bases[col] + r - 1); };
        EXPECT_EQ(cells().text(at(3)), cells().text(at(4))) << col;
        EXPECT_DOUBLE_EQ(cells().value(at(4)), 300 + col + 1) << col;
        EXPECT_DOUBLE_EQ(cells().value(at(10)), 900 + col + 1) << col;  // old row 10 gone
        EXPECT_EQ(cells().state(at(4)), CellState::Independent) << col;
    }

    fillTable();
    misc(tempCell(3), 'D');
    for (int col = 0; col < 6; ++col) {
        const auto at = [&](int r) { return static_cast<CellNo>(bases[col] + r - 1); };
        EXPECT_DOUBLE_EQ(cells().value(at(3)), 400 + col + 1) << col;
        EXPECT_DOUBLE_EQ(cells().value(at(9)), 1000 + col + 1) << col;
        EXPECT_EQ(cells().state(at(10)), CellState::Empty) << col;
        EXPECT_EQ(cells().text(at(10)), "") << col;
    }
}

// --- Several cases -------------------------------------------------------------------------------

TEST_F(MiscTest, BegetCopiesTheTitleToTheCasesUpToTheAnswer) {
    startWithCases(4);
    cells().setTitle("shared title");
    misc(kOn, 'B', "3\r");
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(titleOfCase(n), "shared title") << n;
    EXPECT_EQ(titleOfCase(4), "case 4");
    EXPECT_EQ(session->files.caseIndex(), 0);
    EXPECT_EQ(cells().title(), "shared title");
}

TEST_F(MiscTest, BegetLeavesACellThatTheOtherCaseDerives) {
    startWithCases(3);
    // Case 2 derives qt from np and q; case 3 has nothing in qt.
    goToCase(2);
    typeCell(kNp, "4");
    typeCell(kQ, "0.25");
    ASSERT_EQ(cells().state(kQt), CellState::Dependent);
    backend.pushKey(extendedKey(scan::kPgUp));  // writes case 2, shows case 3
    run();
    goToCase(1);
    typeCell(kQt, "7");
    misc(kQt, 'B', "3\r");
    goToCase(2);
    EXPECT_EQ(cells().state(kQt), CellState::Dependent);
    EXPECT_DOUBLE_EQ(cells().value(kQt), 1.0);
    goToCase(3);
    EXPECT_EQ(cells().state(kQt), CellState::Independent);
    EXPECT_EQ(cells().text(kQt), "7");
}

TEST_F(MiscTest, BegetRefusesAnAnswerOutsideTheCases) {
    startWithCases(3);
    goToCase(2);
    cells().setTitle("new");
    for (const char* answer : {"1", "4", "x", "2.5"}) {
        misc(kOn, 'B', std::string(answer) + "\rk");
        EXPECT_TRUE(noted("Error detected in case range.")) << answer;
        EXPECT_EQ(titleOfCase(3), "case 3") << answer;
        EXPECT_EQ(titleOfCase(1), "case 1") << answer;
    }
}

TEST_F(MiscTest, PurgeCutsTheFileAfterThisCaseAndDiscardBringsItBack) {
    startOnFileOf(5);
    goToCase(2);
    misc(kQt, 'P', "n");
    EXPECT_EQ(records("kqzstuff.var"), 5);
    misc(kQt, 'P', "y");
    EXPECT_EQ(records("kqzstuff.var"), 2);
    EXPECT_EQ(session->files.caseCount(), 2);
    EXPECT_EQ(bytes("kqzstuff.var").size() % kRecordSize, 0u);
    backend.pushChar(keych::kEsc);
    backend.pushChar('d');
    backend.pushChar('x');  // any key but Esc confirms the Discard
    run();
    ASSERT_TRUE(loop->finished());
    EXPECT_EQ(records("kqzstuff.var"), 5);
}

TEST_F(MiscTest, APurgeThatCannotCutTheFileSaysSoAndKeepsIt) {
    startOnFileOf(5);
    goToCase(2);
    // The same file, now without the right to change it: the cut is refused by the system.
    ASSERT_EQ(session->files.varFile().openReadOnly(file("kqzstuff.var"), "kqzstuff.var"),
              VarFile::OpenStatus::Opened);
    misc(kQt, 'P', "yk");
    EXPECT_TRUE(noted("cannot truncate kqzstuff.var: opened for reading only"));
    EXPECT_EQ(backend.keysLeft(), 0u);  // the message waited for its key
    EXPECT_EQ(records("kqzstuff.var"), 5);
    EXPECT_EQ(session->files.caseCount(), 5);
    EXPECT_FALSE(loop->finished());
}

TEST_F(MiscTest, ABegetThatCannotWriteACaseStopsThereAndSaysSo) {
    startOnFileOf(5);
    cells().setTitle("shared title");
    // A child process whose files may not reach past the second record: the write of case 3
    // fails (EFBIG, "File too large"; the signal that would end the process is ignored; the
    // note is cut where the long path of the test folder reaches the screen's edge), cases 1 and 2
    // have the new title, 3 to 5 keep theirs, and the file still holds its five whole records.
    EXPECT_EXIT(std::_Exit(begetUpToCase4WithFileLimit()), ::testing::ExitedWithCode(0), "");
}

// --- Output columns, halt condition, zap ---------------------------------------------------------

TEST_F(MiscTest, ClearOutputCellsToTheDefaultTableOrNone) {
    start();
    misc(kQt, 'O', "n");
    EXPECT_TRUE(cells().outputVariables() == CellSet{});
    misc(kQt, 'O', "d");
    CellSet expected;
    for (int v : {5, 7, 17, 104, 105, 108}) expected.insert(v);
    EXPECT_TRUE(cells().outputVariables() == expected);
    misc(kQt, 'O', "x");  // any other key keeps the table
    EXPECT_TRUE(cells().outputVariables() == expected);
}

TEST_F(MiscTest, HaltEditorCyclesVariablesAndRelationsAndTogglesHiddenOutputs) {
    start();
    ASSERT_EQ(cells().haltVariable(), kX);
    ASSERT_TRUE(cells().outputVariables().contains(kX));
    // V: from x (the last) round to pdep; I: ">=" to "<="; B: back to x; O: x leaves the
    // table; Enter ends.
    misc(kQt, 'S', "VIBO\r");
    EXPECT_EQ(cells().haltVariable(), kX);
    EXPECT_EQ(cells().haltRelation(), 3);
    EXPECT_FALSE(cells().outputVariables().contains(kX));
    EXPECT_EQ(cells().descriptor(kHalt).label, "  hor dis");
    EXPECT_THAT(session->screen.rowText(24), HasSubstr("Exit YStop"));

    // Space to pdep, whose O is refused; I twice: "<=" to " =" to ">=".
    misc(kQt, 'S',
         " Ok"
         "II\x1b");
    EXPECT_EQ(cells().haltVariable(), kPdep);
    EXPECT_EQ(cells().descriptor(kHalt).label, " port dep");
    EXPECT_EQ(cells().haltRelation(), 1);
    EXPECT_TRUE(noted("Only for adding hidden variables to the table."));
    const CellDescriptor& d = cells().descriptor(kHalt);
    // The label in the block colours of pdep (the diffuser block, a yellow label).
    EXPECT_EQ(session->screen.attrAt(d.column, d.row - 1),
              makeAttr(colour::kYellow, colour::kMagenta));
}

TEST_F(MiscTest, ZapEmptiesAllButTheKeptCellsAfterItsQuestion) {
    start();
    cells().setTitle("a title");
    typeCell(kQt, "1");
    typeCell(depthCell(2), "10");
    misc(kQt, 'Z', "n");
    EXPECT_EQ(cells().text(kQt), "1");
    misc(kQ, 'Z', "y");
    EXPECT_EQ(session->currentCell, kQt);
    EXPECT_EQ(cells().title(), "");
    for (CellNo c : {kQt, kNp, kSpc, kVang, kConc, depthCell(2)}) {
        EXPECT_EQ(cells().text(c), "") << int(c);
        EXPECT_EQ(cells().state(c), CellState::Empty) << int(c);
    }
    // Kept: decay, far-field diffusion, the surface depth, aspiration and print frequency.
    for (CellNo c : {kDcay, kFard, depthCell(1), kA, kIfrq})
        EXPECT_EQ(cells().state(c), CellState::Independent) << int(c);
}

TEST_F(MiscTest, TheMenuIsShownWhenNoKeyWasTypedAhead) {
    start();
    session->currentCell = kQt;
    backend.pushChar(kCtrlY);
    backend.pushChar('Z', kTypeAheadMs + 10);
    backend.pushChar('n');  // not zapped after all
    run();
    bool shown = false;
    for (const TextScreen& s : backend.screensAtKeys())
        shown = shown || s.toString().find("Miscellany menu") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(noted("See guidance material for explanation"));
    EXPECT_TRUE(noted("Sure you want to zap variables?"));
}

TEST_F(MiscTest, AnExtendedKeyTypedAheadChoosesNothing) {
    start();
    typeCell(kQt, "1");
    session->currentCell = kQt;
    backend.pushChar(kCtrlY);
    // Scan code 39: 300 + 39 is 256 + 'S', which must not read as the halt editor's letter.
    backend.pushKey(extendedKey(39));
    backend.pushText("7\r");
    run();
    EXPECT_EQ(cells().text(kQt), "7");  // the keys after it went to the cell as usual
}

TEST_F(MiscTest, UAndRReachTheUdfExchangeAndTheFlowClassification) {
    start();
    misc(kQt, 'U', "\x1b");
    EXPECT_TRUE(noted(kUdfReadOrWritePrompt));
    misc(kQt, 'R');
    EXPECT_THAT(session->screen.rowText(23), ::testing::Not(HasSubstr(kVexlorOffText)));
}

}  // namespace
}  // namespace difmix
