// The pop-up menu box.
#include "difmix/ui/widgets/menu.h"

#include <algorithm>
#include <set>

#include "difmix/base/keys.h"
#include "difmix/ui/widgets/box.h"
#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/screen_dump.h"

namespace difmix {

namespace {
constexpr int kMenuCol = 10;
constexpr int kMenuRow = 3;
constexpr std::size_t kItemWidth = 24;
constexpr std::string_view kEscItem = "<esc>";

int upcase(int c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// One item on its line: "-" as a blank, hot keys bright, the rest dim, all on
// the given base attribute offset (0 normally, the reverse attribute when
// highlighted).
void drawItem(TextScreen& s, int row, const std::string& item, std::uint8_t raise) {
    const std::uint8_t dim = makeAttr(colour::kLightGrey, colour::kBlack);
    const std::uint8_t bright = makeAttr(colour::kWhite, colour::kBlack);
    int col = kMenuCol + 2;
    for (unsigned char c : item) {
        const std::uint8_t base = isHotKey(c) ? bright : dim;
        s.putCell(col++, row, c == '-' ? ' ' : c, static_cast<std::uint8_t>(base + raise));
    }
}

int firstHotKey(const std::string& item) {
    for (unsigned char c : item)
        if (isHotKey(c)) return c;
    return 0;
}
}  // namespace

int readMenuKey(Console& console) {
    const Key k = console.backend().readKey();
    return k.extended() ? kMenuExtendedBase + k.scan : k.ch;
}

int typedAheadKey(Console& console, int ms) {
    // The wait ends at the key: a look at the keyboard does not wait, so counting looks would
    // make the time depend on the machine.
    if (console.backend().waitForKey(ms)) return readMenuKey(console);
    return 0;
}

std::vector<std::string> menuItems(std::string_view items) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < items.size()) {
        if (items[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(items.find(' ', i), items.size());
        out.emplace_back(items.substr(i, std::min(end - i, kItemWidth)));
        i = end;
    }
    return out;
}

int menu(Console& console, std::string_view title, std::string_view itemString) {
    TextScreen& s = console.screen();
    const ScreenImage saved = s.save();
    const std::vector<std::string> items = menuItems(itemString);
    if (items.empty()) return keych::kEsc;  // nothing to choose from

    std::size_t longest = 0;
    for (const std::string& item : items) longest = std::max(longest, item.size());
    const int width = static_cast<int>(longest) + 4;
    const int height = static_cast<int>(items.size()) + 2;
    drawBox(console, kMenuCol, kMenuRow, width, height, FrameKind::Single, "NNRH",
            title.substr(0, 20));
    // Clear the inside (as far as the box is on screen).
    const BoxGeometry g = clipBox(kMenuCol, kMenuRow, width, height, title);
    for (int r = g.row + 1; r < g.row + g.height - 1; ++r)
        for (int c = g.col + 1; c < g.col + g.width - 1; ++c)
            s.putCell(c, r, ' ', makeAttr(colour::kLightGrey, colour::kBlack));
    for (std::size_t i = 0; i < items.size(); ++i)
        drawItem(s, kMenuRow + 1 + static_cast<int>(i), items[i], 0);

    std::set<int> accepted{keych::kEnter, keych::kEsc, keych::kSpace};
    for (const std::string& item : items)
        for (unsigned char c : item)
            if (isHotKey(c)) {
                accepted.insert(c);
                if (c >= 'A' && c <= 'Z') accepted.insert(c - 64);
            }

    // Only the items up to "<esc>" can be highlighted.
    const auto escAt = std::find(items.begin(), items.end(), kEscItem);
    const std::size_t lastSelectable =
        escAt == items.end() ? items.size() - 1 : static_cast<std::size_t>(escAt - items.begin());

    std::size_t current = 0;
    int key = 0;
    for (;;) {
        drawItem(s, kMenuRow + 1 + static_cast<int>(current), items[current],
                 console.video().reverse);
        key = upcase(readMenuKey(console));
        drawItem(s, kMenuRow + 1 + static_cast<int>(current), items[current], 0);
        if (key == kMenuDown) {
            current = current >= lastSelectable ? 0 : current + 1;
        } else if (key == kMenuUp) {
            current = current == 0 ? lastSelectable : current - 1;
        } else if (key == keych::kTilde) {
            dumpScreenToFile(console);
        } else if (accepted.count(key) != 0) {
            break;
        }
    }
    if (key == keych::kEnter || key == keych::kSpace) {
        const int hot = firstHotKey(items[current]);
        if (hot != 0) key = hot;
    }
    s.restore(saved);
    s.fullWindow();
    console.restoreColours();
    return key;
}

}  // namespace difmix
