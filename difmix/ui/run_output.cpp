// The screen side of a model run.
#include "difmix/ui/run_output.h"

#include "difmix/base/screen_rows.h"
#include "difmix/platform/backend.h"
#include "difmix/platform/text_screen.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

// The newline on the bottom row scrolls the whole screen, message rows included; inserting a line
// at row 22 then pushes those rows back down. Text on row 23 moves to 22 and returns to 23,
// leaving row 22 blank with the cursor on it. Without the insertion, the messages would climb with
// the table.
void ScreenLines::scrollStep() {
    if (screen_.cursorRow() <= kLastTableRow) return;
    screen_.fullWindow();
    screen_.gotoXY(1, kScreenRows);
    screen_.print("\r\n");
    screen_.gotoXY(1, kLastTableRow);
    screen_.insertLine();
}

// lineStart_ outlives the call, so a line written in pieces scrolls once: "ab" then "c\n" takes
// the scroll step only before "ab". After a final newline the step waits for the next text, which
// may leave the cursor on row 23.
void ScreenLines::write(std::string_view text) {
    while (!text.empty()) {
        if (lineStart_) scrollStep();
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            screen_.print(text);
            lineStart_ = false;
            return;
        }
        screen_.print(text.substr(0, end));
        screen_.print("\r\n");
        lineStart_ = true;
        text.remove_prefix(end + 1);
    }
}

void SheetRunScreen::clearToLineEnd() {
    console_.screen().clearToEol();
}

int SheetRunScreen::cursorRow() const {
    return console_.screen().cursorRow();
}

void SheetRunScreen::prepareForRun(bool tableOnScreen) {
    console_.setColours(colour::kYellow, colour::kBlack);
    if (!tableOnScreen) return;
    TextScreen& screen = console_.screen();
    for (int row : {kHelpRow, kStatusRow, kVexlorRow}) {
        screen.gotoXY(1, row);
        screen.clearToEol();
    }
}

// Shows the prompt first, then edits a copy of the default text; the callback lets the editor
// refresh the clock. Only the text of the editor's result is returned.
std::string SheetRunScreen::editAnswer(std::string_view prompt, bool beep,
                                       std::string_view defaultText) {
    showMessage(console_, beep, prompt);
    TextScreen& screen = console_.screen();
    Backend& backend = console_.backend();
    return generalInput(screen, backend, std::string(defaultText),
                        [&] { writeClock(screen, backend); })
        .text;
}

void SheetRunScreen::setColours(int foreground, int background) {
    console_.setColours(foreground, background);
}

void SheetRunScreen::clearScreen() {
    TextScreen& screen = console_.screen();
    screen.fullWindow();
    screen.clrScr();
}

// Checks for a waiting key before reading, so a run is not held up. The key is consumed and its
// value dropped: any key counts, and one press is reported once.
bool KeyboardRunControl::keyPressed() {
    if (!backend_.keyWaiting()) return false;
    backend_.readKey();
    return true;
}

}  // namespace difmix
