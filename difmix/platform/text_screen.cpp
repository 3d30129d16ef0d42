// The PC text screen buffer: writes, console-style printing and the window
// operations, all on a plain array of cells.
#include "difmix/platform/text_screen.h"

#include <algorithm>
#include <array>
#include <vector>

#include "difmix/platform/cp437.h"

namespace difmix {

namespace {
// Tests 1-based positions; putCell() and at() ask this before index(), which does no checking of
// its own.
constexpr bool onScreen(int col, int row) {
    return col >= 1 && col <= kScreenCols && row >= 1 && row <= kScreenRows;
}
// Row-major: (1,1) is cell 0 and (80,25) is 24 * 80 + 79 = 1999, the last. An unchecked column 81
// of row 1 would give 80, which is the first cell of row 2.
constexpr std::size_t index(int col, int row) {
    return static_cast<std::size_t>((row - 1) * kScreenCols + (col - 1));
}
// Static, so the reference at() returns for an off-screen position stays valid.
const ScreenCell kOutside{};
}  // namespace

TextScreen::TextScreen() = default;

void TextScreen::textColor(int fg) {
    // The blink bit travels with the foreground, as on the PC.
    const int blink = fg > 15 ? 0x80 : 0;
    // Keeps only the background bits, so a plain foreground also ends blinking. With attr_ 0x17,
    // textColor(14 + 128) gives 0x10 | 0x0E | 0x80 = 0x9E.
    attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (fg & 0x0F) | blink);
}

void TextScreen::textBackground(int bg) {
    // 0x8F keeps blink and foreground; a background of 9 is masked to 1 and cannot spill into the
    // blink bit.
    attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((bg & 0x07) << 4));
}

void TextScreen::setColours(int fg, int bg) {
    textColor(fg);
    textBackground(bg);
}

// Clamps to the screen, not the window, so the cursor may stand outside the window; the window
// operations have to allow for that.
void TextScreen::gotoXY(int col, int row) {
    curCol_ = std::clamp(col, 1, kScreenCols);
    curRow_ = std::clamp(row, 1, kScreenRows);
}

// Unchecked: callers pass positions already tested by onScreen() or bounded by the window.
ScreenCell& TextScreen::cellRef(int col, int row) {
    return image_.cells[index(col, row)];
}

void TextScreen::putCell(int col, int row, unsigned char ch, std::uint8_t attr) {
    if (onScreen(col, row)) cellRef(col, row) = ScreenCell{ch, attr};
}

// Clips on the left as well: "abcd" at column -1 loses "ab", puts "cd" in columns 1 and 2 and
// leaves the cursor at 3.
void TextScreen::write(int col, int row, std::string_view text) {
    int c = col;
    for (unsigned char ch : text) {
        putCell(c, row, ch, attr_);
        ++c;
    }
    // Column 1 is always valid, so this tests the row alone; text for a row off the screen leaves
    // the cursor where it was.
    if (onScreen(1, row)) gotoXY(c, row);
}

// Leaves the column alone: a bare LF goes straight down, and print() resets the column itself when
// it wraps.
void TextScreen::newLine() {
    if (curRow_ >= window_.bottom) {
        scrollUp(1);
        curRow_ = window_.bottom;
    } else {
        ++curRow_;
    }
}

void TextScreen::print(std::string_view text) {
    // Keep the cursor inside the window first, as console output does.
    curCol_ = std::clamp(curCol_, window_.left, window_.right);
    curRow_ = std::clamp(curRow_, window_.top, window_.bottom);
    for (unsigned char ch : text) {
        switch (ch) {
            case '\r':
                curCol_ = window_.left;
                break;
            case '\n':
                newLine();
                break;
            case '\b':
                if (curCol_ > window_.left) --curCol_;
                break;
            case '\a':
                ++bells_;
                break;
            default:
                putCell(curCol_, curRow_, ch, attr_);
                // Wraps as soon as the right edge is filled, not at the next character, so a
                // character in the window's bottom right cell scrolls the window at once.
                if (curCol_ >= window_.right) {
                    curCol_ = window_.left;
                    newLine();
                } else {
                    ++curCol_;
                }
        }
    }
}

void TextScreen::window(int left, int top, int right, int bottom) {
    // Window loops use cellRef() unchecked and rely on these bounds; a rejected call keeps the old
    // window and cursor.
    if (left < 1 || top < 1 || right > kScreenCols || bottom > kScreenRows || left > right ||
        top > bottom)
        return;
    window_ = ScreenWindow{left, top, right, bottom};
    gotoXY(left, top);
}

