/*
 * Drives the case moves through the whole main loop: keys are queued on the headless backend, the
 * loop runs on them, and the checks then look at the case index, the sheet, the recorded screens
 * and beeps, and the bytes of the VAR file. A message that waits for a key needs one queued for
 * it, so the number of extra keys is part of what a test expects. Some tests set the cells or the
 * case index directly to reach a state that would take many keys. The last test calls the number
 * parser alone, without a session.
 */
#include "difmix/ui/case_navigation.h"

#include <gmock/gmock.h>

#include "difmix/base/keys.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

using ::testing::HasSubstr;

class CaseNavigation : public LoopTest {
  protected:
    void key(Key k) {
        backend.pushKey(k);
        run();
    }
    int caseNumber() const { return session->files.caseIndex() + 1; }
    std::string title() { return cells().title(); }
    // Counts matching tones over all that the backend has recorded, so a test compares with a
    // count taken earlier instead of expecting an absolute number.
    int beeps() const {
        int n = 0;
        for (const auto& t : backend.tones()) n += t == HeadlessBackend::Tone{225, 25};
        return n;
    }
};

TEST_F(CaseNavigation, HomePgUpEndPgDnAndTheCopyPastTheLastCase) {
    startWithCases(3);
    const int beepsBefore = beeps();
    key(extendedKey(scan::kPgDn));  // from case 1: the last case
    EXPECT_EQ(caseNumber(), 3);
    EXPECT_EQ(title(), "case 3");
    EXPECT_EQ(beeps(), beepsBefore);
    key(extendedKey(scan::kHome));
    EXPECT_EQ(title(), "case 1");
    key(extendedKey(scan::kPgUp));
    EXPECT_EQ(title(), "case 2");
    EXPECT_EQ(beeps(), beepsBefore);
    key(extendedKey(scan::kPgUp));
    EXPECT_EQ(title(), "case 3");
    EXPECT_EQ(beeps(), beepsBefore + 1);  // arrived at the last case
    key(extendedKey(scan::kEnd));
    EXPECT_EQ(title(), "case 3");
    EXPECT_EQ(beeps(), beepsBefore + 2);  // End always beeps
    EXPECT_THAT(session->screen.rowText(1), HasSubstr("Case:   3 of   3"));

    // PgUp on the last case: a copy of it becomes case 4, with the beep.
    typeCell(kQt, "7");
    // This one key writes case 3 with the typed 7 and then writes the same tables as case 4, which
    // is why the two records must be equal byte for byte and the title still reads "case 3".
    key(extendedKey(scan::kPgUp));
    EXPECT_EQ(caseNumber(), 4);
    EXPECT_EQ(beeps(), beepsBefore + 3);
    ASSERT_EQ(records("kqzstuff.var"), 4);
    const std::string var = bytes("kqzstuff.var");
    // Record offsets count from 0: the fourth record starts at 3 * kRecordSize, the third at 2 *
    // kRecordSize.
    EXPECT_EQ(var.substr(3 * kRecordSize), var.substr(2 * kRecordSize, kRecordSize));
    EXPECT_EQ(title(), "case 3");
    EXPECT_EQ(cells().text(kQt), "7");
    EXPECT_THAT(session->screen.rowText(1), HasSubstr("Case:   4 of   4"));
}

TEST_F(CaseNavigation, LeavingACaseWritesItFirst) {
    startWithCases(2);
    typeCell(kQt, "42");
    key(extendedKey(scan::kPgUp));
    // The empty cell shows that case 2 was really read in; without this check the 42 found after
    // PgDn could simply have stayed in the table.
    EXPECT_EQ(cells().text(kQt), "");
    key(extendedKey(scan::kPgDn));
    EXPECT_EQ(title(), "case 1");
    EXPECT_EQ(cells().text(kQt), "42");
    EXPECT_EQ(cells().state(kQt), CellState::Independent);
    EXPECT_EQ(cells().state(kQ), CellState::Dependent);  // show case derived it again
}

TEST_F(CaseNavigation, TheGoToCasePrompt) {
    startWithCases(3);
    struct Case {
        std::string_view typed;  // "" takes the offered current + 1
        int expected;
    };
    // "99" has to come last: it is cut to count + 1 = 4 and appends a record, after which the
    // count would be 4 for any later entry. "2.5" gives 1 because the point is not a digit; it is
    // not rounded to 2.
    for (const Case c : {Case{"", 2}, Case{"3", 3}, Case{"0", 1}, Case{"-2", 1}, Case{"x", 1},
                         Case{"2.5", 1}, Case{"99", 4}}) {
        session->currentCell = kQt;
        backend.pushKey(ctrlKey('C'));
        backend.pushText(c.typed);
        backend.pushChar('\r');
        run();
        EXPECT_EQ(caseNumber(), c.expected) << c.typed;
        // Only the index moves, while the tables keep the case just shown. The next prompt
        // therefore writes them over record 1, so this test checks case numbers and not titles.
        session->files.setCaseIndex(0);  // the next prompt starts from case 1 again
    }
    EXPECT_EQ(records("kqzstuff.var"), 4);  // only "99" appended
    // The screens are recorded as keys are read, so the last one still shows the prompt. The
    // tildes in kGoToCasePrompt do not appear in the row's text.
    EXPECT_THAT(backend.screensAtKeys().back().rowText(24),
                HasSubstr("Go to case (<space> for default): "));

    // Esc cancels: the case stays.
    session->files.setCaseIndex(1);
    backend.pushKey(ctrlKey('C'));
    backend.pushKey(charKey(keych::kEsc));
    run();
    EXPECT_EQ(caseNumber(), 2);
    EXPECT_FALSE(loop->finished());
}

