#include "difmix/ui/main_loop.h"

#include <gmock/gmock.h>

#include "difmix/base/keys.h"
#include "difmix/base/text_util.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/commands.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

using ::testing::HasSubstr;

// --- Turning typed text into a value ---------------------------------------------------------

TEST_F(LoopTest, TypedTextsBecomeTextAndValue) {
    struct Case {
        CellNo cell;
        std::string_view typed;
        std::string_view text;
        double value;
    };
    const Case cases[] = {
        {kQt, ".5", "0.5", 0.5},    {kQt, "-.5", "-0.5", -0.5},
        {kUw, "0", "1e-5", 1e-5},  // cells that must not be 0
        {kEchi, "0", "1e-5", 1e-5}, {currentCell(3), "0.0", "1e-5", 1e-5},
        {kT, "0", "0", 0.0},  // any other cell keeps its 0
    };
    start();
    for (const Case& c : cases) {
        typeCell(c.cell, c.typed);
        EXPECT_EQ(cells().text(c.cell), c.text) << c.typed;
        EXPECT_DOUBLE_EQ(cells().value(c.cell), roundToReal48(c.value)) << c.typed;
        EXPECT_EQ(cells().state(c.cell), CellState::Independent) << c.typed;
    }
}

TEST_F(LoopTest, NotANumberIsCorrectedAndEditedAgain) {
    start();
    session->currentCell = kQt;
    backend.pushText("1,5");
    backend.pushChar('\r');  // refused ...
    backend.pushChar('\r');  // ... and the offered correction taken
    run();
    ASSERT_EQ(backend.screensAtKeys().size(), 6u);  // welcome, 1 , 5, Enter, Enter
    const TextScreen& offered = backend.screensAtKeys().back();
    EXPECT_THAT(offered.rowText(24), HasSubstr("Not a number: 1,5; correction attempted."));
    const CellDescriptor& d = cells().descriptor(kQt);
    EXPECT_EQ(offered.text(d.column, d.row, 9), "15       ");
    // The error tone, then the message's beep.
    const std::vector<HeadlessBackend::Tone> tail(backend.tones().end() - 3, backend.tones().end());
    EXPECT_EQ(tail, (std::vector<HeadlessBackend::Tone>{{325, 100}, {162, 80}, {225, 25}}));
    EXPECT_EQ(cells().text(kQt), "15");
    EXPECT_DOUBLE_EQ(cells().value(kQt), 15.0);
}

TEST_F(LoopTest, ANumberTooLargeForARealIsNotStored) {
    start();
    session->currentCell = kQt;
    backend.pushText("1e99");
    backend.pushChar('\r');
    backend.pushText("7");
    backend.pushChar('\r');
    run();
    EXPECT_THAT(backend.screensAtKeys().at(6).rowText(24), HasSubstr("Not a number: 1e99"));
    EXPECT_EQ(cells().text(kQt), "7");
}

TEST_F(LoopTest, EmptyTextClearsTheCellAndNotLookingAtTenCharactersKeepsThem) {
    start();
    typeCell(kQt, "3");
    ASSERT_EQ(cells().state(kQt), CellState::Independent);
    session->currentCell = kQt;
    backend.pushChar(keych::kBackspace);  // the cursor starts at 0: the text stays ...
    backend.pushKey(ctrlKey('Q'));
    backend.pushKey(ctrlKey('Y'));  // ... until ^Q^Y deletes it
    backend.pushChar('\r');
    run();
    EXPECT_EQ(cells().state(kQt), CellState::Empty);
    EXPECT_EQ(cells().text(kQt), "");

    // A ten-character text shows 9 while edited; Enter must not cut it or change its value.
    typeCell(kQt, "1");
    cells().setText(kQt, "1.2345E-05");
    cells().setValue(kQt, 1.2345e-5);
    typeCell(kQt, "");
    EXPECT_EQ(cells().text(kQt), "1.2345E-05");
    EXPECT_DOUBLE_EQ(cells().value(kQt), roundToReal48(1.2345e-5));
}

