// The engine dialogue on the message line.
#include "difmix/ui/widgets/message_dialogue.h"

#include "difmix/base/keys.h"
#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/message_line.h"
#include "difmix/ui/widgets/screen_dump.h"

namespace difmix {

// The message is written before the pause, so it can be read while the pause lasts.
void MessageDialogue::note(std::string_view text) {
    showMessage(console_, false, text);
    console_.backend().pauseForKey(kNotePauseMs);
}

void MessageDialogue::show(std::string_view text, bool beep) {
    showMessage(console_, beep, text);
}

// Shows the text before reading, so a screen copy made with "~" contains the question.
DialogueKey MessageDialogue::askKey(std::string_view text, bool beep) {
    showMessage(console_, beep, text);
    return readKey();
}

DialogueKey MessageDialogue::readKey() {
    const Key k = console_.backend().readKey();
    // "~" copies the screen at any wait; it is still the key the user pressed.
    if (k.ch == keych::kTilde) dumpScreenToFile(console_);
    // The key is returned even after a screen copy, so callers must expect "~" among the answers.
    return k;
}

void MessageDialogue::tone(int hz, int ms) {
    console_.tone(hz, ms);
}

// Without a painter this does nothing, as do redrawFields and highlightLabel, so the dialogue also
// works where no fields are shown.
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

// Sets no position of its own: the text goes wherever the last write or cursor move left the
// cursor.
void MessageDialogue::writeAtCursor(std::string_view text) {
    console_.screen().print(text);
}

}  // namespace difmix
