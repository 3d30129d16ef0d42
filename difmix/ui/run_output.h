// A model run as the sheet shows it: the table written on the screen, rows 1..22 scrolling
// while the message and help rows stay; the lines and questions a run puts on the screen
// whatever its destination; and the keyboard check that lets the user interrupt it.
#pragma once

#include <string>
#include <string_view>

#include "difmix/base/output_sink.h"
#include "difmix/base/run_control.h"
#include "difmix/base/run_screen.h"

namespace difmix {

class Console;
class TextScreen;
class Backend;

// Writes lines at the screen cursor. Every line begins with the scroll step: from below row 22
// the screen scrolls up by one and an empty row 22 is opened, so that the table runs up rows
// 1..22 and rows 23..25 keep the messages.
class ScreenLines {
  public:
    explicit ScreenLines(TextScreen& screen) : screen_(screen) {}
    void write(std::string_view text);

  private:
    void scrollStep();
    TextScreen& screen_;
    bool lineStart_ = true;
};

// The screen as an output destination.
class ScreenSink final : public OutputSink {
  public:
    explicit ScreenSink(ScreenLines& lines) : lines_(lines) {}
    void write(std::string_view text) override { lines_.write(text); }
    bool isScreen() const override { return true; }

  private:
    ScreenLines& lines_;
};

// The run screen of the sheet: lines at the cursor, the message line and the one-line editor.
class SheetRunScreen final : public RunScreen {
  public:
    SheetRunScreen(Console& console, ScreenLines& lines) : console_(console), lines_(lines) {}
    void screenWrite(std::string_view text) override { lines_.write(text); }
    void clearToLineEnd() override;
    int cursorRow() const override;
    void prepareForRun(bool tableOnScreen) override;
    std::string editAnswer(std::string_view prompt, bool beep,
                           std::string_view defaultText) override;
    void setColours(int foreground, int background) override;
    void clearScreen() override;

  private:
    Console& console_;
    ScreenLines& lines_;
};

// Whether a key was pressed during a run: the keyboard (and the screen with it) is looked at
// once per step, a check that does not wait.
class KeyboardRunControl final : public RunControl {
  public:
    explicit KeyboardRunControl(Backend& backend) : backend_(backend) {}
    bool keyPressed() override;

  private:
    Backend& backend_;
};

}  // namespace difmix
