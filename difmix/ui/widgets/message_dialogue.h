// The equation engine's dialogue with the user, on the message line: notes stay
// half a second, questions wait for one key, guarded-power complaints are
// written at the screen's cursor. Drawing cell fields and labels is the
// spreadsheet's business; it plugs itself in as the SheetPainter.
#pragma once

#include <cstdint>
#include <string_view>

#include "difmix/engine/engine_dialogue.h"

namespace difmix {

class Console;

class MessageDialogue : public EngineDialogue {
  public:
    explicit MessageDialogue(Console& console) : console_(console) {}

    // Who draws fields and labels; without one they are not drawn.
    void setPainter(SheetPainter* painter) { painter_ = painter; }

    void note(std::string_view text) override;
    void show(std::string_view text, bool beep) override;
    DialogueKey askKey(std::string_view text, bool beep) override;
    DialogueKey readKey() override;
    void tone(int hz, int ms) override;
    void drawField(std::uint8_t cell, FieldLook look) override;
    void redrawFields() override;
    void highlightLabel(std::uint8_t cell, bool on) override;
    void bell() override;
    void writeAtCursor(std::string_view text) override;

  private:
    Console& console_;
    SheetPainter* painter_ = nullptr;
};

}  // namespace difmix