TEST_F(LoopTest, AutoAmbientStartsAnEmptyRowCellFromTheCellAbove) {
    start();
    typeCell(depthCell(2), "10");
    typeCell(salinityCell(1), "33");
    typeCell(salinityCell(2), "");  // Enter accepts the offered text
    EXPECT_EQ(cells().text(salinityCell(2)), "33");
    EXPECT_EQ(cells().state(salinityCell(2)), CellState::Independent);
    typeCell(densityCell(2), "");  // densities are not copied
    EXPECT_EQ(cells().state(densityCell(2)), CellState::Empty);
}

TEST_F(LoopTest, UnitsKonversionTypesInTheNextUnit) {
    start();
    session->currentCell = kSpc;
    backend.pushKey(ctrlKey('K'));  // the edit ends; the next one is in ft
    backend.pushText("10");
    backend.pushChar('\r');
    run();
    EXPECT_EQ(cells().text(kSpc), "3.048");
    EXPECT_NEAR(cells().value(kSpc), 10 / 3.28084, 1e-9);

    // ^K and then moving away without typing keeps the value.
    session->currentCell = kSpc;
    backend.pushKey(ctrlKey('K'));
    backend.pushChar('\r');
    run();
    EXPECT_EQ(cells().text(kSpc), "3.048");

    // ^K again after typing in ft goes on to inches; the 20 typed in ft is not read as metres.
    session->currentCell = kSpc;
    backend.pushKey(ctrlKey('K'));
    backend.pushText("20");
    backend.pushKey(ctrlKey('K'));
    backend.pushChar('\r');
    run();
    EXPECT_EQ(cells().text(kSpc), "3.048");
    EXPECT_NEAR(cells().value(kSpc), 10 / 3.28084, 1e-9);
    session->currentCell = kSpc;
    backend.pushKey(ctrlKey('K'));
    backend.pushKey(ctrlKey('K'));
    backend.pushText("100");
    backend.pushChar('\r');
    run();
    EXPECT_EQ(cells().text(kSpc), "2.540");  // 100 in
}

TEST_F(LoopTest, AConversionThatGivesTheSameTextKeepsTheValueAsItWas) {
    start();
    typeCell(kSpc, "3.048");
    const double typed = cells().value(kSpc);
    ASSERT_EQ(typed, roundToReal48(3.048));
    // 10 ft is 10 / 3.28084 = 3.0479999 m, which the cell shows as "3.048" again: nothing was
    // edited, so the value stays the typed 3.048 instead of the converted one.
    session->currentCell = kSpc;
    backend.pushKey(ctrlKey('K'));
    backend.pushText("10");
    backend.pushChar('\r');
    run();
    EXPECT_EQ(cells().text(kSpc), "3.048");
    EXPECT_EQ(cells().value(kSpc), typed);
    EXPECT_NE(cells().value(kSpc), roundToReal48(10 / 3.28084));
    EXPECT_EQ(cells().state(kSpc), CellState::Independent);
    EXPECT_EQ(loop->state().unitIndex, 0);  // the next edit is in metres again
}

TEST_F(LoopTest, ALargeDecayIsReported) {
    start();
    session->currentCell = kDcay;
    backend.pushText("2e19");
    backend.pushChar('\r');
    backend.pushChar('x');  // the message's key
    run();
    EXPECT_THAT(backend.screensAtKeys().back().rowText(24),
                HasSubstr("Absolute value of decay too large, reduce value. <key>"));
}

// --- The road of one edit -------------------------------------------------------------------

