// The command table walked as data: each key code once, and the menus' hot letters and the
// table's letters the same sets, so that no menu item leads nowhere and no letter is hidden.
#include "difmix/ui/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>

#include "difmix/base/keys.h"
#include "difmix/ui/widgets/menu.h"

namespace difmix {
namespace {

// The first hot letter of each item of an item string (items without a letter left out).
std::set<char> hotLetters(std::string_view items) {
    std::set<char> letters;
    for (const std::string& item : menuItems(items)) {
        for (unsigned char c : item) {
            if (!isHotKey(c)) continue;
            if (c >= 'A' && c <= 'Z') letters.insert(static_cast<char>(c));
            break;
        }
    }
    return letters;
}

TEST(CommandTable, EachCodeOnceAndTheMenusLettersAreTheTables) {
    std::set<unsigned char> codes;
    std::set<char> mainLetters, movementLetters;
    for (const CommandEntry& e : commandTable()) {
        EXPECT_TRUE(codes.insert(e.code).second) << e.name;
        EXPECT_NE(e.run, nullptr) << e.name;
        EXPECT_EQ(findCommand(e.code), &e) << e.name;
        if (e.mainLetter != 0) {
            EXPECT_TRUE(mainLetters.insert(e.mainLetter).second) << e.name;
            EXPECT_EQ(mainMenuCode(e.mainLetter), e.code) << e.name;
        }
        if (e.movementLetter != 0) {
            EXPECT_TRUE(movementLetters.insert(e.movementLetter).second) << e.name;
            EXPECT_EQ(movementMenuCode(e.movementLetter), e.code) << e.name;
        }
    }
    EXPECT_EQ(mainLetters, hotLetters(kMainMenuItems));
    EXPECT_EQ(movementLetters, hotLetters(kMovementItems));
    EXPECT_EQ(findCommand(keycode::kNoCommand), nullptr);
}

TEST(CommandTable, EachMenuItemGivesItsCommand) {
    // Item by item as the menus list them: the key code each item's hot letter stands for.
    struct Item {
        const char* item;
        unsigned char code;
    };
    const Item mainItems[] = {
        {"run-nkG-program", 2},     {"run-Td-program", 21},     {"show-Independents", 9},
        {"units-Konversion", 11},   {"List-equations", 12},     {"get-Work-file", 23},
        {"fill-New-file", 14},      {"add-to-Output", 15},      {"cell-Precision", 16},
        {"shallow/surface-Z", 26},  {"configuRe-models--", 18}, {"moVement-commands-", 22},
        {"miscellanY-menu---", 25},
    };
    const Item movementItems[] = {
        {"A-cell-left", 1},          {"S-char-left", 19},      {"D-char-right", 4},
        {"F-cell-right-<space>", 6}, {"E-cell-up", 5},         {"X-cell-down", 24},
        {"go-to-next-Case", 3},      {"Jump-cell-blocks", 10}, {"P(return-last-cell)", 16},
    };
    const auto walk = [](std::string_view items, std::span<const Item> expected,
                         unsigned char (*code)(int)) {
        std::size_t n = 0;
        for (const std::string& item : menuItems(items)) {
            const auto hot =
                std::find_if(item.begin(), item.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            if (hot == item.end()) continue;  // <esc> and the notes after it
            ASSERT_LT(n, expected.size()) << item;
            EXPECT_TRUE(item.starts_with(expected[n].item)) << item;
            EXPECT_EQ(code(*hot), expected[n].code) << item;
            // The control key of the letter chooses the same.
            EXPECT_EQ(code(*hot & 0x1F), expected[n].code) << item;
            ++n;
        }
        EXPECT_EQ(n, expected.size());
    };
    walk(kMainMenuItems, mainItems, mainMenuCode);
    walk(kMovementItems, movementItems, movementMenuCode);
}

TEST(CommandTable, EveryKeyCodeReachesItsCommand) {
    // The key codes of the dispatch and what each does; Enter and space move right as ^F does.
    struct Code {
        unsigned char code;
        std::string_view name;
    };
    const Code codes[] = {
        {1, "cell left"},         {2, "run NKG"},
        {3, "go to case"},        {5, "cell up"},
        {6, "cell right"},        {9, "show independents"},
        {10, "block jump"},       {11, "units konversion"},
        {12, "list equations"},   {14, "fill new file"},
        {15, "add to output"},    {16, "cell precision"},
        {18, "configure models"}, {21, "run TD"},
        {22, "movement menu"},    {23, "get work file"},
        {24, "cell down"},        {25, "miscellany menu"},
        {26, "shallow/surface"},  {27, "quit"},
        {59, "main menu"},
    };
    for (const Code& c : codes) {
        const CommandEntry* e = findCommand(c.code);
        ASSERT_NE(e, nullptr) << int(c.code);
        EXPECT_EQ(e->name, c.name) << int(c.code);
    }
    for (unsigned char same : {13, 32}) {
        ASSERT_NE(findCommand(same), nullptr) << int(same);
        EXPECT_EQ(findCommand(same)->run, findCommand(6)->run) << int(same);
    }
    // Keys that end an edit but are no command: ^G, ^Q, ^T, Ins, F2.
    for (unsigned char none : {7, 17, 20, 82, 60})
        EXPECT_EQ(findCommand(none), nullptr) << int(none);
}

TEST(CommandTable, MovementMenuLettersBecomeTheirControlCodes) {
    // A chosen letter becomes its control code, whichever case or control key chose it.
    for (char letter : std::string_view("ASDFEXCJP")) {
        EXPECT_EQ(movementMenuCode(letter), ctrlCode(letter)) << letter;
        EXPECT_EQ(movementMenuCode(ctrlCode(letter)), ctrlCode(letter)) << letter;
    }
    EXPECT_EQ(movementMenuCode('G'), 0);
    EXPECT_EQ(movementMenuCode(keych::kEsc), 0);
}

}  // namespace
}  // namespace difmix
