// Keys as the PC keyboard delivered them: an ordinary key is its character, an
// extended key (arrows, function keys, Home, ...) is the character 0 followed by
// its scan code. Every backend produces keys in this form. Also the key codes of the
// commands: what the key that ended an edit stands for once the line editor has mapped it.
#pragma once

#include <cstdint>

namespace difmix {

struct Key {
    unsigned char ch = 0;    // the character; 0 for an extended key
    unsigned char scan = 0;  // the scan code of an extended key (0 when unknown otherwise)

    constexpr bool extended() const { return ch == 0; }
    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Scan codes of the extended keys that DIFMIX uses.
namespace scan {
inline constexpr unsigned char kBackspace = 14;
inline constexpr unsigned char kShiftTab = 15;
inline constexpr unsigned char kF1 = 59;
inline constexpr unsigned char kF2 = 60;
inline constexpr unsigned char kF3 = 61;
inline constexpr unsigned char kF4 = 62;
inline constexpr unsigned char kF5 = 63;
inline constexpr unsigned char kF6 = 64;
inline constexpr unsigned char kF7 = 65;
inline constexpr unsigned char kF8 = 66;
inline constexpr unsigned char kF9 = 67;
inline constexpr unsigned char kF10 = 68;
inline constexpr unsigned char kHome = 71;
inline constexpr unsigned char kUp = 72;
inline constexpr unsigned char kPgUp = 73;
inline constexpr unsigned char kLeft = 75;
inline constexpr unsigned char kRight = 77;
inline constexpr unsigned char kEnd = 79;
inline constexpr unsigned char kDown = 80;
inline constexpr unsigned char kPgDn = 81;
inline constexpr unsigned char kIns = 82;
inline constexpr unsigned char kDel = 83;
inline constexpr unsigned char kF11 = 133;
inline constexpr unsigned char kF12 = 134;
}  // namespace scan

// Character codes that arrive as ordinary keys.
namespace keych {
inline constexpr unsigned char kBackspace = 8;
inline constexpr unsigned char kTab = 9;
inline constexpr unsigned char kEnter = 13;
inline constexpr unsigned char kEsc = 27;
inline constexpr unsigned char kSpace = 32;
inline constexpr unsigned char kTilde = 126;
inline constexpr unsigned char kDelete = 127;
}  // namespace keych

constexpr Key charKey(unsigned char c) {
    return Key{c, 0};
}
constexpr Key extendedKey(unsigned char scanCode) {
    return Key{0, scanCode};
}
// ^A .. ^Z arrive as the codes 1 .. 26.
constexpr unsigned char ctrlCode(char letter) {
    return static_cast<unsigned char>(letter & 0x1F);
}
constexpr Key ctrlKey(char letter) {
    return Key{ctrlCode(letter), 0};
}

// The key codes of the main loop's commands. A control key is its code (^A is 1); the cursor
// keys arrive mapped onto the WordStar control keys (Up is ^E); F1 is its scan code.
namespace keycode {
inline constexpr unsigned char kCellLeft = ctrlCode('A');  // also Left at the field's start
inline constexpr unsigned char kRunNkg = ctrlCode('B');
inline constexpr unsigned char kGoToCase = ctrlCode('C');          // also Home, PgUp, End, PgDn
inline constexpr unsigned char kCharRight = ctrlCode('D');         // Right
inline constexpr unsigned char kCellUp = ctrlCode('E');            // Up
inline constexpr unsigned char kCellRight = ctrlCode('F');         // also Right at the text's end
inline constexpr unsigned char kShowIndependents = ctrlCode('I');  // Tab
inline constexpr unsigned char kBlockJump = ctrlCode('J');
inline constexpr unsigned char kUnits = ctrlCode('K');
inline constexpr unsigned char kListEquations = ctrlCode('L');
inline constexpr unsigned char kEnter = ctrlCode('M');  // cell right
inline constexpr unsigned char kFillNewFile = ctrlCode('N');
inline constexpr unsigned char kAddToOutput = ctrlCode('O');
// Cell precision; in the movement menu, back to the remembered cell.
inline constexpr unsigned char kPrecision = ctrlCode('P');
inline constexpr unsigned char kConfigure = ctrlCode('R');
inline constexpr unsigned char kCharLeft = ctrlCode('S');  // Left
inline constexpr unsigned char kRunTd = ctrlCode('U');
inline constexpr unsigned char kMovementMenu = ctrlCode('V');
inline constexpr unsigned char kGetWorkFile = ctrlCode('W');
inline constexpr unsigned char kCellDown = ctrlCode('X');  // Down
inline constexpr unsigned char kMiscellany = ctrlCode('Y');
inline constexpr unsigned char kShallow = ctrlCode('Z');
inline constexpr unsigned char kQuit = keych::kEsc;
inline constexpr unsigned char kSpace = keych::kSpace;  // cell right
inline constexpr unsigned char kMainMenu = scan::kF1;
inline constexpr unsigned char kScreenDump = keych::kTilde;
// The code the loop starts with, and that no command has.
inline constexpr unsigned char kNoCommand = 'A';
}  // namespace keycode

}  // namespace difmix