TEST_F(LoopTest, TypingIntoADerivedCellResolvesTheConflict) {
    start();
    typeCell(kQt, "2");
    typeCell(kNp, "4");
    typeCell(kRdia, "0.2");
    ASSERT_EQ(cells().state(kQ), CellState::Dependent);
    ASSERT_DOUBLE_EQ(cells().value(kQ), 0.5);
    // By hand: 0.5 m3/s through a port of 0.2 m (area pi x 0.01 m2) is 15.92 m/s.
    ASSERT_NEAR(cells().value(kVel), 0.5 / (3.14159265358979 * 0.01), 1e-6);

    session->currentCell = kQ;
    backend.pushText("0.25");
    backend.pushChar('\r');
    backend.pushChar('d');  // qt blinks first: delete it
    run();
    // While the choice was asked: the prompt, and qt offered blinking on magenta.
    const TextScreen& asked = backend.screensAtKeys().back();
    EXPECT_THAT(asked.rowText(24),
                HasSubstr("With regard to port flow, resolve conflicts: Delete,"));
    const CellDescriptor& qt = cells().descriptor(kQt);
    EXPECT_EQ(asked.attrAt(qt.column + 7, qt.row),
              makeAttr(colour::kYellow + colour::kBlink, colour::kMagenta));
    const CellDescriptor& np = cells().descriptor(kNp);
    EXPECT_EQ(asked.attrAt(np.column + 7, np.row), makeAttr(colour::kYellow, colour::kMagenta));

    EXPECT_EQ(cells().state(kQ), CellState::Independent);
    EXPECT_DOUBLE_EQ(cells().value(kQ), 0.25);
    EXPECT_EQ(cells().state(kQt), CellState::Dependent);
    EXPECT_DOUBLE_EQ(cells().value(kQt), 1.0);  // q x np
    EXPECT_EQ(cells().state(kNp), CellState::Independent);
    // The cells derived from q follow it: 0.25 m3/s through the same port is 7.958 m/s.
    EXPECT_EQ(cells().state(kVel), CellState::Dependent);
    EXPECT_NEAR(cells().value(kVel), 0.25 / (3.14159265358979 * 0.01), 1e-6);
    // The sheet shows the derived total flow in white.
    const TextScreen& now = session->screen;
    EXPECT_EQ(now.text(qt.column - 1, qt.row, 10), "     1.000");
    EXPECT_EQ(now.attrAt(qt.column + 8, qt.row), makeAttr(colour::kWhite, colour::kBlack));
}

// --- Leaving DIFMIX -------------------------------------------------------------------------

TEST_F(LoopTest, EscThenEscReturnsToTheCellWithoutWritingAnything) {
    start();
    const std::string var = bytes("kqzstuff.var");
    const std::string setup = bytes("setup");
    session->currentCell = kQt;
    backend.pushText("5");
    backend.pushKey(charKey(keych::kEsc));  // ends the edit: the quit dialogue
    backend.pushKey(charKey(keych::kEsc));  // ... and back
    run();
    EXPECT_FALSE(loop->finished());
    EXPECT_EQ(cells().text(kQt), "5");
    EXPECT_EQ(bytes("kqzstuff.var"), var);
    EXPECT_EQ(bytes("setup"), setup);
    EXPECT_TRUE(std::filesystem::exists(file("oldexn.va")));

    // Save through the real loop: the typed cell and the cursor are kept.
    backend.pushKey(charKey(keych::kEsc));
    backend.pushChar('s');
    run();
    EXPECT_TRUE(loop->finished());
    EXPECT_FALSE(std::filesystem::exists(file("oldexn.va")));
    EXPECT_THAT(bytes("setup"), ::testing::StartsWith("kqzstuff.var\n1\nqt\n"));
    CellTable back;
    back.build();
    Config config;
    PreviousValues previous;
    const std::string var2 = bytes("kqzstuff.var");
    ASSERT_EQ(var2.size(), kRecordSize);
    RecordBytes record;
    std::copy(var2.begin(), var2.end(), record.begin());
    ASSERT_EQ(decodeCase(record, back, config, previous), RecordStatus::Ok);
    EXPECT_EQ(back.text(kQt), "5");
}

// --- Commands of the table ------------------------------------------------------------------

TEST_F(LoopTest, TabShowsTheInputsOfTheNextAlternative) {
    start();
    typeCell(kQt, "2");
    typeCell(kNp, "4");
    session->currentCell = kQ;
    backend.pushKey(charKey(keych::kTab));
    backend.pushChar('\r');
    run();
    // A striped label has its second character on black.
    auto striped = [&](const TextScreen& s, CellNo c) {
        const CellDescriptor& d = cells().descriptor(c);
        return attrBackground(s.attrAt(d.column + 1, d.row - 1)) == colour::kBlack;
    };
    // Before Tab: q came from qt and np (its first alternative).
    const auto& screens = backend.screensAtKeys();
    const TextScreen& before = screens.at(screens.size() - 2);
    EXPECT_TRUE(striped(before, kQt));
    EXPECT_TRUE(striped(before, kNp));
    EXPECT_FALSE(striped(before, kVel));
    // After Tab: the inputs of the next alternative, from velocity, Froude number and g'.
    const TextScreen& after = screens.back();
    EXPECT_FALSE(striped(after, kQt));
    EXPECT_TRUE(striped(after, kVel));
    EXPECT_TRUE(striped(after, kFr));
    EXPECT_TRUE(striped(after, kGp));
}

