/*
 * Runs the message dialogue and the sheet painter on the headless backend, which takes scripted
 * keys and records tones, bells, elapsed time and the screen. The dialogue's drawing calls are
 * checked through a recording painter, so those checks need no cell table. The real painter is
 * tested separately on a freshly built table, by reading characters and attributes back from the
 * screen.
 */
#include "difmix/ui/message_dialogue.h"

#include "difmix/model/cell_table.h"
#include "difmix/ui/console_test_fixture.h"

namespace difmix {
namespace {

// Records the cell numbers and the count of redraws instead of drawing. The look and the on/off
// flag are dropped, so it shows that a call was passed on, not how it would appear.
class Painter : public FieldPainter {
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
    // The tilde only marks the bold letter and takes up no column: "Deriving ~q" fills ten
    // columns.
    EXPECT_EQ(screen.text(1, 24, 10), "Deriving q");
    // No screen was captured at a key, so the note did not wait for one.
    EXPECT_TRUE(backend.screensAtKeys().empty());
    backend.pushChar('d');
    backend.pushExtended(scan::kDel);
    const DialogueKey k = d.askKey("resolve conflicts: ~Delete", true);
    EXPECT_EQ(k.ch, 'd');  // not upper-cased
    EXPECT_EQ(d.readKey().scan, scan::kDel);
    // The history keeps the raw text with its tildes, and 1 is the newest entry.
    EXPECT_EQ(console.notes().newest(1), "resolve conflicts: ~Delete");
    EXPECT_EQ(console.notes().newest(2), "Deriving ~q");
    // Only the question asked for a beep; the note before it stays silent.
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
    // A single 3, although cell 3 was drawn twice: the call made before setPainter is not
    // replayed.
    EXPECT_EQ(p.fields, std::vector<int>{3});
    EXPECT_EQ(p.labels, std::vector<int>{2});
    EXPECT_EQ(p.redraws, 1);
}

TEST_F(Dialogue, SheetPainterDrawsEachLookInItsColours) {
    CellTable table;
    table.build();
    SheetFieldPainter painter(screen, table);
    // Cell 4 (spc, "1000") has its field at columns 31..40 of row 4.
    struct Case {
        FieldLook look;
        std::uint8_t attr;
    };
    const Case cases[] = {
        {FieldLook::Derived, makeAttr(colour::kWhite, colour::kBlack)},
        {FieldLook::Cleared, makeAttr(colour::kLightRed, colour::kBlack)},
        {FieldLook::Highlighted, makeAttr(colour::kYellow, colour::kMagenta)},
        {FieldLook::Blinking, makeAttr(colour::kYellow + colour::kBlink, colour::kMagenta)},
        {FieldLook::Independent, makeAttr(colour::kYellow, colour::kBlack)},
    };
    // Green on black belongs to none of the looks, so finding it again after each drawing proves
    // that the attribute was restored.
    screen.setColours(colour::kGreen, colour::kBlack);
    for (const Case& c : cases) {
        painter.drawField(4, c.look);
        EXPECT_EQ(screen.text(31, 4, 10), "      1000");
        // Column 40 holds the last digit of the right-aligned "1000", so a visible character is
        // checked.
        EXPECT_EQ(screen.attrAt(40, 4), c.attr) << static_cast<int>(c.look);
        EXPECT_EQ(screen.attr(), makeAttr(colour::kGreen, colour::kBlack));
    }
    painter.highlightLabel(4, true);  // striped: every second character on black
    // The label is in row 3, one above the field. Two neighbouring columns tell striped from
    // plain.
    EXPECT_EQ(attrBackground(screen.attrAt(33, 3)), colour::kBlack);
    EXPECT_NE(attrBackground(screen.attrAt(34, 3)), colour::kBlack);
    painter.highlightLabel(4, false);
    EXPECT_EQ(screen.attrAt(33, 3), screen.attrAt(34, 3));
}

}  // namespace
}  // namespace difmix
