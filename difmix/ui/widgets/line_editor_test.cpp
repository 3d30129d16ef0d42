/*
 * Checks the one-line editor at two levels. The LineEditor tests hand keys straight to handle()
 * and look at the text, cursor, end code and beep count, with no screen involved. The EditLine and
 * GeneralInput tests queue keys in a HeadlessBackend, run the edit, and then check the TextScreen,
 * the screens recorded as keys were read, and the calls of the clock callback. The queue must be
 * filled before the edit starts and must end in a terminator, because the edit returns on nothing
 * else.
 */
#include "difmix/ui/widgets/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "difmix/platform/headless_backend.h"

namespace difmix {
namespace {

// The cast gives a code in 0..255 even where plain char is signed.
Key ch(char c) {
    return charKey(static_cast<unsigned char>(c));
}
// The control code is the letter's place in the alphabet: 'D' gives 4 and 'Q' gives 17.
Key ctl(char letter) {
    return ctrlKey(letter);
}
// A key known by its scan code and not by a character. The editor may map it to a control code, as
// Down becomes ^X (24), or end at once with the scan code itself.
Key ext(unsigned char scanCode) {
    return extendedKey(scanCode);
}

// The kinds of input the table needs. CellKeep, Title and Ten keep the starting text when a
// printable key comes first, so their rows can test moving, inserting and deleting inside it.
enum class Field { Cell, CellKeep, Answer, RightCell, Title, Ten };

// Starts from the EditParams defaults and sets what differs, so a change of those defaults reaches
// the table rows too.
EditParams paramsFor(Field f) {
    EditParams p;  // a cell: 9 characters, left-aligned, cleared by the first printable key
    switch (f) {
        case Field::Cell:
            break;
        case Field::CellKeep:
            p.clearOnFirstKey = false;
            break;
        case Field::Answer:
            p.maxLength = 13;
            p.terminators = answerTerminators();
            break;
        case Field::RightCell:
            p.leftAligned = false;
            break;
        case Field::Title:
            p.maxLength = 60;
            p.clearOnFirstKey = false;
            p.terminators = titleTerminators();
            break;
        // Ten characters, so that the starting text "0123456789" fills the field exactly: an
        // insert at 5 pushes the 9 out, and one at 10 has no place and beeps.
        case Field::Ten:
            p.maxLength = 10;
            p.clearOnFirstKey = false;
            break;
    }
    return p;
}

// One row: an editor is built from start and position, gets the keys in order, and must then show
// text, pos and beeps. A key that ends the edit has to be the last one of its row.
struct EditCase {
    const char* name;
    Field field;
    const char* start;
    int position;
    std::vector<Key> keys;
    const char* text;
    int pos;
    int code;  // key code when the edit ends; -1: the keys do not end it
    // A row that leaves this off still demands that no bell was rung.
    int beeps = 0;
};

// Cursor keys at the ends of the text show how moving turns into leaving. Right on "12" goes from
// 1 to 2 and then ends with 6, the code of ^F, though Right itself maps to ^D. Left goes from 1 to
// 0, then to -1, and ends with 1 on the third press; a right-aligned field has no -1 and ends from
// 0.
TEST(LineEditor, KeysTable) {
    // In the ^Q^L row the leading ^Q^D uses up the first key, so 3 and 4 are added to "12" instead
    // of replacing it. ^H then leaves "123", ^G finds nothing to its right, and ^Q^L brings back
    // "12" with the cursor at 0.
    const EditCase cases[] = {
        {"digit first replaces the text", Field::Cell, "1000", 4, {ch('5'), ch('\r')}, "5", 1, 13},
        {"space first keeps the text and ends", Field::Cell, "1000", 0, {ch(' ')}, "1000", 0, 32},
        {"Enter first keeps the text", Field::Cell, "1000", 0, {ch('\r')}, "1000", 0, 13},
        {"'!' is the lowest clearing key", Field::Cell, "1000", 0, {ch('!')}, "!", 1, -1},
        {"'{' does not clear", Field::Cell, "1000", 0, {ch('{')}, "{1000", 1, -1},
        {"a control key first keeps the text",
         Field::Cell,
         "1000",
         0,
         {ctl('D'), ch('7')},
         "17000",
         2,
         -1},
        {"only the first key clears", Field::Cell, "12", 0, {ch('3'), ch('4')}, "34", 2, -1},
        {"^Q^L restores the starting text",
         Field::Cell,
         "12",
         0,
         {ctl('Q'), ctl('D'), ch('3'), ch('4'), ctl('H'), ctl('G'), ctl('Q'), ctl('L')},
         "12",
         0,
         -1},
        {"backspace at the start beeps",
         Field::Cell,
         "12",
         0,
         {ctl('H'), ch('\r')},
         "12",
         0,
         13,
         1},
        {"DEL character deletes left", Field::CellKeep, "123", 3, {charKey(127)}, "12", 2, -1},
        {"scan code 14 is backspace", Field::CellKeep, "123", 3, {ext(14)}, "12", 2, -1},
        {"insert into a full field drops the last character",
         Field::Ten,
         "0123456789",
         5,
         {ch('x')},
         "01234x5678",
         6,
         -1},
        {"no insert at the maximum length",
         Field::Ten,
         "0123456789",
         10,
         {ch('x')},
         "0123456789",
         10,
         -1,
         1},
        {"start text longer than the field is cut",
         Field::CellKeep,
         "0123456789AB",
         12,
         {},
         "012345678",
         9,
         -1},
        {"Down ends a one-line answer", Field::Answer, "abc", 0, {ext(scan::kDown)}, "abc", 0, 24},
        {"Up is not an answer terminator: beep",
         Field::Answer,
         "abc",
         0,
         {ext(scan::kUp)},
         "abc",
         0,
         -1,
         1},
        {"Up ends a cell edit as ^E", Field::Cell, "1", 0, {ext(scan::kUp)}, "1", 0, 5},
        {"Right moves, then at the end is next cell",
         Field::Cell,
         "12",
         1,
         {ext(scan::kRight), ext(scan::kRight)},
         "12",
         2,
         6},
        {"^D at the end of an answer is no terminator",
         Field::Answer,
         "ab",
         2,
         {ctl('D')},
         "ab",
         2,
         -1},
        {"Left reaches -1, then previous cell",
         Field::Cell,
         "12",
         1,
         {ext(scan::kLeft), ext(scan::kLeft), ext(scan::kLeft)},
         "12",
         -1,
         1},
        {"typing at -1 inserts at the start",
         Field::CellKeep,
         "12",
         0,
         {ctl('S'), ch('9')},
         "912",
         1,
         -1},
        {"right-aligned: ^S at 0 is previous cell",
         Field::RightCell,
         "12",
         1,
         {ctl('S'), ctl('S')},
         "12",
         0,
         1},
        {"^A walks word starts, then previous cell",
         Field::CellKeep,
         "ab  cd",
         6,
         {ctl('A'), ctl('A'), ctl('A')},
         "ab  cd",
         0,
         1},
        {"^A stops after one word", Field::CellKeep, "ab  cd", 5, {ctl('A')}, "ab  cd", 4, -1},
        {"^F skips a word and its blanks",
         Field::CellKeep,
         "ab  cd",
         0,
         {ctl('F')},
         "ab  cd",
         4,
         -1},
        {"^F to the end, then next cell",
         Field::CellKeep,
         "ab  cd",
         1,
         {ctl('F'), ctl('F'), ctl('F')},
         "ab  cd",
         6,
         6},
        {"^G deletes right of the cursor", Field::CellKeep, "abc", 1, {ctl('G')}, "ac", 1, -1},
        {"Del key is ^G", Field::CellKeep, "abc", 1, {ext(scan::kDel)}, "ac", 1, -1},
        {"^G at the end changes nothing", Field::CellKeep, "abc", 3, {ctl('G')}, "abc", 3, -1},
        {"^K ends even a one-line answer", Field::Answer, "abc", 1, {ctl('K')}, "abc", 1, 11},
        {"^Q^S and ^Q^D jump to the ends",
         Field::CellKeep,
         "abcd",
         2,
         {ctl('Q'), ctl('S'), ch('x'), ctl('Q'), ctl('D'), ch('y')},
         "xabcdy",
         6,
         -1},
        {"^Q^Y deletes to the end",
         Field::CellKeep,
         "abcdef",
         2,
         {ctl('Q'), ctl('Y')},
         "ab",
         2,
         -1},
        {"^Q then Right (mapped ^D) is end of text",
         Field::CellKeep,
         "abcd",
         0,
         {ctl('Q'), ext(scan::kRight)},
         "abcd",
         4,
         -1},
        {"^Q is a cell terminator only after its pair",
         Field::CellKeep,
         "ab",
         0,
         {ctl('Q'), ch('z'), ch('q')},
         "qab",
         1,
         -1},
        {"^T deletes a word, then the blanks",
         Field::CellKeep,
         "abc  def",
         0,
         {ctl('T'), ctl('T')},
         "def",
         0,
         -1},
        {"^T at the end beeps", Field::CellKeep, "abc", 3, {ctl('T')}, "abc", 3, -1, 1},
        {"^T inside a word deletes to the blank",
         Field::CellKeep,
         "abc def",
         1,
         {ctl('T')},
         "a def",
         1,
         -1},
        {"unhandled control key beeps", Field::Answer, "ab", 0, {ctl('B')}, "ab", 0, -1, 1},
        {"code page 437 letter is not typed",
         Field::Answer,
         "ab",
         0,
         {charKey(0x82)},
         "ab",
         0,
         -1,
         1},
        {"F1 ends at once with its scan code",
         Field::Answer,
         "ab",
         0,
         {ext(scan::kF1)},
         "ab",
         0,
         59},
        {"Ins is unmapped: ends at once", Field::Cell, "ab", 0, {ext(scan::kIns)}, "ab", 0, 82},
        {"PgDn is ^C", Field::Cell, "ab", 0, {ext(scan::kPgDn)}, "ab", 0, 3},
        {"space is typed into a title",
         Field::Title,
         "a",
         1,
         {ch(' '), ch('b'), ch('\r')},
         "a b",
         3,
         13},
        {"space ends a cell edit", Field::CellKeep, "a", 1, {ch(' ')}, "a", 1, 32},
        {"~ ends a cell edit", Field::CellKeep, "a", 1, {ch('~')}, "a", 1, 126},
        {"Esc ends a cell edit", Field::CellKeep, "a", 1, {charKey(27)}, "a", 1, 27},
    };
    for (const auto& c : cases) {
        // A new editor for each row, since the first-key and ^Q states would otherwise carry over.
        // Cutting an overlong text happens here in the constructor: the row with 12 characters
        // sends no keys and still expects 9, with the cursor brought back from 12 to 9.
        LineEditor ed(c.start, c.position, paramsFor(c.field));
        bool ended = false;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // Catches a key that ends the edit too early. Being an ASSERT, it leaves the whole
            // test, so the rows after a failing one do not run.
            ASSERT_FALSE(ended) << c.name << ": ended before key " << i;
            ended = ed.handle(c.keys[i]);
        }
        EXPECT_EQ(ed.text(), c.text) << c.name;
        EXPECT_EQ(ed.position(), c.pos) << c.name;
        // Checks both directions: a row with a code must end, and a row with -1 must still be open
        // after its last key.
        EXPECT_EQ(ended, c.code >= 0) << c.name;
        // An edit still open has no end code to compare, and -1 could never equal an unsigned
        // char.
        if (c.code >= 0) {
            EXPECT_EQ(ed.keyCode(), c.code) << c.name;
        }
        EXPECT_EQ(ed.beeps(), c.beeps) << c.name;
    }
}

// Home, PgUp, End and PgDn all end a cell edit with code 3, so the caller can tell them apart by
// the letter alone.
TEST(LineEditor, KeyCharacterAndCaseMoveLetter) {
    struct Case {
        unsigned char scan;
        char letter;
    };
    for (Case c : {Case{scan::kHome, 'H'}, Case{scan::kPgUp, 'U'}, Case{scan::kEnd, 'E'},
                   Case{scan::kPgDn, 'D'}}) {
        LineEditor ed("1", 0, EditParams{});
        ASSERT_TRUE(ed.handle(ext(c.scan)));
        EXPECT_EQ(ed.keyCode(), 3);
        EXPECT_EQ(ed.keyChar(), 0);
        EXPECT_EQ(ed.caseMove(), c.letter);
    }
    LineEditor ed("1", 0, EditParams{});
    ASSERT_TRUE(ed.handle(ch('\r')));
    // Enter is a character key and fills both keyChar and keyCode, while the mapped keys above
    // leave keyChar at 0.
    EXPECT_EQ(ed.keyChar(), 13);
    EXPECT_EQ(ed.caseMove(), 0);
}

TEST(LineEditor, TerminatorSets) {
    const TerminatorSet cell = cellTerminators();
    // Spelled out again code by code, so the test does not lean on the function it checks. The
    // gaps at 4, 7, 8, 19 and 20 are ^D, ^G, ^H, ^S and ^T, which must stay free to move and
    // delete within a cell.
    for (int c = 0; c < 256; ++c) {
        bool expected = c == 1 || c == 2 || c == 3 || c == 5 || c == 6 || (c >= 9 && c <= 18) ||
                        (c >= 21 && c <= 27) || c == 32 || c == 126;
        EXPECT_EQ(cell.test(static_cast<std::size_t>(c)), expected) << c;
    }
    TerminatorSet title = cell;
    title.reset(32);
    EXPECT_EQ(titleTerminators(), title);
    EXPECT_EQ(answerTerminators().count(), 4u);
    EXPECT_TRUE(answerTerminators().test(24));
    // Two members in all, together with 13 and 27 both present, pin the set down completely.
    EXPECT_EQ(caseListTerminators().count(), 2u);
    EXPECT_TRUE(caseListTerminators().test(13) && caseListTerminators().test(27));
}

TEST(EditLine, DrawsTheFieldAndRingsTheBell) {
    TextScreen screen;
    HeadlessBackend backend;
    backend.attach(screen);
    EditParams p;
    p.col = 31;
    p.row = 4;
    backend.pushText("25");
    backend.pushKey(ctl('Q'));
    backend.pushKey(ctl('S'));
    backend.pushKey(ctl('H'));  // at position 0: beep
    backend.pushKey(ctl('Q'));
    backend.pushKey(ctl('D'));
    backend.pushChar('\r');
    // The default parameters clear on the first printable key, so the 2 replaces "1000" and the 5
    // is added to it.
    EditResult r = editLine(screen, backend, "1000", 0, p);
    EXPECT_EQ(r.text, "25");
    EXPECT_EQ(r.keyCode, 13);
    EXPECT_EQ(backend.bells(), 1);
    // Reads one column more on either side of the nine-wide field (31..39), so drawing outside it
    // would show.
    EXPECT_EQ(screen.text(30, 4, 11), " 25        ");
    EXPECT_EQ(screen.attrAt(31, 4), makeAttr(colour::kYellow, colour::kBlack));
    // Column 31 plus position 2, after ^Q^D went back to the end of "25".
    EXPECT_EQ(screen.cursorCol(), 33);
    EXPECT_EQ(screen.cursorRow(), 4);
    // What the user saw while typing: the start text, then the replaced text.
    ASSERT_EQ(backend.screensAtKeys().size(), 8u);
    // Entry n is the screen just before key n took effect, counting from 0. Entry 1 thus shows the
    // 2 alone, and entry 5 the cursor back at position 0 after ^Q^S and the refused ^H.
    EXPECT_EQ(backend.screensAtKeys()[0].text(31, 4, 9), "1000     ");
    EXPECT_EQ(backend.screensAtKeys()[1].text(31, 4, 9), "2        ");
    EXPECT_EQ(backend.screensAtKeys()[5].cursorCol(), 31);
}

TEST(EditLine, RightAlignedFieldAndCursor) {
    TextScreen screen;
    HeadlessBackend backend;
    backend.attach(screen);
    EditParams p;
    p.col = 11;
    p.row = 6;
    p.leftAligned = false;
    p.fill = '.';
    p.clearOnFirstKey = false;
    backend.pushKey(ctl('S'));
    backend.pushChar('\r');
    EditResult r = editLine(screen, backend, "abc", 3, p);
    EXPECT_EQ(screen.text(11, 6, 9), "......abc");
    EXPECT_EQ(r.position, 2);
    // The field starts at 11, six fill characters stand before "abc", and ^S moved the cursor from
    // 3 to 2, which gives column 19.
    EXPECT_EQ(screen.cursorCol(), 11 + 6 + 2);
}

TEST(EditLine, RefreshesTheClockWhileWaiting) {
    TextScreen screen;
    HeadlessBackend backend;
    backend.attach(screen);
    int refreshes = 0;
    EditParams p;
    p.col = 5;
    p.row = 10;
    // The clock callback moves the cursor, as writing the header does.
    auto clock = [&] {
        ++refreshes;
        screen.gotoXY(2, 1);
    };
    // The wait passes two full seconds, at 1000 and 2000 ms, and the key comes before the third.
    backend.pushKey(ch('\r'), 2500);  // a key 2.5 s after the start at 9:05:07.00
    editLine(screen, backend, "", 0, p, clock);
    EXPECT_EQ(refreshes, 1 + 2);  // once at the start, then at 9:05:08 and 9:05:09
    ASSERT_EQ(backend.screensAtKeys().size(), 1u);
    // The callback left the cursor at 2,1; finding it at the field when the key is read proves
    // that editLine put it back.
    EXPECT_EQ(backend.screensAtKeys()[0].cursorCol(), 5);
    EXPECT_EQ(backend.screensAtKeys()[0].cursorRow(), 10);
}

TEST(EditLine, RewritesTheClockAtEachNewSecondWhateverTheStart) {
    TextScreen screen;
    HeadlessBackend backend;
    backend.attach(screen);
    backend.setTime(9, 5, 7, 40);  // 0.6 s before the next second
    std::vector<std::string> shown;
    auto clock = [&] {
        const TimeOfDay t = backend.timeOfDay();
        // Hundredths are not padded, so a full second reads "8.0".
        shown.push_back(std::to_string(t.second) + "." + std::to_string(t.hundredths));
    };
    // 7.40 plus 1.7 s is 9.10, so the seconds 8 and 9 begin during the wait and 10 does not.
    backend.pushKey(ch('\r'), 1700);
    editLine(screen, backend, "", 0, EditParams{}, clock);
    EXPECT_EQ(shown, (std::vector<std::string>{"7.40", "8.0", "9.0"}));
}

TEST(GeneralInput, AtTheCursorWithAnswerKeys) {
    TextScreen screen;
    HeadlessBackend backend;
    backend.attach(screen);
    screen.gotoXY(40, 24);
    backend.pushKey(ext(scan::kDown));
    EditResult r = generalInput(screen, backend, "kqzstuff.var");
    EXPECT_EQ(r.text, "kqzstuff.var");
    EXPECT_EQ(r.keyChar, 0);
    EXPECT_EQ(r.keyCode, 24);
    // The prefilled name has 12 characters, so the 13-wide field ends in one blank. Down is not a
    // printable key and leaves the name as it was.
    EXPECT_EQ(screen.text(40, 24, 13), "kqzstuff.var ");

    // generalInput takes its place from the cursor, which the first answer may have moved, so it
    // is set again.
    screen.gotoXY(40, 24);
    backend.pushText("x.var");
    backend.pushChar(' ');
    // The x clears the prefilled name, and the space ends the answer without becoming part of it.
    r = generalInput(screen, backend, "kqzstuff.var");
    EXPECT_EQ(r.text, "x.var");
    EXPECT_EQ(r.keyCode, 32);
}

}  // namespace
}  // namespace difmix
