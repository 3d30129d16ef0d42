// What the equation engine needs from the person at the keyboard. The engine never draws
// and never reads the keyboard itself: the spreadsheet implements this interface on the
// screen, tests implement it with recorded output and scripted keys.
#pragma once

#include <cstdint>
#include <string_view>

#include "difmix/base/keys.h"
#include "difmix/engine/guarded_power.h"

namespace difmix {

// One key as the PC delivers it: a character, or ch = 0 and the scan code of an extended key.
using DialogueKey = Key;

// A key answering a question, as the message line's wait reads it: an extended key as its scan
// code, then upper-cased (so F9, scan code 67, answers like "C", and Ctrl-F6, 99, too).
inline constexpr unsigned char answerKey(DialogueKey key) {
    const unsigned char k = key.ch == 0 ? key.scan : key.ch;
    if (k >= 'a' && k <= 'z') return static_cast<unsigned char>(k - 'a' + 'A');
    return k;
}

// How a cell's value field is drawn when the engine asks for it.
enum class FieldLook : std::uint8_t {
    Derived,      // white on black: a value the engine has just derived
    Cleared,      // light red on black: emptied by clear dependents
    Highlighted,  // yellow on magenta: a member of the conflict set
    Blinking,     // yellow on magenta, blinking: the member offered for deletion
    Independent,  // yellow on black: a typed value
};

// The message side of a dialogue: what the engine, the models, the UDF exchange and the flow
// classification may say to the person at the keyboard and ask of them. None of them draws.
class MessageSide : public CursorWriter {
  public:
    // A note stays on the message line this long before the engine goes on (less when the
    // user has already typed the next key).
    static constexpr int kNotePauseMs = 500;

    // Shown on the message line without beep, followed by the kNotePauseMs pause; no key is
    // read. The pause runs on the implementer's clock, so a test recorder never sleeps.
    virtual void note(std::string_view text) = 0;
    // Shown on the message line; returns at once.
    virtual void show(std::string_view text, bool beep) = 0;
    // Shown on the message line; waits for one key and returns it as typed (not upper-cased).
    virtual DialogueKey askKey(std::string_view text, bool beep) = 0;
    // Waits for one key without changing the message line.
    virtual DialogueKey readKey() = 0;
    // A tone of hz for ms milliseconds (the implementer may make it the bell or nothing).
    virtual void tone(int hz, int ms) = 0;
};

// The sheet-painting side: how the engine shows, on the spreadsheet, which cells it touches.
class SheetPainter {
  public:
    virtual ~SheetPainter() = default;
    // Draw the value field of one cell (1..102) in the given look.
    virtual void drawField(std::uint8_t cell, FieldLook look) = 0;
    // Redraw every cell's field: independent cells yellow on black, the others white on black.
    virtual void redrawFields() = 0;
    // Draw the label of a cell highlighted (on) or in its normal colours (off).
    virtual void highlightLabel(std::uint8_t cell, bool on) = 0;
};

// Everything the equation engine needs: both sides.
class EngineDialogue : public MessageSide, public SheetPainter {};

}  // namespace difmix
