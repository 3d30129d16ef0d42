/*
 * Drives TextScreen through its public interface: each case builds a fresh screen, changes it with
 * writes, prints or window operations, then reads cells back. Single spots are checked through
 * text(), rowText(), charAt() and attrAt(), the whole screen through toString() and toMarkup().
 * Steps within a case build on the state left by the ones before, so the expected strings hold
 * only in this order of calls.
 */
#include "difmix/platform/text_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace difmix {
namespace {

TEST(TextScreen, WriteUsesCurrentAttributeAndClipsAtTheRightEdge) {
    TextScreen s;
    s.setColours(colour::kYellow, colour::kBlue);
    // Columns 76..80 take five letters; "fgh" would start at column 81 and is dropped.
    s.write(76, 3, "abcdefgh");
    EXPECT_EQ(s.text(76, 3, 5), "abcde");
    EXPECT_EQ(s.charAt(1, 4), ' ');  // no wrap onto the next row
    // Blue 1 in the high half and yellow 14 in the low half give 0x1E; the untouched neighbour
    // keeps the default 0x07.
    EXPECT_EQ(s.attrAt(76, 3), 0x1E);
    EXPECT_EQ(s.attrAt(75, 3), 0x07);
    s.write(1, 26, "x");  // below the screen: nothing, no crash
    // Text starting left of the screen is not shifted: a, b and c fall on columns -2, -1 and 0, so
    // only d shows, at column 1.
    s.write(-2, 1, "abcd");
    EXPECT_EQ(s.rowText(1).substr(0, 2), "d ");
}

TEST(TextScreen, ColourOperationsComposeTheAttributeByte) {
    TextScreen s;
    s.setColours(colour::kWhite, colour::kLightGrey);
    EXPECT_EQ(s.attr(), 0x7F);
    // Changing the foreground keeps the background: blink 0x80, background 0x70 and light red 0x0C
    // combine to 0xFC.
    s.textColor(colour::kLightRed + colour::kBlink);
    EXPECT_EQ(s.attr(), 0xFC);
    s.textBackground(9);  // only the low three bits of a background count
    EXPECT_EQ(attrBackground(s.attr()), 1);
    EXPECT_TRUE(attrBlink(s.attr()));
    // A foreground without kBlink clears the blink bit set before.
    s.textColor(colour::kYellow);
    EXPECT_FALSE(attrBlink(s.attr()));
    EXPECT_EQ(makeAttr(colour::kYellow, colour::kBlue), 0x1E);
}

TEST(TextScreen, ToStringGivesOneTrimmedLinePerRow) {
    TextScreen s;
    s.write(3, 1, "Title");
    s.write(80, 25, "Z");
    const std::string out = s.toString();
    // Seven characters and two line ends: leading blanks stay, and the blank second row shrinks to
    // its '\n'.
    EXPECT_EQ(out.substr(0, 9), "  Title\n\n");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 25);
    EXPECT_EQ(out.substr(out.size() - 81), std::string(79, ' ') + "Z\n");
}

TEST(TextScreen, PrintWrapsAndScrollsInsideTheWindowOnly) {
    TextScreen s;
    s.write(1, 1, "header");
    s.write(1, 25, "footer");
    // No gotoXY follows, so the text can land at (1,2) only if window() itself moves the cursor to
    // its top left corner.
    s.window(1, 2, 10, 4);
    s.print("0123456789ABCDE");  // wraps at column 10
    EXPECT_EQ(s.text(1, 2, 10), "0123456789");
    EXPECT_EQ(s.text(1, 3, 5), "ABCDE");
    // "line3" fills row 4, the last of the window; the next LF pushes the digits out, leaving
    // ABCDE, line3 and line4.
    s.print("\r\nline3\r\nline4");  // the fourth line scrolls rows 2..4 up
    EXPECT_EQ(s.text(1, 2, 5), "ABCDE");
    EXPECT_EQ(s.text(1, 3, 5), "line3");
    EXPECT_EQ(s.text(1, 4, 5), "line4");
    EXPECT_EQ(s.text(1, 1, 6), "header");
    EXPECT_EQ(s.text(1, 25, 6), "footer");
    EXPECT_EQ(s.text(11, 2, 3), "   ");
    s.print("\a\a");
    EXPECT_EQ(s.bellsRung(), 2u);
    EXPECT_EQ(s.text(6, 4, 2), "  ");  // the bell is not a character on screen
}

