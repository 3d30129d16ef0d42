/*
 * Checks the message line through the screen cells, the notes history and the snapshots the
 * headless backend takes at each key read. Keys are pushed first, then a message call consumes
 * them, and the captured screens show what the user would have seen at that moment. NotesHistory
 * is also tested alone, without a console.
 */
#include "difmix/ui/widgets/message_line.h"

#include "difmix/ui/widgets/console_test_fixture.h"
#include "difmix/ui/widgets/screen_dump.h"

namespace difmix {
namespace {

using MessageLine = ConsoleTest;

TEST_F(MessageLine, TildeMarksTheNextCharacterLightRedAndIsNotShown) {
    console.setColours(colour::kWhite, colour::kBlack);
    // Old text across the row proves that a shorter message leaves nothing behind.
    screen.write(1, 24, std::string(80, 'x'));
    showMessage(console, false, "Work ~<key~>");
    EXPECT_EQ(screen.rowText(24), "Work <key>" + std::string(70, ' '));
    const std::uint8_t yellow = makeAttr(colour::kYellow, colour::kBlue);
    const std::uint8_t red = makeAttr(colour::kLightRed, colour::kBlue);
    EXPECT_EQ(screen.attrAt(1, 24), yellow);
    EXPECT_EQ(screen.attrAt(6, 24), red);      // <
    EXPECT_EQ(screen.attrAt(7, 24), yellow);   // k
    EXPECT_EQ(screen.attrAt(10, 24), red);     // >
    EXPECT_EQ(screen.attrAt(80, 24), yellow);  // the row was cleared in the message colours
    // The caller's white on black is back, although the message used its own colours.
    EXPECT_EQ(screen.attr(), makeAttr(colour::kWhite, colour::kBlack));
    EXPECT_TRUE(backend.tones().empty());
    showMessage(console, true, "~~");  // a marked tilde is shown
    EXPECT_EQ(screen.charAt(1, 24), '~');
    EXPECT_EQ(screen.attrAt(1, 24), red);
    EXPECT_EQ(backend.tones(), (std::vector<HeadlessBackend::Tone>{{225, 25}}));
}

TEST_F(MessageLine, WritesRow24WhateverWindowIsSetAndKeepsTheWindow) {
    // Row 24 lies outside this window, so the message must be placed by screen position, not
    // window position.
    screen.window(1, 2, 80, 22);  // as the model output scrolls rows 2..22
    screen.write(1, 24, std::string(80, 'x'));
    showMessage(console, false, "Leaving defined depth range");
    EXPECT_EQ(screen.rowText(24), "Leaving defined depth range" + std::string(53, ' '));
    EXPECT_EQ(screen.currentWindow(), (ScreenWindow{1, 2, 80, 22}));
}

TEST_F(MessageLine, WaitReturnsTheKeyUpperCasedAndExtendedKeysAsTheirScanCode) {
    backend.pushChar('s');
    backend.pushExtended(scan::kDown);
    EXPECT_EQ(waitMessage(console, false, "~Save"), 'S');
    // The expected 80 is the scan code of the down arrow.
    EXPECT_EQ(waitMessage(console, false, "again"), 80);
    ASSERT_EQ(backend.screensAtKeys().size(), 2u);
    EXPECT_EQ(backend.screensAtKeys()[0].text(1, 24, 4), "Save");
}

TEST_F(MessageLine, KeyVariableHolding127OnlyPausesHalfASecond) {
    unsigned char key = kNoWaitKey;
    showMessageAndWait(console, false, key, "Deriving");
    EXPECT_EQ(key, kNoWaitKey);
    // With no key queued, the pause runs its full 500 ms.
    EXPECT_EQ(backend.elapsedMs(), 500);
    EXPECT_EQ(screen.text(1, 24, 8), "Deriving");
}

TEST_F(MessageLine, TildeAtAWaitAppendsTheScreenToDumpallAndIsTheKey) {
    screen.write(1, 1, "first line");
    backend.pushChar('~');
    backend.pushChar('~');
    EXPECT_EQ(waitMessage(console, false, "press"), '~');
    EXPECT_EQ(waitMessage(console, false, "again"), '~');
    const std::string dump = readFileBytes(dir.path() / "dumpall");
    // Two dumps of 25 rows, each row 80 one-byte characters plus a line end: 4050 bytes.
    ASSERT_EQ(dump.size(), 2u * 25 * 81);
    EXPECT_EQ(dump.substr(0, 11), "first line ");
    // Row 24 follows 23 rows of 81 bytes, so it starts at offset 1863.
    EXPECT_EQ(dump.substr(23 * 81, 5), "press");            // first dump, row 24
    EXPECT_EQ(dump.substr(25 * 81 + 23 * 81, 5), "again");  // second dump appended
}

TEST_F(MessageLine, NotesHistoryKeepsTheLastTwentyNewestFirst) {
    // Five messages more than the ring holds, so notes 1 to 5 are overwritten and 25 down to 6
    // remain.
    for (int i = 1; i <= 25; ++i) showMessage(console, false, "note ~" + std::to_string(i));
    backend.pushChar('x');
    showNotes(console);
    // The snapshot is taken at the closing wait, with list and prompt both on screen.
    const TextScreen& shown = backend.screensAtKeys().at(0);
    EXPECT_EQ(shown.text(1, 1, 36), "Dialogue window notes, newest first.");
    EXPECT_EQ(shown.rowText(2), std::string(80, ' '));
    EXPECT_EQ(shown.text(1, 3, 11), " 1 note 25 ");
    EXPECT_EQ(shown.text(1, 4, 11), " 2 note 24 ");
    EXPECT_EQ(shown.text(1, 22, 11), "20 note 6  ");
    EXPECT_EQ(shown.text(1, 24, 20), " <key> to continue  ");
    // Column 5 is inside the note's text, which is listed in plain white on black.
    EXPECT_EQ(shown.attrAt(5, 3), makeAttr(colour::kWhite, colour::kBlack));
}

TEST(NotesHistory, CutsMessagesTo77AndWrapsAfterTwentySlots) {
    NotesHistory h;
    EXPECT_EQ(h.newest(1), "");
    h.add(std::string(100, 'a'));
    EXPECT_EQ(h.newest(1).size(), 77u);
    // The first message went into slot 2; these twenty fill slots 3 to 20, then 1 and 2, so the
    // last one replaces it.
    for (int i = 0; i < 20; ++i) h.add(std::to_string(i));
    EXPECT_EQ(h.newest(1), "19");
    EXPECT_EQ(h.newest(20), "0");
    // Beyond the ring size the result is empty and does not wrap round to note 1.
    EXPECT_EQ(h.newest(21), "");
    h.clear();
    EXPECT_EQ(h.newest(1), "");
    EXPECT_EQ(h.newestSlot(), 1);
}

TEST_F(MessageLine, UnwritableDumpallIsReportedAndNothingElseHappens) {
    std::filesystem::create_directory(dir.path() / "dumpall");  // a folder cannot be appended to
    backend.pushChar('~');
    // The failed dump does not disturb the wait: the key is still returned.
    EXPECT_EQ(waitMessage(console, false, "press"), '~');
    EXPECT_EQ(backend.tones().size(), 2u);  // the error tone
    // The failure text has replaced "press" on the message line.
    EXPECT_EQ(screen.text(1, 24, 26), "Screen dump not written: c");
}

}  // namespace
}  // namespace difmix
