// The message line and the notes-history screen.
#include "difmix/ui/widgets/message_line.h"

#include "difmix/base/keys.h"
#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/screen_dump.h"

namespace difmix {

namespace {
// Only a to z shift, so the down arrow's scan code 80 passes through unchanged.
unsigned char upcase(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}
}  // namespace

std::string stripMarkup(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '~') out.push_back(c);
    return out;
}

// The history receives the raw text, "~" marks included; showNotes strips them when it lists the
// notes.
void showMessageOnRow(Console& console, int row, bool beep, std::string_view text) {
    console.notes().add(text);
    TextScreen& s = console.screen();
    s.setColours(colour::kYellow, colour::kBlue);
    if (beep) console.messageBeep();
    // The row is cleared whole, whatever window a caller has set.
    const std::uint8_t normal = makeAttr(colour::kYellow, colour::kBlue);
    const std::uint8_t marked = makeAttr(colour::kLightRed, colour::kBlue);
    for (int c = 1; c <= kScreenCols; ++c) s.putCell(c, row, ' ', normal);
    int col = 1;
    bool mark = false;
    for (unsigned char c : text) {
        // A "~" counts as a mark only when none is pending, so "~~" shows one highlighted tilde.
        if (c == '~' && !mark) {
            mark = true;
            continue;
        }
        s.putCell(col++, row, c, mark ? marked : normal);
        mark = false;
    }
    // The cursor ends just after the visible text: "Work ~<key~>" fills ten cells and leaves it in
    // column 11.
    s.gotoXY(col, row);
    console.restoreColours();
}

void showMessage(Console& console, bool beep, std::string_view text) {
    showMessageOnRow(console, kMessageRow, beep, text);
}

namespace {
// `key` is read as well as written: 127 on entry selects the short pause and is left in place.
void waitForKey(Console& console, unsigned char& key) {
    if (key == kNoWaitKey) {
        console.backend().pauseForKey(kNoWaitPauseMs);
        return;
    }
    const Key k = console.backend().readKey();
    key = upcase(k.extended() ? k.scan : k.ch);
    // The dump is taken while the message is still displayed, so the file includes the prompt.
    if (key == keych::kTilde) dumpScreenToFile(console);
}
}  // namespace

void showMessageAndWait(Console& console, bool beep, unsigned char& key, std::string_view text) {
    showMessage(console, beep, text);
    waitForKey(console, key);
}

unsigned char waitMessage(Console& console, bool beep, std::string_view text) {
    // Starting from 0 and not 127 guarantees a real wait.
    unsigned char key = 0;
    showMessageAndWait(console, beep, key, text);
    return key;
}

unsigned char waitMessageOnRow(Console& console, int row, bool beep, std::string_view text) {
    unsigned char key = 0;
    showMessageOnRow(console, row, beep, text);
    waitForKey(console, key);
    return key;
}

void showNotes(Console& console) {
    TextScreen& s = console.screen();
    s.fullWindow();
    s.setColours(colour::kWhite, colour::kBlack);
    s.clrScr();
    s.write(1, 1, "Dialogue window notes, newest first.");
    // Notes 1 to 20 land on rows 3 to 22, clear of the prompt on row 24. The number takes three
    // columns, so a full 77-character note just fits the 80.
    for (int n = 1; n <= kNoteSlots; ++n) {
        const std::string number = (n < 10 ? " " : "") + std::to_string(n) + " ";
        s.write(1, 2 + n, number + stripMarkup(console.notes().newest(n)));
    }
    console.restoreColours();
    // This prompt enters the history too, but only after the list is drawn; it will be note 1 next
    // time.
    waitMessage(console, false, " ~<key~> to continue");
}

}  // namespace difmix
