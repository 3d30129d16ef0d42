// The engine dialogue on the message line.
#include "difmix/ui/message_dialogue.h"

#include "difmix/platform/keys.h"
#include "difmix/ui/console.h"
#include "difmix/ui/message_line.h"
#include "difmix/ui/screen_dump.h"
#include "difmix/ui/sheet_cells.h"

namespace difmix {

// Paints the cell's value in the colour pair of the given look. The drawing changes the screen's
// current attribute, so it is saved first and put back at the end; otherwise the next text printed
// would take on the field's colours.
void SheetFieldPainter::drawField(std::uint8_t cell, FieldLook look) {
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

// Switching off repaints the whole plain label over the striped one, so no earlier colours have to
// be remembered.
void SheetFieldPainter::highlightLabel(std::uint8_t cell, bool on) {
    if (on)
        drawStripedLabel(screen_, table_, cell);
    else
        drawLabel(screen_, table_, cell);
}

// Blocks for the pause but reads no key, so a key typed meanwhile is left for the next question.
void MessageDialogue::note(std::string_view text) {
    showMessage(console_, false, text);
    console_.backend().delay(kNotePauseMs);
}

void MessageDialogue::show(std::string_view text, bool beep) {
    showMessage(console_, beep, text);
}

// The text has to be on the message line before the wait starts. The key comes back as typed, so a
// caller must accept both "d" and "D".
DialogueKey MessageDialogue::askKey(std::string_view text, bool beep) {
    showMessage(console_, beep, text);
    return readKey();
}

DialogueKey MessageDialogue::readKey() {
    const Key k = console_.backend().readKey();
    // "~" copies the screen at any wait; it is still the key the user pressed.
    if (k.ch == keych::kTilde) dumpScreenToFile(console_);
    return DialogueKey{k.ch, k.scan};
}

void MessageDialogue::tone(int hz, int ms) {
    console_.tone(hz, ms);
}

// Without a painter the three drawing calls do nothing, which lets the engine run before a sheet
// is attached. The pointer is only borrowed, so the painter must outlive its use here.
void MessageDialogue::drawField(std::uint8_t cell, FieldLook look) {
    if (painter_ != nullptr) painter_->drawField(cell, look);
}

void MessageDialogue::redrawFields() {
    if (painter_ != nullptr) painter_->redrawFields();
}

void MessageDialogue::highlightLabel(std::uint8_t cell, bool on) {
    if (painter_ != nullptr) painter_->highlightLabel(cell, on);
}

void MessageDialogue::bell() {
    console_.bell();
}

// Prints straight at the screen's cursor instead of through showMessage, so the caller decides
// where the text lands by placing the cursor first.
void MessageDialogue::writeAtCursor(std::string_view text) {
    console_.screen().print(text);
}

}  // namespace difmix
