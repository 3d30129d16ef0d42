// Box frames in code page 437 line characters.
#include "difmix/ui/widgets/box.h"

#include <string>

#include "difmix/base/screen_rows.h"
#include "difmix/ui/widgets/console.h"

namespace difmix {

namespace {
// Draws a frame on the text screen cell by cell. drawBox has clipBox shrink the wanted size and
// settle the title, takes the line characters from frameOf, then writes edges and corners and last
// the title, which overwrites part of the top edge. A caller can ask clipBox for the same geometry
// to find the inside of its box, as the menu does.
struct Frame {
    unsigned char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
Frame frameOf(FrameKind kind) {
    switch (kind) {
        case FrameKind::Double:
            return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
        case FrameKind::Solid:
            return {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB};
        case FrameKind::Single:
        default:
            return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    }
}
}  // namespace

BoxGeometry clipBox(int col, int row, int width, int height, std::string_view title) {
    // Clipped to the screen width and to the rows down to the message line.
    if (width > kScreenCols) width = kScreenCols;
    if (height > kMessageRow) height = kMessageRow;
    // Only the size shrinks; the top left corner stays where it was asked for. A box of width 5 at
    // column 80 comes out with width 0, which drawBox refuses.
    if (col + width - 1 > kScreenCols) width = kScreenCols - col;
    if (row + height - 1 > kMessageRow) height = kMessageRow - row;
    // The 2 stands for the corners: a title of 10 characters needs a width of 12. The view still
    // points at the caller's characters, so they must outlive the geometry.
    if (width < static_cast<int>(title.size()) + 2) title = "error";
    return BoxGeometry{col, row, width, height, title};
}

void drawBox(Console& console, int col, int row, int width, int height, FrameKind kind,
             std::string_view colourLetters, std::string_view title) {
    const BoxGeometry g = clipBox(col, row, width, height, title);
    if (g.width < 2 || g.height < 2) return;  // nothing left to frame
    const Frame f = frameOf(kind);
    const std::uint8_t border =
        console.attrOfLetter(colourLetters.empty() ? 'N' : colourLetters[0]);
    const std::uint8_t titleAttr =
        console.attrOfLetter(colourLetters.size() < 2 ? 'N' : colourLetters[1]);
    TextScreen& s = console.screen();
    const int right = g.col + g.width - 1;
    const int bottom = g.row + g.height - 1;
    for (int c = g.col + 1; c < right; ++c) {
        s.putCell(c, g.row, f.horizontal, border);
        s.putCell(c, bottom, f.horizontal, border);
    }
    for (int r = g.row + 1; r < bottom; ++r) {
        s.putCell(g.col, r, f.vertical, border);
        s.putCell(right, r, f.vertical, border);
    }
    s.putCell(g.col, g.row, f.topLeft, border);
    s.putCell(right, g.row, f.topRight, border);
    s.putCell(g.col, bottom, f.bottomLeft, border);
    s.putCell(right, bottom, f.bottomRight, border);

    // The title never runs over the corners or past the box's own top border.
    const std::string shown = " " + std::string(g.title) + " ";
    // For column 10, width 23 and the 9 characters of "Main menu" this is 10 + 14 / 2 = 17, the
    // place of the leading blank.
    const int start = g.col + (g.width - static_cast<int>(g.title.size())) / 2;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        const int c = start + i;
        if (c <= g.col || c >= right) continue;
        s.putCell(c, g.row, static_cast<unsigned char>(shown[i]), titleAttr);
    }
}

}  // namespace difmix
