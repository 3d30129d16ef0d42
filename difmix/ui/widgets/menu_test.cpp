#include "difmix/ui/widgets/menu.h"

#include "difmix/ui/widgets/console_test_fixture.h"

namespace difmix {
namespace {

constexpr std::string_view kMovementItems =
    " A-cell-left S-char-left D-char-right F-cell-right-<space> E-cell-up X-cell-down "
    "go-to-next-Case Jump-cell-blocks P(return-last-cell) <esc> <bckspc>-del-left "
    "^t-del-word-right ^ql-sorry-key (more:-see-manual)";

const std::string kMainItems =
    std::string(
        " run-nkG-program run-Td-program show-Independents units-Konversion List-equations "
        "get-Work-file fill-New-file add-to-Output cell-Precision shallow/surface-Z "
        "configuRe-models--") +
    '\x10' + " moVement-commands-" + '\x10' + " miscellanY-menu---" + '\x10' + " <esc>";

using Menu = ConsoleTest;

// Row on screen of the item drawn highlighted when the menu read its n-th key.
int highlightedRowAtKey(const HeadlessBackend& b, std::size_t n, int firstRow, int count) {
    const TextScreen& s = b.screensAtKeys().at(n);
    for (int r = firstRow; r < firstRow + count; ++r)
        if (attrBackground(s.attrAt(12, r)) != colour::kBlack) return r;
    return 0;
}

TEST(MenuItems, SplitAtBlanksAndCutTo24) {
    EXPECT_EQ(menuItems("  a-b  C " + std::string(30, 'x')),
              (std::vector<std::string>{"a-b", "C", std::string(24, 'x')}));
}

TEST_F(Menu, DrawsTheBoxAndItemsWithHotKeysBrightAndBlanksForDashes) {
    backend.pushKey(charKey(keych::kEsc));
    EXPECT_EQ(menu(console, "Main menu", kMainItems), keych::kEsc);
    const TextScreen& s = backend.screensAtKeys().at(0);
    // The longest items ("configuRe-models--" and its submenu mark) have 19 characters:
    // the box is 23 wide and 16 high.
    EXPECT_EQ(s.charAt(10, 3), 0xDA);
    EXPECT_EQ(s.charAt(32, 3), 0xBF);
    EXPECT_EQ(s.charAt(10, 18), 0xC0);
    EXPECT_EQ(s.charAt(32, 18), 0xD9);
    EXPECT_EQ(s.text(17, 3, 11), " Main menu ");
    EXPECT_EQ(s.text(12, 4, 15), "run nkG program");
    EXPECT_EQ(s.text(12, 5, 14), "run Td program");
    EXPECT_EQ(s.attrAt(16, 5), makeAttr(colour::kWhite, colour::kBlack));      // T
    EXPECT_EQ(s.attrAt(15, 5), makeAttr(colour::kLightGrey, colour::kBlack));  // the blank
    EXPECT_EQ(s.charAt(12 + 18, 14), 0x10);  // the submenu mark after configuRe-models--
    // The first item is highlighted: raised by the reverse attribute 31.
    EXPECT_EQ(s.attrAt(12, 4), makeAttr(colour::kLightGrey, colour::kBlack) + 31);
    EXPECT_EQ(s.attrAt(18, 4), makeAttr(colour::kWhite, colour::kBlack) + 31);  // G is bright
    // The screen and colours are back as they were.
    EXPECT_EQ(screen, TextScreen{});
}

TEST_F(Menu, EnterOnAHighlightedItemGivesItsFirstHotLetter) {
    backend.pushExtended(scan::kDown);
    backend.pushKey(charKey(keych::kEnter));
    EXPECT_EQ(menu(console, "Main menu", kMainItems), 'T');
}

TEST_F(Menu, HotKeysAreTakenInEitherCaseAndAsControlCodes) {
    struct Case {
        Key key;
        int want;
    };
    const Case cases[] = {
        {charKey('w'), 'W'}, {charKey('W'), 'W'}, {ctrlKey('W'), 23},
        {charKey(' '), 'G'}, {charKey('^'), '^'}, {charKey(keych::kEsc), keych::kEsc},
    };
    for (const Case& c : cases) {
        backend.pushKey(c.key);
        const char* items = c.want == '^' ? " ^t-x <esc>" : " run-nkG-program get-Work-file <esc>";
        EXPECT_EQ(menu(console, "m", items), c.want) << "key " << int(c.key.ch);
    }
}

TEST_F(Menu, KeysThatAreNotAcceptedLeaveTheMenuOpen) {
    backend.pushChar('q');            // no item has Q
    backend.pushExtended(scan::kF1);  // other extended keys count as no key
    backend.pushKey(ctrlKey('Q'));
    backend.pushChar('G');
    EXPECT_EQ(menu(console, "Main menu", kMainItems), 'G');
    EXPECT_EQ(backend.keysLeft(), 0u);
}

TEST_F(Menu, ArrowsNeverReachTheItemsAfterEsc) {
    // Items 1..10 are selectable; "<esc>" is item 10 on row 13.
    for (int i = 0; i < 10; ++i) backend.pushExtended(scan::kDown);  // 9 steps to <esc>, 1 wraps
    backend.pushExtended(scan::kUp);  // from the first item up to <esc>
    backend.pushExtended(scan::kUp);
    backend.pushKey(charKey(keych::kEnter));  // on P(return-last-cell)
    EXPECT_EQ(menu(console, "Movement commands", kMovementItems), 'P');
    EXPECT_EQ(highlightedRowAtKey(backend, 9, 4, 14), 13);
    EXPECT_EQ(highlightedRowAtKey(backend, 10, 4, 14), 4);
    EXPECT_EQ(highlightedRowAtKey(backend, 11, 4, 14), 13);
    EXPECT_EQ(highlightedRowAtKey(backend, 12, 4, 14), 12);
}

TEST_F(Menu, EnterOnTheEscItemStaysEnter) {
    backend.pushExtended(scan::kUp);
    backend.pushKey(charKey(keych::kEnter));
    EXPECT_EQ(menu(console, "Movement commands", kMovementItems), keych::kEnter);
}

TEST_F(Menu, TildeDumpsTheScreenWithTheMenuAndTheMenuStaysOpen) {
    backend.pushChar('~');
    backend.pushChar('x');
    EXPECT_EQ(menu(console, "Movement commands", kMovementItems), 'X');
    const std::string dump = readFileBytes(dir.path() / "dumpall");
    ASSERT_FALSE(dump.empty());
    EXPECT_NE(dump.find("\u250C"), std::string::npos);  // the frame, as UTF-8
    EXPECT_NE(dump.find("X cell down"), std::string::npos);
}

TEST_F(Menu, ReadMenuKeyGivesExtendedKeysAs300PlusScanCode) {
    backend.pushExtended(scan::kUp);
    backend.pushChar('a');
    EXPECT_EQ(readMenuKey(console), 372);
    EXPECT_EQ(readMenuKey(console), 'a');
}

}  // namespace
}  // namespace difmix
