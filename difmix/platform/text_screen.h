// The 80 x 25 PC text screen as a plain value: cells of (code page 437 character,
// attribute byte), a cursor, the current text attribute and a window. It knows
// nothing of terminals; a Backend shows it. All coordinates are 1-based absolute
// screen positions (column 1..80, row 1..25); writes outside the screen go nowhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace difmix {

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;

// The 16 PC text colours. Backgrounds use only the low three bits.
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
inline constexpr int kBlink = 128;  // added to a foreground: the character blinks
}  // namespace colour

// Attribute byte: bit 7 blink, bits 4..6 background, bits 0..3 foreground.
constexpr std::uint8_t makeAttr(int fg, int bg) {
    return static_cast<std::uint8_t>(((fg & 0x80) | (fg & 0x0F) | ((bg & 0x07) << 4)) & 0xFF);
}
constexpr int attrForeground(std::uint8_t a) {
    return a & 0x0F;
}
constexpr int attrBackground(std::uint8_t a) {
    return (a >> 4) & 0x07;
}
constexpr bool attrBlink(std::uint8_t a) {
    return (a & 0x80) != 0;
}

enum class DisplayKind { Colour, Monochrome };

struct ScreenCell {
    unsigned char ch = ' ';
    std::uint8_t attr = makeAttr(colour::kLightGrey, colour::kBlack);
    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// The characters and attributes of the whole screen, for save and restore.
struct ScreenImage {
    std::array<ScreenCell, kScreenCols * kScreenRows> cells{};
    friend bool operator==(const ScreenImage&, const ScreenImage&) = default;
};

// A rectangle of the screen that clearing, inserting lines, scrolling and
// console-style printing are confined to.
struct ScreenWindow {
    int left = 1, top = 1, right = kScreenCols, bottom = kScreenRows;
    friend bool operator==(const ScreenWindow&, const ScreenWindow&) = default;
};

class TextScreen {
  public:
    TextScreen();

    // Text attribute used by every write, as the PC's text colour / background.
    // A foreground above 15 (colour::kBlink added) sets the blink bit.
    void textColor(int fg);
    void textBackground(int bg);
    void setColours(int fg, int bg);
    void setAttr(std::uint8_t attr) { attr_ = attr; }
    std::uint8_t attr() const { return attr_; }

    // Cursor (absolute). Positions outside the screen are clamped onto it.
    void gotoXY(int col, int row);
    int cursorCol() const { return curCol_; }
    int cursorRow() const { return curRow_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

    // Direct write at (col,row) in the current attribute; clipped at the right edge
    // of the screen, no wrapping. The cursor ends after the text (at most column 80).
    void write(int col, int row, std::string_view text);
    // Write at the cursor, like the PC's console output: wraps at the window's
    // right edge, scrolls the window at its bottom; CR returns to the window's left
    // edge, LF moves down, BS moves left, BEL rings the bell (counted in bellsRung()).
    void print(std::string_view text);
    void putCell(int col, int row, unsigned char ch, std::uint8_t attr);

    // Window operations. window() takes absolute corners; invalid corners are ignored.
    void window(int left, int top, int right, int bottom);
    void fullWindow() { window_ = ScreenWindow{}; }
    const ScreenWindow& currentWindow() const { return window_; }
    void clrScr();      // clears the window in the current attribute, cursor to its top left
    void clearToEol();  // from the cursor to the window's right edge
    void insertLine();  // at the cursor row: rows below move down within the window
    void deleteLine();  // at the cursor row: rows below move up within the window
    void scrollUp(int lines = 1);  // the window's contents move up, blank lines at the bottom

    ScreenImage save() const { return image_; }
    void restore(const ScreenImage& image) { image_ = image; }

    DisplayKind displayKind() const { return kind_; }
    void setDisplayKind(DisplayKind kind) { kind_ = kind; }

    // Reading back.
    const ScreenCell& at(int col, int row) const;  // outside the screen: a blank cell
    unsigned char charAt(int col, int row) const { return at(col, row).ch; }
    std::uint8_t attrAt(int col, int row) const { return at(col, row).attr; }
    std::string rowText(int row) const;                    // the 80 characters of a row
    std::string text(int col, int row, int length) const;  // part of a row
    // All 25 rows, trailing blanks removed, each followed by '\n'.
    std::string toString() const;
    // Characters and colours, for whole-screen comparisons: each row as "|" + its 80
    // characters in UTF-8 + "|", then " " + one letter per column naming its attribute + " ";
    // then a legend, one line per letter in order of first appearance ("a: white on blue",
    // "b: blinking yellow on magenta").
    std::string toMarkup() const;

    std::size_t bellsRung() const { return bells_; }

    friend bool operator==(const TextScreen& a, const TextScreen& b) {
        return a.image_ == b.image_;
    }

  private:
    ScreenCell& cellRef(int col, int row);
    void newLine();

    ScreenImage image_;
    std::uint8_t attr_ = makeAttr(colour::kLightGrey, colour::kBlack);
    int curCol_ = 1;
    int curRow_ = 1;
    bool cursorVisible_ = true;
    ScreenWindow window_;
    DisplayKind kind_ = DisplayKind::Colour;
    std::size_t bells_ = 0;
};

// The 25 rows of 80 characters, each followed by a line end, as UTF-8: the screen as a text
// file (a screen dump) receives it.
std::string screenDumpText(const TextScreen& screen);

}  // namespace difmix
