// The command table walked as data: each key code once, and the menus' hot letters and the
// table's letters the same sets, so that no menu item leads nowhere and no letter is hidden.
#include "difmix/ui/commands.h"

#include <gtest/gtest.h>

#include <set>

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
