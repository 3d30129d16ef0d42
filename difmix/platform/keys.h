// Keys as the PC keyboard delivered them: an ordinary key is its character, an
// extended key (arrows, function keys, Home, ...) is the character 0 followed by
// its scan code. Every backend produces keys in this form.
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
constexpr Key ctrlKey(char letter) {
    return Key{static_cast<unsigned char>((letter & 0x1F)), 0};
}

}  // namespace difmix
