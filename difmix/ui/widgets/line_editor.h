// The one-line text editor through which all typing goes: cell values, the case title, file
// names and answers. WordStar-style control keys edit the text in place; the PC cursor keys
// are mapped onto them; the edit ends on a caller-given set of terminator key codes.
#pragma once

#include <bitset>
#include <functional>
#include <string>

#include "difmix/base/keys.h"
#include "difmix/platform/backend.h"
#include "difmix/platform/text_screen.h"

namespace difmix {

// Key codes 0..255 that end an edit.
using TerminatorSet = std::bitset<256>;

TerminatorSet cellTerminators();      // 1, 2, 3, 5, 6, 9..18, 21..27, space, "~"
TerminatorSet titleTerminators();     // the cell set without space (blanks go into a title)
TerminatorSet answerTerminators();    // Enter, Down (^X), Esc, space
TerminatorSet caseListTerminators();  // Enter, Esc

// An extended key after mapping onto the control codes.
struct MappedKey {
    unsigned char code = 0;
    char caseMove = 0;       // 'H', 'U', 'E' or 'D' for Home, PgUp, End, PgDn; else 0
    bool immediate = false;  // an unmapped extended key: the edit ends at once
};
MappedKey mapKey(Key key);

struct EditParams {
    int maxLength = 9;  // 0..77; a longer text is cut
    int col = 1;        // screen place of the field's first character
    int row = 1;
    int fg = colour::kYellow;
    int bg = colour::kBlack;
    char fill = ' ';
    bool leftAligned = true;
    bool clearOnFirstKey = true;
    TerminatorSet terminators = cellTerminators();
};

// The editor's state. handle() changes text and cursor and tells when the edit ends; draw()
// shows the field. Nothing here waits for keys: editLine() below does that.
class LineEditor {
  public:
    LineEditor(std::string text, int position, const EditParams& params);

    // Takes one key; returns true when the edit has ended (keyCode() is then a terminator,
    // 11 for ^K, or the scan code of an unmapped extended key).
    bool handle(Key key);

    void draw(TextScreen& screen) const;         // the field in the field colours
    void placeCursor(TextScreen& screen) const;  // the cursor at the text position

    const std::string& text() const { return text_; }
    int position() const { return pos_; }
    unsigned char keyChar() const { return keyChar_; }
    unsigned char keyCode() const { return keyCode_; }
    char caseMove() const { return caseMove_; }  // the last Home/PgUp/End/PgDn letter, or 0
    int beeps() const { return beeps_; }         // bells rung so far
    bool done() const { return done_; }
    const EditParams& params() const { return params_; }

  private:
    bool terminates(unsigned char code) const { return params_.terminators.test(code); }
    void controlKey(unsigned char code);
    void quoteKey(unsigned char code);
    void insert(char c);
    int length() const { return static_cast<int>(text_.size()); }

    EditParams params_;
    std::string text_;
    std::string start_;
    int pos_ = 0;
    bool firstKey_ = true;
    bool quote_ = false;  // ^Q seen, waiting for its second key
    unsigned char keyChar_ = 0;
    unsigned char keyCode_ = 0;
    char caseMove_ = 0;
    int beeps_ = 0;
    bool done_ = false;
};

struct EditResult {
    std::string text;
    int position = 0;
    unsigned char keyChar = 0;
    unsigned char keyCode = 0;
    char caseMove = 0;
};

// Milliseconds from `now` to the next second of the clock.
int msToNextSecond(const TimeOfDay& now);

// Runs an edit on the screen: draws the field, waits for keys (calling refreshClock at the
// start and at every new second of the clock while no key comes, then putting the cursor
// back; in between the program sleeps), rings the bell where the editor beeps, and returns
// when a terminator ends the edit.
EditResult editLine(TextScreen& screen, Backend& backend, std::string text, int position,
                    const EditParams& params, const std::function<void()>& refreshClock = {});

// The one-line answer to a prompt: at the screen's cursor, at most 13 characters, yellow on
// black, left-aligned, cleared by the first printable key, ended by Enter, Down, Esc or
// space; a prefilled text is accepted with space or Enter.
EditResult generalInput(TextScreen& screen, Backend& backend, std::string text,
                        const std::function<void()>& refreshClock = {});

}  // namespace difmix
