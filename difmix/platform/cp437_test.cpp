/*
 * Checks the conversion in both directions: sample bytes against their expected UTF-8, then
 * distinct glyphs, then the way back from Unicode to the byte. The way back relies on the distinct
 * glyphs, since two bytes sharing one could not both return.
 */
#include "difmix/platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace difmix {
namespace {

TEST(Cp437, BoxArrowAndAccentCharactersBecomeTheirUnicodeForms) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    const Case cases[] = {
        {'A', "A"},       {0x00, " "},      {0x10, "\u25BA"}, {0x19, "\u2193"}, {0xDA, "\u250C"},
        {0xBF, "\u2510"}, {0xC0, "\u2514"}, {0xD9, "\u2518"}, {0xC4, "\u2500"}, {0xB3, "\u2502"},
        {0xC9, "\u2554"}, {0xBC, "\u255D"}, {0xDB, "\u2588"}, {0xF7, "\u2248"}, {0x82, "\u00E9"},
        {0x7F, "\u2302"}, {0xE0, "\u03B1"}, {0xFF, "\u00A0"},
    };
    // The string is built with an explicit length, so byte 0 is passed as one character instead of
    // ending the text.
    for (const Case& c : cases)
        EXPECT_EQ(cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
            << "byte " << int(c.byte);
}

TEST(Cp437, EveryByteHasItsOwnGlyph) {
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) seen.insert(cp437ToUnicode(static_cast<unsigned char>(b)));
    EXPECT_EQ(seen.size(), 255u);  // byte 0 shares the blank with byte 32
}

TEST(Cp437, TypedUnicodeComesBackAsTheByteThatShowsIt) {
    for (int b = 32; b < 256; ++b) {
        // Like the bytes below 32, 127 is a control byte.
        if (b == 127) continue;
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<unsigned char>(b))), b) << b;
    }
    EXPECT_EQ(unicodeToCp437(0x20AC), std::nullopt);  // the euro sign has no byte
    EXPECT_EQ(unicodeToCp437(0x263A), std::nullopt);  // screen glyphs of control bytes
}

}  // namespace
}  // namespace difmix
