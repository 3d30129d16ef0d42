// The key decoder on the byte sequences terminals send, from their own documentation: xterm's
// control sequences (normal and application cursor mode), vt220 (which tmux and screen send
// whatever TERM says), rxvt, and the Linux console's keymap.
#include "difmix/platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace difmix {
namespace {

// Everything `bytes` gives when they arrive at once and the line then stays quiet.
std::vector<Key> decode(std::string_view bytes) {
    KeyDecoder d;
    for (unsigned char b : bytes) d.feed(b, 0);
    std::vector<Key> keys;
    while (auto k = d.next(1000)) keys.push_back(*k);
    EXPECT_TRUE(d.empty());
    return keys;
}

std::string show(const std::vector<Key>& keys) {
    std::string out;
    for (const Key& k : keys)
        out += k.extended() ? "[" + std::to_string(k.scan) + "]" : "'" + std::to_string(k.ch) + "'";
    return out;
}

Key ext(unsigned char s) {
    return extendedKey(s);
}

TEST(KeyDecoder, SequencesOfTheCommonTerminals) {
    struct Case {
        const char* terminal;
        std::string bytes;
        Key key;
    };
    const Case cases[] = {
        // xterm, normal cursor mode, and its Home/End
        {"xterm Up", "\x1b[A", ext(scan::kUp)},
        {"xterm Down", "\x1b[B", ext(scan::kDown)},
        {"xterm Right", "\x1b[C", ext(scan::kRight)},
        {"xterm Left", "\x1b[D", ext(scan::kLeft)},
        {"xterm Home", "\x1b[H", ext(scan::kHome)},
        {"xterm End", "\x1b[F", ext(scan::kEnd)},
        // xterm, application cursor mode (what curses' keypad mode switches on)
        {"xterm app Up", "\x1bOA", ext(scan::kUp)},
        {"xterm app Left", "\x1bOD", ext(scan::kLeft)},
        {"xterm app Home", "\x1bOH", ext(scan::kHome)},
        {"xterm app End", "\x1bOF", ext(scan::kEnd)},
        {"xterm keypad Enter", "\x1bOM", charKey(keych::kEnter)},
        // xterm function keys: F1..F4 as SS3, F5.. as numbered sequences
        {"xterm F1", "\x1bOP", ext(scan::kF1)},
        {"xterm F2", "\x1bOQ", ext(scan::kF2)},
        {"xterm F3", "\x1bOR", ext(scan::kF3)},
        {"xterm F4", "\x1bOS", ext(scan::kF4)},
        {"xterm F5", "\x1b[15~", ext(scan::kF5)},
        {"xterm F6", "\x1b[17~", ext(scan::kF6)},
        {"xterm F7", "\x1b[18~", ext(scan::kF7)},
        {"xterm F8", "\x1b[19~", ext(scan::kF8)},
        {"xterm F9", "\x1b[20~", ext(scan::kF9)},
        {"xterm F10", "\x1b[21~", ext(scan::kF10)},
        {"xterm F11", "\x1b[23~", ext(scan::kF11)},
        {"xterm F12", "\x1b[24~", ext(scan::kF12)},
        {"xterm Shift-Tab", "\x1b[Z", ext(scan::kShiftTab)},
        {"xterm F1 with a 1; prefix", "\x1b[1P", ext(scan::kF1)},
        // vt220 editing keys, as tmux and screen send them
        {"vt220 Home (tmux, screen)", "\x1b[1~", ext(scan::kHome)},
        {"vt220 Insert", "\x1b[2~", ext(scan::kIns)},
        {"vt220 Delete", "\x1b[3~", ext(scan::kDel)},
        {"vt220 End (tmux, screen)", "\x1b[4~", ext(scan::kEnd)},
        {"vt220 PgUp", "\x1b[5~", ext(scan::kPgUp)},
        {"vt220 PgDn", "\x1b[6~", ext(scan::kPgDn)},
        // rxvt
        {"rxvt Home", "\x1b[7~", ext(scan::kHome)},
        {"rxvt End", "\x1b[8~", ext(scan::kEnd)},
        {"rxvt F1", "\x1b[11~", ext(scan::kF1)},
        {"rxvt F2", "\x1b[12~", ext(scan::kF2)},
        {"rxvt F3", "\x1b[13~", ext(scan::kF3)},
        {"rxvt F4", "\x1b[14~", ext(scan::kF4)},
        // the Linux console
        {"linux F1", "\x1b[[A", ext(scan::kF1)},
        {"linux F2", "\x1b[[B", ext(scan::kF2)},
        {"linux F5", "\x1b[[E", ext(scan::kF5)},
        // plain keys
        {"Enter", "\r", charKey(keych::kEnter)},
        {"Backspace sent as DEL", "\x7f", charKey(keych::kBackspace)},
        {"Backspace sent as ^H", "\b", charKey(keych::kBackspace)},
        {"^C", "\x03", ctrlKey('C')},
        {"lone Esc", "\x1b", charKey(keych::kEsc)},
        {"e acute in UTF-8 is code page 437's 130", "\xc3\xa9", charKey(130)},
        {"box corner in UTF-8 is 218", "\xe2\x94\x8c", charKey(218)},
    };
    for (const Case& c : cases) {
        const std::vector<Key> keys = decode(c.bytes);
        ASSERT_EQ(keys.size(), 1u) << c.terminal << ": " << show(keys);
        EXPECT_EQ(keys[0], c.key) << c.terminal << ": " << show(keys);
    }
}

TEST(KeyDecoder, SequencesThatAreNoKeyLeaveNothingBehind) {
    // Unknown, modified and private sequences are dropped whole: nothing of them is typed.
    struct Case {
        const char* name;
        std::string bytes;
        std::string keysAfter;  // what the bytes after the sequence give
    };
    const Case cases[] = {
        {"Ctrl-Home (xterm)", "\x1b[1;5Hx", "x"},
        {"Shift-F5 (xterm)", "\x1b[15;2~x", "x"},
        {"Shift-Insert (rxvt)", "\x1b[2$x", "x"},
        {"Ctrl-Delete (rxvt)", "\x1b[3^x", "x"},
        {"an unknown number", "\x1b[99~x", "x"},
        {"a mouse report", "\x1b[<0;12;5Mx", "x"},
        {"focus in", "\x1b[Ix", "x"},
        {"a sequence broken by a control byte", "\x1b[1\r", "\r"},
        {"a NUL byte (Ctrl-Space)", std::string("\0x", 2), "x"},
        {"a stray continuation byte", "\x80x", "x"},
        {"a lead byte without its continuation", "\xc3x", "x"},
        {"an overlong form", "\xc0\xafx", "x"},
        {"an encoded surrogate", "\xed\xa0\x80x", "x"},
        {"a character code page 437 lacks", "\xe2\x82\xacx", "x"},  // the euro sign
        {"a runaway sequence", "\x1b[" + std::string(40, '1') + "~x", "x"},
    };
    for (const Case& c : cases) {
        std::string got;
        for (const Key& k : decode(c.bytes)) {
            EXPECT_FALSE(k.extended()) << c.name;
            got.push_back(static_cast<char>(k.ch));
        }
        EXPECT_EQ(got, c.keysAfter) << c.name;
    }
}

TEST(KeyDecoder, EscWaitsForTheRestOfASequenceButNotLonger) {
    KeyDecoder d;
    d.feed(0x1b, 100);
    EXPECT_EQ(d.next(110), std::nullopt);  // a sequence may follow
    EXPECT_EQ(d.waitMs(110), KeyDecoder::kEscapeMs - 10);
    d.feed('[', 112);
    d.feed('1', 113);
    EXPECT_EQ(d.next(120), std::nullopt);
    d.feed('~', 121);
    EXPECT_EQ(d.next(121), extendedKey(scan::kHome));
    EXPECT_EQ(d.waitMs(121), std::nullopt);

    // Esc and a letter typed together (or Alt and the letter): Esc, then the letter, at once.
    d.feed(0x1b, 200);
    d.feed('s', 200);
    EXPECT_EQ(d.next(200), charKey(keych::kEsc));
    EXPECT_EQ(d.next(200), charKey('s'));

    // A sequence cut short by a pause: Esc, and what came after it typed as it was.
    d.feed(0x1b, 300);
    d.feed('O', 301);
    EXPECT_EQ(d.next(301 + KeyDecoder::kEscapeMs - 1), std::nullopt);
    EXPECT_EQ(d.next(301 + KeyDecoder::kEscapeMs), charKey(keych::kEsc));
    EXPECT_EQ(d.next(301 + KeyDecoder::kEscapeMs), charKey('O'));
    EXPECT_TRUE(d.empty());

    // A UTF-8 character whose last byte never comes is nothing.
    d.feed(0xe2, 400);
    d.feed(0x94, 400);
    EXPECT_EQ(d.next(449), std::nullopt);
    EXPECT_EQ(d.next(450), std::nullopt);
    EXPECT_TRUE(d.empty());
}

TEST(KeyDecoder, KeysTypedQuicklyOneAfterAnother) {
    // tmux writes what it has at once: Home, a digit, Down and PgDn in one read.
    const std::vector<Key> keys = decode("\x1b[1~7\x1bOB\x1b[6~\x1b\x1b[A");
    const std::vector<Key> expected = {ext(scan::kHome), charKey('7'),         ext(scan::kDown),
                                       ext(scan::kPgDn), charKey(keych::kEsc), ext(scan::kUp)};
    EXPECT_EQ(keys, expected) << show(keys);
}

}  // namespace
}  // namespace difmix
