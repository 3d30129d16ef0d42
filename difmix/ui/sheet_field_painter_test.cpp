/*
 * Checks the painter against an in-memory screen and a freshly built cell table, with no session
 * or engine. One cell is drawn in each look in turn, comparing its text, its colours and the
 * attribute left behind; its label is then striped and restored.
 */
#include "difmix/ui/sheet_field_painter.h"

#include <gtest/gtest.h>

#include "difmix/cases/cell_table.h"
#include "difmix/platform/text_screen.h"

namespace difmix {
namespace {

TEST(SheetFieldPainter, DrawsEachLookInItsColours) {
    TextScreen screen;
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
    // Green on black belongs to none of the looks, so finding it again after each draw shows that
    // the painter restored the attribute.
    screen.setColours(colour::kGreen, colour::kBlack);
    for (const Case& c : cases) {
        painter.drawField(4, c.look);
        // The value is right-aligned: six blanks and four digits fill the ten columns, so column
        // 40 holds the last digit.
        EXPECT_EQ(screen.text(31, 4, 10), "      1000");
        EXPECT_EQ(screen.attrAt(40, 4), c.attr) << static_cast<int>(c.look);
        EXPECT_EQ(screen.attr(), makeAttr(colour::kGreen, colour::kBlack));
    }
    painter.highlightLabel(4, true);  // striped: every second character on black
    EXPECT_EQ(attrBackground(screen.attrAt(33, 3)), colour::kBlack);
    EXPECT_NE(attrBackground(screen.attrAt(34, 3)), colour::kBlack);
    painter.highlightLabel(4, false);
    // Neighbouring columns differ while striped, so equal attributes show the stripes are gone.
    EXPECT_EQ(screen.attrAt(33, 3), screen.attrAt(34, 3));
}

}  // namespace
}  // namespace difmix
