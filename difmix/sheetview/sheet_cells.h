// Drawing the cells of the spreadsheet: a value right-aligned in its 10-column field, a label
// on its block colour (yellow or black for the marked label sets, the first character white
// on blue for an output column), the striped label that shows the inputs of the current
// cell, and the redraw of a field that the cell table has just emptied.
#pragma once

#include "difmix/cases/cell_set.h"
#include "difmix/cases/cell_table.h"
#include "difmix/platform/text_screen.h"

namespace difmix {

inline constexpr int kValueFieldWidth = 10;

// Colours of a cell's label: white, yellow or black on the block's background colour.
struct LabelColours {
    int fg;
    int bg;
};
LabelColours labelColours(CellNo cell);

// The colours a value is normally drawn in: yellow on black for an independent cell, white on
// black for the others.
int valueForeground(const CellTable& table, CellNo cell);

// The cell text, cut to 10 characters, right-aligned in the cell's field (which starts one
// column left of the label), in the given colours. Cells outside 1..102 have no field.
void drawValue(TextScreen& screen, const CellTable& table, CellNo cell, int fg, int bg);

// The label on the row above the value. For cell 89 the label of the halt variable is followed
// by the relation text in white on blue.
void drawLabel(TextScreen& screen, const CellTable& table, CellNo cell);

// The label with every even character on black, every odd one on the block colour: the mark of
// the cells the current cell was derived from.
void drawStripedLabel(TextScreen& screen, const CellTable& table, CellNo cell);

// Every cell 1..102 in its normal value colours.
void drawAllValues(TextScreen& screen, const CellTable& table);

// Every cell of the engine's input set, yellow on magenta.
void drawInputCells(TextScreen& screen, const CellTable& table, const CellSet& inputs);

// Redraws the field of a cell that the table has emptied (white on black) or marked pending
// (white on cyan); values that were given are drawn by whoever gave them.
class SheetCellObserver : public CellObserver {
  public:
    SheetCellObserver(TextScreen& screen, const CellTable& table)
        : screen_(screen), table_(table) {}
    void cellStateChanged(CellNo cell, CellState state) override;

  private:
    TextScreen& screen_;
    const CellTable& table_;
};

}  // namespace difmix