TEST_F(LoopTest, OutputColumnsAndPrecision) {
    start();
    typeCell(kQt, "2");
    typeCell(kNp, "3");
    session->currentCell = kQt;
    backend.pushKey(ctrlKey('O'));
    run();
    EXPECT_TRUE(cells().outputVariables().contains(kQt));
    const CellDescriptor& qt = cells().descriptor(kQt);
    EXPECT_EQ(session->screen.attrAt(qt.column, qt.row - 1),
              makeAttr(colour::kWhite, colour::kBlue));
    session->currentCell = kNp;  // not a column a model run prints
    backend.pushKey(ctrlKey('O'));
    run();
    EXPECT_FALSE(cells().outputVariables().contains(kNp));

    ASSERT_EQ(cells().state(kQ), CellState::Dependent);
    ASSERT_EQ(cells().precision(kQ), kDefaultPrecision);
    for (const std::string_view text : {"0.66667", "0.666667", "0.67", "0.667"}) {
        session->currentCell = kQ;
        backend.pushKey(ctrlKey('P'));
        run();
        EXPECT_EQ(removeBlanks(cells().text(kQ)), text);
        EXPECT_EQ(cells().state(kQ), CellState::Dependent);
    }
    session->currentCell = kNp;  // typed cells keep their text
    backend.pushKey(ctrlKey('P'));
    run();
    EXPECT_EQ(cells().text(kNp), "3");
}

TEST_F(LoopTest, APrecisionTooLongForTheCellTextKeepsTheExponent) {
    start();
    typeCell(kQt, "0.0003");
    typeCell(kNp, "1");
    ASSERT_EQ(cells().state(kQ), CellState::Dependent);
    // 5 digits still fit fixed; 6 would be " 3.00000E-04", two characters too many.
    for (const std::string_view text : {"0.00030000", "0.00030000"}) {
        session->currentCell = kQ;
        backend.pushKey(ctrlKey('P'));
        run();
        EXPECT_EQ(cells().text(kQ), text) << cells().precision(kQ);
    }
    EXPECT_EQ(cells().precision(kQ), 6);
    EXPECT_EQ(cells().state(kQ), CellState::Dependent);
}

TEST_F(LoopTest, BlockJumpsAndTheMovementMenuReturnToTheRememberedCell) {
    start();
    struct Case {
        CellNo from, to;
    };
    for (const Case c : {Case{kQt, 25}, Case{24, 25}, Case{25, kFr}, Case{88, kFr},
                         Case{kFr, kHalt}, Case{kLbs, kHalt}, Case{kHalt, kOn}, Case{kOn, kQt}}) {
        session->currentCell = c.from;
        backend.pushKey(ctrlKey('J'));
        run();
        EXPECT_EQ(session->currentCell, c.to) << int(c.from);
        EXPECT_EQ(loop->state().rememberedCell, c.from);
    }
    // ^V then P: back to the cell before the last jump.
    session->currentCell = kQ;
    backend.pushKey(ctrlKey('J'));  // q -> 25, remembering q
    backend.pushKey(ctrlKey('V'));
    backend.pushChar('p');
    run();
    EXPECT_EQ(session->currentCell, kQ);
    EXPECT_EQ(loop->state().rememberedCell, 25);
    EXPECT_THAT(backend.screensAtKeys().back().rowText(24),
                HasSubstr("Use control key sequences or see the Guide"));
}

TEST_F(LoopTest, CharacterMovesFromTheMovementMenu) {
    start();
    typeCell(kQt, "123");
    const CellDescriptor& qt = cells().descriptor(kQt);
    // ^V D: one character right, inside the text the cursor stays in the cell.
    session->currentCell = kQt;
    backend.pushKey(ctrlKey('V'));
    backend.pushChar('d');
    backend.pushChar('\r');
    run();
    EXPECT_EQ(backend.screensAtKeys().back().cursorCol(), qt.column + 1);
    EXPECT_EQ(backend.screensAtKeys().back().cursorRow(), qt.row);

    // ^V S at the start of the text: the cell before, here the title.
    session->currentCell = kQt;
    backend.pushKey(ctrlKey('V'));
    backend.pushChar('s');
    backend.pushChar('\r');
    run();
    EXPECT_EQ(backend.screensAtKeys().back().cursorRow(), kTitleRow);
    EXPECT_EQ(session->currentCell, kQt);  // Enter in the title moved right again
}

