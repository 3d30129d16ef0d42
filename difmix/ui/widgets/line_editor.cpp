// The line editor: key mapping, WordStar control keys, insertion and the waiting loop.
#include "difmix/ui/widgets/line_editor.h"

#include <algorithm>
#include <initializer_list>

#include "difmix/base/text_util.h"

namespace difmix {
namespace {

// Edits one line of text key by key and decides after each key whether the edit is over. editLine
// draws the field, sleeps until a key or the next clock second, and hands each key to
// LineEditor::handle, which maps it, changes text and cursor, and tests the resulting key code
// against the caller's terminators. controlKey and quoteKey steer that test by rewriting keyCode_:
// a move that stays inside the text becomes ^S, while one that runs off either end becomes the
// code for the previous or next cell.
constexpr int kMaxText = 77;

constexpr unsigned char kCtrlA = ctrlCode('A'), kCtrlC = ctrlCode('C'), kCtrlD = ctrlCode('D'),
                        kCtrlE = ctrlCode('E'), kCtrlF = ctrlCode('F'), kCtrlG = ctrlCode('G'),
                        kCtrlH = ctrlCode('H'), kCtrlK = ctrlCode('K'), kCtrlL = ctrlCode('L'),
                        kCtrlQ = ctrlCode('Q'), kCtrlS = ctrlCode('S'), kCtrlT = ctrlCode('T'),
                        kCtrlX = ctrlCode('X'), kCtrlY = ctrlCode('Y'), kDel = keych::kDelete;

TerminatorSet setOf(std::initializer_list<int> codes) {
    TerminatorSet s;
    for (int c : codes) s.set(static_cast<std::size_t>(c));
    return s;
}

// ^T at `pos` (inside the text): erases the word there up to the next blank, or, on a blank,
// the blanks up to the next word.
void eraseWordAt(std::string& text, std::size_t pos) {
    // In "ab cd" at 0 the first call leaves " cd" and a second one "cd". The position must be
    // inside the text, since the character there is read first.
    const std::size_t end =
        text[pos] != ' ' ? text.find(' ', pos) : text.find_first_not_of(' ', pos);
    text.erase(pos, end == std::string::npos ? std::string::npos : end - pos);
}

}  // namespace

// Codes 4, 7, 8, 19 and 20 are left out because ^D, ^G, ^H, ^S and ^T work inside the text. ^A (1)
// and ^F (6) are in, and end the edit only when controlKey leaves them unchanged.
TerminatorSet cellTerminators() {
    TerminatorSet s = setOf({1, 2, 3, 5, 6, 32, 126});
    for (int c = 9; c <= 18; ++c) s.set(static_cast<std::size_t>(c));
    for (int c = 21; c <= 27; ++c) s.set(static_cast<std::size_t>(c));
    return s;
}

TerminatorSet titleTerminators() {
    TerminatorSet s = cellTerminators();
    s.reset(32);
    return s;
}

TerminatorSet answerTerminators() {
    return setOf({13, 24, 27, 32});
}

TerminatorSet caseListTerminators() {
    return setOf({13, 27});
}

MappedKey mapKey(Key key) {
    if (!key.extended()) return MappedKey{key.ch, 0, false};
    switch (key.scan) {
        case scan::kUp:
            return MappedKey{kCtrlE, 0, false};
        case scan::kDown:
            return MappedKey{kCtrlX, 0, false};
        case scan::kLeft:
            return MappedKey{kCtrlS, 0, false};
        case scan::kRight:
            return MappedKey{kCtrlD, 0, false};
        // Home, PgUp, End and PgDn share ^C, so the letter is what tells them apart for the
        // caller.
        case scan::kHome:
            return MappedKey{kCtrlC, 'H', false};
        case scan::kPgUp:
            return MappedKey{kCtrlC, 'U', false};
        case scan::kEnd:
            return MappedKey{kCtrlC, 'E', false};
        case scan::kPgDn:
            return MappedKey{kCtrlC, 'D', false};
        case scan::kDel:
            return MappedKey{kCtrlG, 0, false};
        case scan::kBackspace:
            return MappedKey{kCtrlH, 0, false};
        // The code is a scan code here, so its number must not be read as a character.
        default:
            return MappedKey{key.scan, 0, true};
    }
}

LineEditor::LineEditor(std::string text, int position, const EditParams& params)
    : params_(params), text_(std::move(text)) {
    params_.maxLength = std::clamp(params_.maxLength, 0, kMaxText);
    if (length() > params_.maxLength) text_.resize(static_cast<std::size_t>(params_.maxLength));
    // Taken after the cut, so ^Q^L brings back a text that fits the field.
    start_ = text_;
    pos_ = std::clamp(position, 0, length());
}

bool LineEditor::handle(Key key) {
    if (done_) return true;
    keyChar_ = key.ch;
    MappedKey m = mapKey(key);
    if (m.caseMove != 0) caseMove_ = m.caseMove;

    // The key is already mapped, so ^Q followed by the Right arrow works as ^Q^D and goes to the
    // end of the text.
    if (quote_) {
        quote_ = false;
        quoteKey(m.code);
    } else if (m.immediate) {
        keyCode_ = m.code;
        done_ = true;
        return true;
    } else {
        keyCode_ = m.code;
        // A first key from "!" to "z" replaces the old text. Any other first key, an arrow for
        // instance, keeps it and uses up the chance, so later typing edits it. Space is below the
        // range, which lets it accept a prefilled answer.
        if (firstKey_ && params_.clearOnFirstKey && keyCode_ >= 33 && keyCode_ <= 122) {
            text_.clear();
            pos_ = 0;
        }
        firstKey_ = false;
        if (keyCode_ < 32 || keyCode_ > 126) {
            controlKey(keyCode_);
            // ^Q (17) is itself in the cell set, so reaching the test below would end the edit
            // before the second key.
            if (quote_) return false;  // the second key of ^Q decides
        } else if (!terminates(keyCode_)) {
            insert(static_cast<char>(keyCode_));
        }
    }
    // Tests the code as rewritten above, not the key as pressed. ^K ends the edit even with a set
    // that lacks 11, such as the answer set.
    done_ = keyCode_ == kCtrlK || terminates(keyCode_);
    return done_;
}

void LineEditor::controlKey(unsigned char code) {
    const int len = length();
    switch (code) {
        case kCtrlA:
            if (pos_ <= 0) break;  // stays 1: previous cell where that ends the edit
            while (pos_ > 0 && text_[static_cast<std::size_t>(pos_ - 1)] == ' ') --pos_;
            while (pos_ > 0 && text_[static_cast<std::size_t>(pos_ - 1)] != ' ') --pos_;
            // None of the four sets above holds ^S, so this code means that the edit goes on. From
            // the end of "ab cd" the cursor goes to 3, then to 0, and a further ^A stays 1.
            keyCode_ = kCtrlS;
            break;
        case kCtrlD:
            if (pos_ < len)
                ++pos_;
            else
                keyCode_ = kCtrlF;  // right at the end of the text: next cell
            break;
        case kCtrlF:
            if (pos_ >= len) break;
            pos_ = std::max(pos_, 0);
            while (pos_ < len && text_[static_cast<std::size_t>(pos_)] != ' ') ++pos_;
            while (pos_ < len && text_[static_cast<std::size_t>(pos_)] == ' ') ++pos_;
            keyCode_ = kCtrlS;
            break;
        case kCtrlG:
            if (pos_ < 0) pos_ = 0;
            if (pos_ < len) text_.erase(static_cast<std::size_t>(pos_), 1);
            break;
        case kCtrlH:
        case kDel:
            if (pos_ <= 0) {
                ++beeps_;
            } else {
                text_.erase(static_cast<std::size_t>(pos_ - 1), 1);
                --pos_;
            }
            break;
        case kCtrlK:
            break;
        case kCtrlQ:
            quote_ = true;
            break;
        case kCtrlS:
            // The cursor can reach -1 here but no lower. Code that indexes the text must therefore
            // bring it back to 0 first, as the other cases do.
            if (params_.leftAligned ? pos_ < 0 : pos_ <= 0)
                keyCode_ = kCtrlA;  // off the start of the field: previous cell
            else
                --pos_;  // a left-aligned field lets the cursor rest one column left of it
            break;
        case kCtrlT:
            if (pos_ < 0) pos_ = 0;
            if (pos_ >= len)
                ++beeps_;
            else
                eraseWordAt(text_, static_cast<std::size_t>(pos_));
            break;
        default:
            // A terminator passes silently because it is about to end the edit; other unknown
            // codes ring the bell.
            if (!terminates(code)) ++beeps_;
            break;
    }
}

void LineEditor::quoteKey(unsigned char code) {
    keyCode_ = kCtrlS;
    switch (code) {
        case kCtrlD:
            pos_ = length();
            break;
        case kCtrlS:
            pos_ = 0;
            break;
        case kCtrlL:
            text_ = start_;
            pos_ = 0;
            break;
        case kCtrlY:
            if (pos_ < 0) pos_ = 0;
            // Drops everything from the cursor on: "ab cd" at 2 becomes "ab".
            text_.resize(static_cast<std::size_t>(std::min(pos_, length())));
            break;
        default:
            break;  // not one of the pairs: nothing changes
    }
}

void LineEditor::insert(char c) {
    if (pos_ < 0) pos_ = 0;
    // Only a cursor at the far end of a full field is refused. Further left the tail gives way:
    // with a maximum of 5, "x" typed at 1 in "abcde" gives "axbcd".
    if (pos_ >= params_.maxLength) {
        ++beeps_;
        return;
    }
    text_.insert(static_cast<std::size_t>(pos_), 1, c);
    ++pos_;
    if (length() > params_.maxLength) text_.resize(static_cast<std::size_t>(params_.maxLength));
}

void LineEditor::draw(TextScreen& screen) const {
    screen.setColours(params_.fg, params_.bg);
    // The padding always fills the field to its maximum length, so characters of a longer earlier
    // text are overwritten.
    std::string blanks = pad(params_.fill, params_.maxLength - length());
    screen.write(params_.col, params_.row, params_.leftAligned ? text_ + blanks : blanks + text_);
}

void LineEditor::placeCursor(TextScreen& screen) const {
    int col = params_.col + pos_;
    // Right-aligned text is shifted by the padding: "12.5" in a field of 9 at column 10 with the
    // cursor at 4 gives column 19, just after the last digit.
    if (!params_.leftAligned) col += params_.maxLength - length();
    screen.gotoXY(col, params_.row);
}

// At 37 hundredths this gives 630 ms, at 0 the full 1000 and at 99 still 10, so the waiting loop
// never gets a zero wait.
int msToNextSecond(const TimeOfDay& now) {
    // The hundredths are cut, not rounded: the wait ends at the new second or just after it.
    return 1000 - 10 * now.hundredths;
}

EditResult editLine(TextScreen& screen, Backend& backend, std::string text, int position,
                    const EditParams& params, const std::function<void()>& refreshClock) {
    LineEditor editor(std::move(text), position, params);
    editor.draw(screen);
    if (refreshClock) refreshClock();
    for (;;) {
        editor.placeCursor(screen);
        // The header clock shows seconds: between keys nothing else changes on the screen.
        while (!backend.waitForKey(msToNextSecond(backend.timeOfDay()))) {
            if (refreshClock) refreshClock();
            editor.placeCursor(screen);
        }
        // The editor only counts its beeps; the difference before and after a key is what has to
        // be rung.
        const int beepsBefore = editor.beeps();
        const bool ended = editor.handle(backend.readKey());
        for (int i = beepsBefore; i < editor.beeps(); ++i) backend.bell();
        // Drawn before the loop is left, so the last change is on the screen too.
        editor.draw(screen);
        if (ended) break;
    }
    editor.placeCursor(screen);
    return EditResult{editor.text(), editor.position(), editor.keyChar(), editor.keyCode(),
                      editor.caseMove()};
}

EditResult generalInput(TextScreen& screen, Backend& backend, std::string text,
                        const std::function<void()>& refreshClock) {
    EditParams p;
    p.maxLength = 13;
    // The field starts at the cursor, so the caller must have written the prompt and left the
    // cursor behind it.
    p.col = screen.cursorCol();
    p.row = screen.cursorRow();
    p.fg = colour::kYellow;
    p.bg = colour::kBlack;
    p.leftAligned = true;
    p.clearOnFirstKey = true;
    p.terminators = answerTerminators();
    return editLine(screen, backend, std::move(text), 0, p, refreshClock);
}

}  // namespace difmix
