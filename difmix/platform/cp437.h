// Code page 437, the PC's character set, as Unicode: the screen buffer holds
// code page 437 bytes and only what leaves the program (the terminal, the screen
// dump file) is converted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace difmix {

// The Unicode character the PC showed for a byte. Byte 0 shows as a blank; the
// control bytes 1..31 and 127 show their screen glyphs (smileys, arrows, ...).
char32_t cp437ToUnicode(unsigned char c);

// The code page 437 byte that shows a Unicode character, for typed input; nothing
// for a character the PC could not show. Printable ASCII maps to itself.
std::optional<unsigned char> unicodeToCp437(char32_t cp);

// A code page 437 text as UTF-8.
std::string cp437ToUtf8(std::string_view text);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace difmix
