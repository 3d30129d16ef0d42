/*
 * Checks the dump as text, then as a file. Expected sizes are counted in UTF-8 bytes, so box
 * characters and arrows weigh more than plain ones.
 */
#include "difmix/ui/widgets/screen_dump.h"

#include "difmix/ui/widgets/console_test_fixture.h"

namespace difmix {
namespace {

TEST(ScreenDump, TwentyFiveLinesOfEightyCharactersInUtf8) {
    TextScreen s;
    s.write(1, 1, "\xDA\xC4\xBF ok");
    s.write(80, 25, "\x19");
    const std::string text = screenDumpText(s);
    // Three box characters of three bytes each, then three plain ones.
    EXPECT_EQ(text.substr(0, 9 + 3), "\u250C\u2500\u2510 ok");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
    // Every row keeps its trailing blanks: 80 characters per line.
    EXPECT_EQ(text.substr(text.size() - 5), " \u2193\n");
    // Nine bytes for the box characters plus 77 single-byte ones.
    EXPECT_EQ(text.find('\n'), 9u + 77u);
}

TEST(ScreenDump, AppendsToAnExistingFile) {
    TempDir dir;
    TextScreen s;
    writeFileBytes(dir.path() / "dumpall", "old\n");
    ASSERT_TRUE(appendScreenDump(s, dir.path() / "dumpall"));
    const std::string all = readFileBytes(dir.path() / "dumpall");
    EXPECT_EQ(all.size(), 4u + 25 * 81);
    EXPECT_EQ(all.substr(0, 4), "old\n");
    // Missing parent folders are not created, so opening fails.
    EXPECT_FALSE(appendScreenDump(s, dir.path() / "no" / "such" / "folder"));
}

}  // namespace
}  // namespace difmix