TEST_F(LoopTest, TheMainMenuGivesTheCommandsByTheirLetters) {
    start();
    typeCell(kQt, "2");
    session->currentCell = kQt;
    backend.pushExtended(scan::kF1);
    backend.pushChar('o');  // add-to-Output
    run();
    EXPECT_THAT(backend.screensAtKeys().back().rowText(24), HasSubstr("Hit bold letters"));
    EXPECT_TRUE(cells().outputVariables().contains(kQt));
    EXPECT_EQ(session->currentCell, kQt);

    backend.pushExtended(scan::kF1);
    backend.pushKey(charKey(keych::kEsc));  // back to the cell
    run();
    EXPECT_EQ(session->currentCell, kQt);
    EXPECT_FALSE(loop->finished());

    // Enter on the <esc> item (Up from the first item reaches it) acts as Enter in the cell.
    backend.pushExtended(scan::kF1);
    backend.pushExtended(scan::kUp);
    backend.pushChar('\r');
    run();
    EXPECT_EQ(session->currentCell, kNp);

    // List-equations on the title: its one-line help.
    session->currentCell = kOn;
    backend.pushKey(ctrlKey('L'));
    backend.pushChar('x');
    run();
    EXPECT_THAT(backend.screensAtKeys().back().rowText(24),
                HasSubstr("A descriptive title. <key>"));

    struct Case {
        int answer;
        unsigned char code;
    };
    for (const Case c :
         {Case{'G', 2}, Case{'T', 21}, Case{'I', 9}, Case{'K', 11}, Case{'L', 12}, Case{'W', 23},
          Case{'N', 14}, Case{'O', 15}, Case{'P', 16}, Case{'Z', 26}, Case{'R', 18}, Case{'V', 22},
          Case{'Y', 25}, Case{20, 21}, Case{7, 2}, Case{13, 13}, Case{27, 0}, Case{'Q', 0}})
        EXPECT_EQ(mainMenuCode(c.answer), c.code) << c.answer;
}

// --- The whole run -----------------------------------------------------------------------------

TEST(RunDifmix, StartsOnTheSheetAndEndsOnlyThroughTheQuitDialogue) {
    TempDir dir;
    HeadlessBackend backend;
    Session session(backend, dir.path());
    backend.pushChar('x');                  // welcome
    backend.pushKey(charKey(keych::kEsc));  // ends the edit: quit dialogue ...
    backend.pushKey(charKey(keych::kEsc));  // ... and back
    backend.pushKey(charKey(keych::kEsc));
    backend.pushChar('S');
    EXPECT_EQ(runDifmix(session), (Stop{0, ""}));
    EXPECT_EQ(backend.keysLeft(), 0u);
    const TextScreen& sheet = backend.screensAtKeys().at(1);
    EXPECT_EQ(sheet.text(64, 1, 16), "Case:   1 of   1");
    EXPECT_EQ(sheet.text(2, 3, 39), " tot flow   # ports port flow   spacing");
    EXPECT_EQ(sheet.text(31, 4, 10), "      1000");  // the default spacing, typed: yellow
    EXPECT_EQ(sheet.attrAt(40, 4), makeAttr(colour::kYellow, colour::kBlack));
    EXPECT_THAT(sheet.rowText(25), HasSubstr("FILE: kqzstuff.var;"));
    EXPECT_THAT(sheet.rowText(2), HasSubstr("  linear  "));
    // The cursor starts in the port depth's field.
    const CellDescriptor& pdep = session.cells.descriptor(kPdep);
    EXPECT_EQ(sheet.cursorRow(), pdep.row);
    EXPECT_EQ(sheet.cursorCol(), pdep.column);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "oldexn.va"));
}

}  // namespace
}  // namespace difmix
