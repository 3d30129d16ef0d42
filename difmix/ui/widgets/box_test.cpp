/*
 * Tests the clipping arithmetic by itself, as a table of wanted sizes and titles, and then what
 * drawBox puts on the screen after the same clipping. Frames are compared as code page 437 bytes
 * and colours as attribute numbers. Cells just outside a clipped box are read too, to show that
 * nothing spills over.
 */
#include "difmix/ui/widgets/box.h"

#include "difmix/ui/widgets/console_test_fixture.h"

namespace difmix {
namespace {

// The last two rows stand on either side of the title rule: "Main menu" has 9 characters and needs
// a width of 11.
TEST(ClipBox, KeepsTheBoxOnTheScreenAboveTheHelpRow) {
    struct Case {
        int col, row, width, height;
        const char* title;
        int wantWidth, wantHeight;
        const char* wantTitle;
    };
    const Case cases[] = {
        {10, 3, 20, 10, "Menu", 20, 10, "Menu"},
        {1, 1, 99, 30, "", 80, 24, ""},             // capped at 80 x 24
        {75, 3, 10, 5, "", 5, 5, ""},               // 75 + 10 - 1 > 80: width 80 - 75
        {10, 20, 10, 8, "", 10, 4, ""},             // 20 + 8 - 1 > 24: height 24 - 20
        {10, 3, 5, 3, "Main menu", 5, 3, "error"},  // title + 2 does not fit
        {10, 3, 11, 3, "Main menu", 11, 3, "Main menu"},
    };
    for (const Case& c : cases) {
        const BoxGeometry g = clipBox(c.col, c.row, c.width, c.height, c.title);
        EXPECT_EQ(g.width, c.wantWidth) << c.col << "," << c.row;
        EXPECT_EQ(g.height, c.wantHeight) << c.col << "," << c.row;
        EXPECT_EQ(g.title, c.wantTitle) << c.col << "," << c.row;
    }
}

using DrawBox = ConsoleTest;

TEST_F(DrawBox, FrameKindsAndColourLettersGiveCharactersAndAttributes) {
    // The first letter colours the border, the second the title.
    drawBox(console, 2, 2, 12, 4, FrameKind::Double, "RH", "Hi");
    EXPECT_EQ(screen.text(2, 2, 12), "\xC9\xCD\xCD\xCD\xCD Hi \xCD\xCD\xBB");
    EXPECT_EQ(screen.text(2, 3, 12), "\xBA          \xBA");
    EXPECT_EQ(screen.text(2, 5, 12), "\xC8" + std::string(10, '\xCD') + "\xBC");
    EXPECT_EQ(screen.attrAt(2, 2), 31);  // reverse border
    EXPECT_EQ(screen.attrAt(8, 2), 15);  // highlight title
    // With one letter only, the title's colour falls back to normal. Of the two blanks around the
    // empty title the first lands in column 21 and the second falls on the corner, where it is
    // skipped.
    drawBox(console, 20, 10, 3, 3, FrameKind::Solid, "N", "");
    EXPECT_EQ(screen.text(20, 10, 3), "\xDB \xDB");  // an empty title leaves a blank
    EXPECT_EQ(screen.text(20, 12, 3), "\xDB\xDB\xDB");
    EXPECT_EQ(screen.attrAt(20, 12), 3);
}

TEST_F(DrawBox, ErrorTitleAndClippedBoxesStayInsideTheirFrame) {
    drawBox(console, 1, 1, 5, 3, FrameKind::Single, "NN", "too long");
    // The literal is split after the corner because a hex escape would swallow the "e" of "err" as
    // another digit.
    EXPECT_EQ(screen.text(1, 1, 6),
              "\xDA"
              "err\xBF ");  // "error" stops at the corners
    drawBox(console, 78, 22, 10, 10, FrameKind::Single, "NN", "");
    // Width 80 - 78 = 2, height 24 - 22 = 2: just the four corners, row 24 untouched.
    EXPECT_EQ(screen.text(78, 22, 2), "\xDA\xBF");
    EXPECT_EQ(screen.text(78, 23, 2), "\xC0\xD9");
    EXPECT_EQ(screen.rowText(24), std::string(80, ' '));
    // Width 80 - 80 = 0, so not even a corner is drawn.
    drawBox(console, 80, 5, 10, 5, FrameKind::Single, "NN", "");  // nothing left to draw
    EXPECT_EQ(screen.charAt(80, 5), ' ');
}

}  // namespace
}  // namespace difmix
