// Frames drawn on the text screen for menus and pop-up windows.
#pragma once

#include <string_view>

namespace difmix {

class Console;

enum class FrameKind { Single = 1, Double = 2, Solid = 3 };

// The place and size a box really gets: it never leaves columns 1..80 and rows
// 1..24 (the help row stays visible), and a title that does not fit between the
// corners becomes "error".
struct BoxGeometry {
    int col, row, width, height;
    std::string_view title;
};
BoxGeometry clipBox(int col, int row, int width, int height, std::string_view title);

// Draws the frame (the inside is left as it is) with the border in the attribute
// of the first colour letter and the title, between two blanks, centred in the
// top border in the attribute of the second ('N' normal, 'R' reverse, 'H'
// highlight of the video set-up).
void drawBox(Console& console, int col, int row, int width, int height, FrameKind kind,
             std::string_view colourLetters, std::string_view title);

}  // namespace difmix
