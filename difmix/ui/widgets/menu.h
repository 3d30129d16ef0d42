// Pop-up menus: a framed list of items whose capital letters are hot keys,
// chosen with a hot key (or its control code), or with Up/Down and Enter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace difmix {

class Console;

// Extended keys come back from readMenuKey as this plus their scan code.
inline constexpr int kMenuExtendedBase = 300;
inline constexpr int kMenuUp = kMenuExtendedBase + 72;
inline constexpr int kMenuDown = kMenuExtendedBase + 80;

// One key without echo: a character, or 300 + the scan code of an extended key.
int readMenuKey(Console& console);

// Type-ahead of a menu: a key pressed within `ms` milliseconds is the choice, read as readMenuKey
// reads it, and the menu is not shown at all. 0 when no key came (no key reads as 0). (A plain int:
// g++ -O2 follows std::optional poorly across files and warns.)
int typedAheadKey(Console& console, int ms);

// A character of an item that is a hot key: one that is its own upper case in
// the range 65..122 (A..Z and [ \ ] ^ _ `).
constexpr bool isHotKey(unsigned char c) {
    return c >= 65 && c <= 96;
}

// The items of an item string: split at blanks, each cut to 24 characters.
std::vector<std::string> menuItems(std::string_view items);

// Shows the menu and returns the chosen key: an upper-case hot letter, a control
// code, Enter (13), space (32) or Esc (27). Enter or space on a highlighted item
// gives that item's first hot letter. The screen is restored afterwards.
int menu(Console& console, std::string_view title, std::string_view items);

}  // namespace difmix