TEST_F(CaseNavigation, ACorruptedRecordEndsTheProgramAfterSayingSo) {
    startWithCases(1);
    // Case 2: an independent list without its terminator.
    writeFileBytes(file("kqzstuff.var"), bytes("kqzstuff.var") + std::string(kRecordSize, '\x01'));
    // Case 1 is written without trouble; it is reading record 2 that fails. The two x keys answer
    // the two messages, each of which waits for its own key.
    backend.pushKey(extendedKey(scan::kPgUp));
    backend.pushChar('x');
    backend.pushChar('x');
    run();
    EXPECT_TRUE(loop->finished());
    // The stop carries no text because the messages have already been shown on the sheet; only an
    // I/O error puts its line into the stop.
    EXPECT_EQ(loop->state().stop, (Stop{kStoppedExitCode, ""}));
    const auto& screens = backend.screensAtKeys();
    ASSERT_GE(screens.size(), 2u);
    EXPECT_THAT(screens[screens.size() - 2].rowText(24),
                HasSubstr("Probable corrupted data file, check setup, and files."));
    EXPECT_THAT(screens.back().rowText(24),
                HasSubstr("SETUP should be deleted; program to terminate!"));
    EXPECT_EQ(bytes("setup"), "kqzstuff.var\na\n");  // not saved
    EXPECT_TRUE(std::filesystem::exists(file("oldexn.va")));
}

TEST_F(CaseNavigation, TypedCellsThatDoNotFitIntoTheRecordAreReported) {
    startWithCases(1);
    // 72 typed cells: the three beyond the record's 69 cannot be kept.
    int typed = 0;
    // Cells already typed in the starting case count towards the 72, so the loop below adds only
    // what is missing and skips those cells. The total must be exact, as the message names the 3
    // left out.
    for (int c = kFirstCell; c <= kLastCell; ++c)
        if (cells().state(static_cast<CellNo>(c)) == CellState::Independent) ++typed;
    for (int c = depthCell(2); c <= kLastCell && typed < 72; ++c) {
        const auto cell = static_cast<CellNo>(c);
        if (cells().state(cell) == CellState::Independent) continue;
        cells().setText(cell, "1");
        cells().setValue(cell, 1.0);
        cells().setCellState(cell, CellState::Independent);
        ++typed;
    }
    session->currentCell = kQt;
    backend.pushKey(extendedKey(scan::kPgUp));
    // Going past the last case writes twice, once to record 1 and once to the new record 2. Each
    // write drops the same cells and reports it, so two keys are needed.
    backend.pushChar('x');  // case 1 written ...
    backend.pushChar('x');  // ... and its copy appended
    run();
    EXPECT_THAT(backend.screensAtKeys().back().rowText(24),
                HasSubstr("Only 69 typed cells fit in a case: the last 3 were not saved <key>"));
    // Dropped cells are only a warning: the move goes on and the new case becomes the current one.
    EXPECT_EQ(caseNumber(), 2);
}

TEST_F(CaseNavigation, TypedCellsThatDoNotFitAreReportedAlsoOnSave) {
    startWithCases(1);
    // Here every cell from the second depth on is made typed, without counting. That is more than
    // 69, and the check below leaves out how many were dropped.
    for (int c = depthCell(2); c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        cells().setText(cell, "1");
        cells().setValue(cell, 1.0);
        cells().setCellState(cell, CellState::Independent);
    }
    session->currentCell = kQt;
    backend.pushKey(charKey(keych::kEsc));
    backend.pushChar('s');
    backend.pushChar('x');  // the message's key
    run();
    EXPECT_TRUE(loop->finished());
    // An empty queue proves that the message did wait and took the x.
    EXPECT_EQ(backend.keysLeft(), 0u);
    EXPECT_THAT(backend.screensAtKeys().back().rowText(24),
                HasSubstr("Only 69 typed cells fit in a case"));
}

TEST(CaseNumbers, TypedNumbersOutOfRangeAreReplaced) {
    struct Case {
        std::string_view text;
        int count;
        int expected;
    };
    // " 6 " is one past the 5 cases and is kept, since that number asks for a new case; "7" is cut
    // to 6. The twenty nines would not fit a long long and come out as 6 only because the parser
    // caps the value at each digit.
    for (const Case c : {Case{"3", 5, 3}, Case{" 6 ", 5, 6}, Case{"7", 5, 6}, Case{"0", 5, 1},
                         Case{"", 5, 1}, Case{"+2", 5, 2}, Case{"99999999999999999999", 5, 6}})
        EXPECT_EQ(typedCaseNumber(c.text, c.count), c.expected) << c.text;
}

}  // namespace
}  // namespace difmix
