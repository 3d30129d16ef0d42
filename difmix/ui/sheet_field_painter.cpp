// The spreadsheet's painter of fields and labels for the engine's dialogue.
#include "difmix/ui/sheet_field_painter.h"

#include "difmix/sheetview/sheet_cells.h"

namespace difmix {

void SheetFieldPainter::drawField(std::uint8_t cell, FieldLook look) {
    // Drawing a value changes the screen's current attribute, so it is saved here and put back
    // after the switch; callers keep their own colours for whatever they print next.
    const std::uint8_t saved = screen_.attr();
    switch (look) {
        case FieldLook::Derived:
            drawValue(screen_, table_, cell, colour::kWhite, colour::kBlack);
            break;
        case FieldLook::Cleared:
            drawValue(screen_, table_, cell, colour::kLightRed, colour::kBlack);
            break;
        case FieldLook::Highlighted:
            drawValue(screen_, table_, cell, colour::kYellow, colour::kMagenta);
            break;
        case FieldLook::Blinking:
            // The blink flag is added to the foreground number, so this look differs from
            // Highlighted by that flag alone.
            drawValue(screen_, table_, cell, colour::kYellow + colour::kBlink, colour::kMagenta);
            break;
        case FieldLook::Independent:
            drawValue(screen_, table_, cell, colour::kYellow, colour::kBlack);
            break;
    }
    screen_.setAttr(saved);
}

void SheetFieldPainter::redrawFields() {
    drawAllValues(screen_, table_);
}

// Switching off draws the plain label anew instead of restoring saved attributes, so on and off
// calls need not be paired.
void SheetFieldPainter::highlightLabel(std::uint8_t cell, bool on) {
    if (on)
        drawStripedLabel(screen_, table_, cell);
    else
        drawLabel(screen_, table_, cell);
}

}  // namespace difmix
