// What a model run needs from the screen besides its output destination and the message line:
// lines that go to the screen whatever the destination, the cursor row, clearing a line, and
// editing a default answer after a prompt. The sheet implements it on its text screen, a
// headless run with scripted answers; the models never draw themselves.
#pragma once

#include <string>
#include <string_view>

namespace difmix {

class RunScreen {
  public:
    virtual ~RunScreen() = default;

    // Text written at the screen cursor only (not to a file or printer destination); "\n" ends
    // a line.
    virtual void screenWrite(std::string_view text) = 0;
    void screenLine(std::string_view text) {
        screenWrite(text);
        screenWrite("\n");
    }
    // Clears the screen line from the cursor to its end.
    virtual void clearToLineEnd() = 0;
    // The 1-based screen row of the cursor.
    virtual int cursorRow() const = 0;
    // A run's table is about to start: yellow on black, and when the table goes to the screen
    // the message and help rows 23..25 are cleared.
    virtual void prepareForRun(bool tableOnScreen) = 0;
    // Shows `prompt` on the message line (with a beep when asked) and lets the user edit
    // `defaultText`; returns the text as edited.
    virtual std::string editAnswer(std::string_view prompt, bool beep,
                                   std::string_view defaultText) = 0;
    // Colours of the text that follows on the screen (PC colours: foreground 0..15, background
    // 0..7), and clearing the whole screen in them. Only a model that colours its block uses
    // these; a screen that shows no colours may ignore them.
    virtual void setColours(int /*foreground*/, int /*background*/) {}
    virtual void clearScreen() {}
};

}  // namespace difmix