void TextScreen::clrScr() {
    for (int r = window_.top; r <= window_.bottom; ++r)
        for (int c = window_.left; c <= window_.right; ++c) cellRef(c, r) = ScreenCell{' ', attr_};
    gotoXY(window_.left, window_.top);
}

void TextScreen::clearToEol() {
    if (curRow_ < window_.top || curRow_ > window_.bottom) return;
    // A cursor left of the window clears from its left edge; one to the right clears nothing.
    for (int c = std::max(curCol_, window_.left); c <= window_.right; ++c)
        cellRef(c, curRow_) = ScreenCell{' ', attr_};
}

void TextScreen::insertLine() {
    if (curRow_ < window_.top || curRow_ > window_.bottom) return;
    // Runs upwards from the bottom so that each row is copied before it is overwritten.
    for (int r = window_.bottom; r > curRow_; --r)
        for (int c = window_.left; c <= window_.right; ++c) cellRef(c, r) = cellRef(c, r - 1);
    for (int c = window_.left; c <= window_.right; ++c)
        cellRef(c, curRow_) = ScreenCell{' ', attr_};
}

void TextScreen::deleteLine() {
    if (curRow_ < window_.top || curRow_ > window_.bottom) return;
    // Runs downwards, the reverse of insertLine(), for the same reason.
    for (int r = curRow_; r < window_.bottom; ++r)
        for (int c = window_.left; c <= window_.right; ++c) cellRef(c, r) = cellRef(c, r + 1);
    for (int c = window_.left; c <= window_.right; ++c)
        cellRef(c, window_.bottom) = ScreenCell{' ', attr_};
}

void TextScreen::scrollUp(int lines) {
    const int height = window_.bottom - window_.top + 1;
    // Zero or less leaves the cells unchanged; the full height or more blanks the window.
    lines = std::clamp(lines, 0, height);
    for (int r = window_.top; r <= window_.bottom; ++r)
        for (int c = window_.left; c <= window_.right; ++c)
            cellRef(c, r) =
                r + lines <= window_.bottom ? cellRef(c, r + lines) : ScreenCell{' ', attr_};
}

const ScreenCell& TextScreen::at(int col, int row) const {
    return onScreen(col, row) ? image_.cells[index(col, row)] : kOutside;
}

std::string TextScreen::text(int col, int row, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c) out.push_back(static_cast<char>(at(c, row).ch));
    return out;
}

std::string TextScreen::rowText(int row) const {
    return text(1, row, kScreenCols);
}

namespace {

std::string colourName(int c) {
    static constexpr std::array<const char*, 16> kNames = {
        "black",     "blue",          "green",     "cyan",       "red",         "magenta",
        "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
        "light red", "light magenta", "yellow",    "white"};
    return kNames[static_cast<std::size_t>(c & 0x0F)];
}

std::string attrName(std::uint8_t a) {
    return (attrBlink(a) ? "blinking " : "") + colourName(attrForeground(a)) + " on " +
           colourName(attrBackground(a));
}

}  // namespace

std::string TextScreen::toMarkup() const {
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<std::uint8_t> seen;  // attributes in order of first appearance
    std::string out;
    for (int r = 1; r <= kScreenRows; ++r) {
        out += "|" + cp437ToUtf8(rowText(r)) + "|\n ";
        for (int c = 1; c <= kScreenCols; ++c) {
            const std::uint8_t a = attrAt(c, r);
            auto it = std::find(seen.begin(), seen.end(), a);
            // insert() returns a fresh iterator, needed because growing the vector may invalidate
            // the old one.
            if (it == seen.end()) it = seen.insert(seen.end(), a);
            const auto index = static_cast<std::size_t>(it - seen.begin());
            // There are 62 letters; from the 63rd distinct attribute on, both the grid and the
            // legend show '?'.
            out += index < kLetters.size() ? kLetters[index] : '?';
        }
        out += " \n";
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        out += std::string(1, i < kLetters.size() ? kLetters[i] : '?') + ": " + attrName(seen[i]) +
               "\n";
    return out;
}

std::string TextScreen::toString() const {
    std::string out;
    for (int r = 1; r <= kScreenRows; ++r) {
        std::string line = rowText(r);
        // For an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

// Unlike toString(), keeps trailing blanks and converts to UTF-8.
std::string screenDumpText(const TextScreen& screen) {
    std::string out;
    for (int r = 1; r <= kScreenRows; ++r) {
        out += cp437ToUtf8(screen.rowText(r));
        out += '\n';
    }
    return out;
}

}  // namespace difmix
