// How the engine's dialogue shows, on the spreadsheet, which cells it touches: fields in the
// colours of their look, labels striped while they mark the inputs of a cell.
#pragma once

#include <cstdint>

#include "difmix/cases/cell_table.h"
#include "difmix/engine/engine_dialogue.h"
#include "difmix/platform/text_screen.h"

namespace difmix {

class SheetFieldPainter : public SheetPainter {
  public:
    SheetFieldPainter(TextScreen& screen, const CellTable& table)
        : screen_(screen), table_(table) {}
    void drawField(std::uint8_t cell, FieldLook look) override;
    void redrawFields() override;
    void highlightLabel(std::uint8_t cell, bool on) override;

  private:
    TextScreen& screen_;
    const CellTable& table_;
};

}  // namespace difmix
