/*
 * Exercises MessageDialogue against a headless console: messages must reach row 24 and the notes
 * history, keys must come back untouched, and drawing requests must be passed to whatever painter
 * is plugged in. Keys are queued before the call that reads them, since nobody types during a
 * test.
 */
#include "difmix/ui/widgets/message_dialogue.h"

#include "difmix/ui/widgets/console_test_fixture.h"

namespace difmix {
namespace {

// Records each forwarded call instead of drawing, so the test can compare cells and counts.
class Painter : public SheetPainter {
  public:
    void drawField(std::uint8_t cell, FieldLook) override { fields.push_back(cell); }
    void redrawFields() override { ++redraws; }
    void highlightLabel(std::uint8_t cell, bool) override { labels.push_back(cell); }
    std::vector<int> fields, labels;
    int redraws = 0;
};

using Dialogue = ConsoleTest;

TEST_F(Dialogue, NotesPauseHalfASecondAndQuestionsReturnTheKeyAsTyped) {
    MessageDialogue d(console);
    d.note("Deriving ~q");
    EXPECT_EQ(backend.elapsedMs(), 500);
    EXPECT_EQ(screen.text(1, 24, 10), "Deriving q");
    // No screen was captured at a key read, so the note only paused.
    EXPECT_TRUE(backend.screensAtKeys().empty());
    backend.pushChar('d');
    backend.pushExtended(scan::kDel);
    const DialogueKey k = d.askKey("resolve conflicts: ~Delete", true);
    EXPECT_EQ(k.ch, 'd');  // not upper-cased
    EXPECT_EQ(d.readKey().scan, scan::kDel);
    // The history keeps the "~" marks; they are dropped only for display.
    EXPECT_EQ(console.notes().newest(1), "resolve conflicts: ~Delete");
    EXPECT_EQ(console.notes().newest(2), "Deriving ~q");
    // The single tone comes from askKey, the one call here that asked for a beep.
    EXPECT_EQ(backend.tones().size(), 1u);
}

TEST_F(Dialogue, GuardedPowerTextGoesToTheCursorAndDrawingToThePainter) {
    MessageDialogue d(console);
    d.drawField(3, FieldLook::Derived);  // no painter yet: nothing happens
    screen.gotoXY(5, 10);
    d.bell();
    d.writeAtCursor("Exponential overflow");
    EXPECT_EQ(screen.text(5, 10, 20), "Exponential overflow");
    EXPECT_EQ(backend.bells(), 1);
    Painter p;
    d.setPainter(&p);
    d.drawField(3, FieldLook::Cleared);
    d.highlightLabel(2, true);
    d.redrawFields();
    EXPECT_EQ(p.fields, std::vector<int>{3});
    EXPECT_EQ(p.labels, std::vector<int>{2});
    EXPECT_EQ(p.redraws, 1);
}

}  // namespace
}  // namespace difmix
