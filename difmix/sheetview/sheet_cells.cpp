// Cell values and labels on the spreadsheet screen.
#include "difmix/sheetview/sheet_cells.h"

#include <string>

#include "difmix/base/text_util.h"
#include "difmix/cases/variable_catalogue.h"

namespace difmix {
namespace {

// Guards the drawing functions, since kOn and kOff are cell numbers too but have no place on the
// sheet.
bool onSheet(CellNo cell) {
    return cell >= kFirstCell && cell <= kLastCell;
}

// Keeps the caller's text attribute: drawing a cell never changes the current colours.
class KeepAttr {
  public:
    explicit KeepAttr(TextScreen& screen) : screen_(screen), attr_(screen.attr()) {}
    // Restoring in the destructor covers every way out of a drawing function. Copying is deleted
    // because a copy would restore the attribute a second time, at the end of its own life.
    ~KeepAttr() { screen_.setAttr(attr_); }
    KeepAttr(const KeepAttr&) = delete;
    KeepAttr& operator=(const KeepAttr&) = delete;

  private:
    TextScreen& screen_;
    std::uint8_t attr_;
};

bool isOutputColumn(const CellTable& table, CellNo cell) {
    return table.outputVariables().contains(cell);
}

}  // namespace

// The black set is asked first, so a cell in both sets gets a black label. The mask keeps the
// block number within the eight colours 0 to 7: a block numbered 9 would give 9 & 7 = 1.
LabelColours labelColours(CellNo cell) {
    int fg = colour::kWhite;
    if (hasBlackLabel(cell))
        fg = colour::kBlack;
    else if (hasHighlightedLabel(cell))
        fg = colour::kYellow;
    return LabelColours{fg, static_cast<int>(blockOf(cell)) & 0x07};
}

// Pending and empty cells count among the others and give white.
int valueForeground(const CellTable& table, CellNo cell) {
    return table.state(cell) == CellState::Independent ? colour::kYellow : colour::kWhite;
}

namespace {
// Takes the text as an argument instead of reading it from the table, so that the observer can
// blank a field whatever text the table holds.
void drawField(TextScreen& screen, const CellTable& table, CellNo cell, const std::string& text,
               int fg, int bg) {
    if (!onSheet(cell)) return;
    KeepAttr keep(screen);
    const CellDescriptor& d = table.descriptor(cell);
    const std::string shown = text.substr(0, kValueFieldWidth);
    screen.setColours(fg, bg);
    // Always writes the full 10 characters, so a shorter text wipes a longer one: "abc" goes out
    // as 7 blanks and 3 letters.
    screen.write(d.column - 1, d.row,
                 pad(' ', kValueFieldWidth - static_cast<int>(shown.size())) + shown);
}
}  // namespace

void drawValue(TextScreen& screen, const CellTable& table, CellNo cell, int fg, int bg) {
    // The check comes before the call because table.text(cell) is evaluated before drawField can
    // make its own.
    if (onSheet(cell)) drawField(screen, table, cell, table.text(cell), fg, bg);
}

void drawLabel(TextScreen& screen, const CellTable& table, CellNo cell) {
    if (!onSheet(cell)) return;
    KeepAttr keep(screen);
    const CellDescriptor& d = table.descriptor(cell);
    const LabelColours c = labelColours(cell);
    const int row = d.row - 1;
    if (!d.label.empty()) {
        screen.setColours(c.fg, c.bg);
        screen.write(d.column, row, d.label);
        if (isOutputColumn(table, cell)) {
            screen.setColours(colour::kWhite, colour::kBlue);
            // Drawn over the label just written, so it must come second; the text stays the same
            // and only the colours of the first character change.
            screen.write(d.column, row, d.label.substr(0, 1));
        }
    }
    const int relation = table.haltRelation();
    // The relation indexes kRelationTexts, so a value below 0 or past the end draws nothing.
    if (cell == kHalt && relation >= 0 && relation < static_cast<int>(kRelationTexts.size())) {
        screen.setColours(colour::kWhite, colour::kBlue);
        screen.write(d.column + static_cast<int>(d.label.size()), row,
                     kRelationTexts[static_cast<std::size_t>(relation)]);
    }
}

void drawStripedLabel(TextScreen& screen, const CellTable& table, CellNo cell) {
    if (!onSheet(cell)) return;
    KeepAttr keep(screen);
    const CellDescriptor& d = table.descriptor(cell);
    const LabelColours c = labelColours(cell);
    // Characters are written one at a time because the colours change at each. Positions count
    // from 1, so the first, third and fifth keep the block colour, and the blue of an output
    // column takes precedence over the stripe at position 1.
    for (std::size_t i = 0; i < d.label.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        if (position == 1 && isOutputColumn(table, cell))
            screen.setColours(colour::kWhite, colour::kBlue);
        else
            screen.setColours(c.fg, position % 2 == 1 ? c.bg : colour::kBlack);
        screen.write(d.column + static_cast<int>(i), d.row - 1, d.label.substr(i, 1));
    }
}

// Puts every field on black, and so also clears the magenta of drawInputCells; the inputs must be
// drawn after it to stay visible.
void drawAllValues(TextScreen& screen, const CellTable& table) {
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        drawValue(screen, table, cell, valueForeground(table, cell), colour::kBlack);
    }
}

void drawInputCells(TextScreen& screen, const CellTable& table, const CellSet& inputs) {
    for (int c = kFirstCell; c <= kLastCell; ++c)
        if (inputs.contains(c))
            drawValue(screen, table, static_cast<CellNo>(c), colour::kYellow, colour::kMagenta);
}

// Goes by the state it is passed and draws blanks itself. For other states it draws nothing, so
// whoever gives a cell a value must also call drawValue.
void SheetCellObserver::cellStateChanged(CellNo cell, CellState state) {
    if (state == CellState::Empty)
        drawField(screen_, table_, cell, std::string(), colour::kWhite, colour::kBlack);
    else if (state == CellState::Pending)
        drawField(screen_, table_, cell, std::string(), colour::kWhite, colour::kCyan);
}

}  // namespace difmix