TEST(TextScreen, LineEndOnTheLastRowScrollsTheWholeScreen) {
    TextScreen s;
    s.write(1, 1, "first");
    s.write(1, 25, "last");
    s.gotoXY(1, 25);
    s.print("\n");
    EXPECT_EQ(s.text(1, 24, 4), "last");
    EXPECT_EQ(s.rowText(25), std::string(80, ' '));
    EXPECT_NE(s.text(1, 1, 5), "first");
}

TEST(TextScreen, WindowOperationsStayInsideTheWindow) {
    TextScreen s;
    // Each row gets its own letter over 20 columns, so a moved line is known by its letter and
    // columns 1..4 and 11..12 reveal any spill outside the window.
    for (int r = 1; r <= 6; ++r) s.write(1, r, std::string(20, static_cast<char>('a' + r - 1)));
    s.window(5, 2, 10, 5);
    s.setColours(colour::kWhite, colour::kBlue);

    s.gotoXY(7, 3);
    s.clearToEol();
    // Columns 7..10 are blanked; the c's at 5 and 6 lie left of the cursor and stay.
    EXPECT_EQ(s.text(1, 3, 12), "cccccc    cc");
    EXPECT_EQ(s.attrAt(7, 3), 0x1F);

    s.gotoXY(5, 2);
    s.insertLine();  // row 2 of the window blank, rows below shift, row 5 falls out
    EXPECT_EQ(s.text(1, 2, 12), "bbbb      bb");
    EXPECT_EQ(s.text(1, 3, 12), "ccccbbbbbbcc");
    // The gap cleared in row 3 travels down with its line.
    EXPECT_EQ(s.text(1, 4, 12), "ddddcc    dd");
    EXPECT_EQ(s.text(1, 5, 12), "eeeeddddddee");
    EXPECT_EQ(s.text(1, 6, 12), "ffffffffffff");

    // Reverses the shift of insertLine(), except that the e's pushed out of row 5 are lost and a
    // blank line takes their place.
    s.scrollUp(1);
    EXPECT_EQ(s.text(1, 2, 12), "bbbbbbbbbbbb");
    EXPECT_EQ(s.text(1, 5, 12), "eeee      ee");

    s.gotoXY(5, 2);
    s.deleteLine();
    EXPECT_EQ(s.text(1, 2, 12), "bbbbcc    bb");

    s.clrScr();
    EXPECT_EQ(s.text(1, 3, 12), "cccc      cc");
    EXPECT_EQ(s.cursorCol(), 5);
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(s.text(1, 1, 3), "aaa");

    // One bad corner rejects the whole call; the corners are not clamped.
    s.window(0, 1, 81, 25);  // not a window: ignored
    EXPECT_EQ(s.currentWindow(), (ScreenWindow{5, 2, 10, 5}));
    s.fullWindow();
    EXPECT_EQ(s.currentWindow(), ScreenWindow{});
}

TEST(TextScreen, RestoreBringsBackCharactersAndAttributes) {
    TextScreen s;
    s.setColours(colour::kYellow, colour::kBlue);
    s.write(10, 10, "keep");
    const ScreenImage saved = s.save();
    // Black on black makes the clear change attributes as well as characters, so restore() has to
    // bring back both.
    s.setColours(colour::kBlack, colour::kBlack);
    s.clrScr();
    s.restore(saved);
    EXPECT_EQ(s.text(10, 10, 4), "keep");
    EXPECT_EQ(s.attrAt(10, 10), 0x1E);
}

TEST(TextScreen, MarkupNamesEveryCellsColoursInOrderOfFirstAppearance) {
    TextScreen s;
    s.setColours(colour::kYellow + colour::kBlink, colour::kMagenta);
    // The hex escape ends at '!' because that is no hex digit; a letter a..f there would be read
    // as part of it.
    s.write(79, 1, "\xDA!");  // a box corner (code page 437) in the last two columns
    s.setColours(colour::kWhite, colour::kBlue);
    s.write(1, 2, "x");
    const std::string markup = s.toMarkup();
    const std::string blank(80, ' ');
    // Letters follow the scan from the top left, so the default attribute is "a" although nothing
    // was written in it.
    const std::string row1 = "|" + blank.substr(2) + "\u250C!|\n " + std::string(78, 'a') + "bb \n";
    const std::string row2 = "|x" + blank.substr(1) + "|\n c" + std::string(79, 'a') + " \n";
    EXPECT_EQ(markup.substr(0, row1.size() + row2.size()), row1 + row2);
    EXPECT_TRUE(
        markup.ends_with("a: light grey on black\nb: blinking yellow on magenta\n"
                         "c: white on blue\n"))
        << markup.substr(markup.size() - 80);
}

}  // namespace
}  // namespace difmix
