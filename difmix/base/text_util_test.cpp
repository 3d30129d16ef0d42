/*
 * Checks the text helpers on literal inputs, mostly at their edges: empty and all-blank texts,
 * tabs, bytes outside ASCII and counts below one. The trimming tests run through tables of cases
 * and print a failing input in quotes, so that stray blanks show. The number test instead passes
 * one string through successive calls, each starting from what the last one left.
 */
#include "difmix/base/text_util.h"

#include <gtest/gtest.h>

namespace difmix {
namespace {

TEST(TextUtil, RemoveBlanksAndUpperCase) {
    EXPECT_EQ(removeBlanks("  # ports "), "#ports");
    EXPECT_EQ(removeBlanks("   "), "");
    EXPECT_EQ(upperCase("kqzStuff.var 1"), "KQZSTUFF.VAR 1");
    EXPECT_EQ(upperCase("\x82t\xe9"), "\x82T\xe9");  // code page 437 letters stay as they are
}

TEST(TextUtil, TrimBlanksKeepsInnerBlanks) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    for (const Case& c : {Case{"", ""}, Case{"   ", ""}, Case{"  12 ", "12"}, Case{"a b", "a b"},
                          Case{" kqz stuff.var  ", "kqz stuff.var"}, Case{"\t1 ", "\t1"}})
        EXPECT_EQ(trimBlanks(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(TextUtil, TrimSpacesTakesTabsToo) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    for (const Case& c : {Case{"", ""}, Case{" \t ", ""}, Case{"\t qt [MGD]\t", "qt [MGD]"},
                          Case{"a\tb", "a\tb"}, Case{"x", "x"}})
        EXPECT_EQ(trimSpaces(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(TextUtil, Pad) {
    EXPECT_EQ(pad(' ', 3), "   ");
    EXPECT_EQ(pad('-', 1), "-");
    EXPECT_EQ(pad(' ', 0), "");
    EXPECT_EQ(pad(' ', -5), "");
}

TEST(TextUtil, TakeNumberWalksThroughATextToken) {
    std::string text = "  12.5 -3e2   x7  4";
    auto a = takeNumber(text);
    // Ends the test when nothing converted, since the next line dereferences the optional.
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, 12.5);
    EXPECT_EQ(text, " -3e2   x7  4");
    auto b = takeNumber(text);
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, -300);
    EXPECT_FALSE(takeNumber(text));  // "x7" does not convert but is still removed
    EXPECT_EQ(text, "  4");
    // The last token has no blank after it, so it runs to the end and leaves the text empty.
    EXPECT_EQ(takeNumber(text), 4.0);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(takeNumber(text));
    std::string blanks = "    ";
    EXPECT_FALSE(takeNumber(blanks));
    EXPECT_EQ(blanks, "");
}

}  // namespace
}  // namespace difmix
