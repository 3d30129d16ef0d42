// The backend on a real terminal, through ncursesw (kept out of this header so
// that only one target links it). Raw keys (^C, ^Q, ^S, ^Z arrive as 3, 17, 19,
// 26), code page 437 shown as Unicode, the 16 PC colours and blink, and the
// terminal restored on every way out: normal end, fatal error and every signal
// that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, the faults, ...).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "difmix/platform/backend.h"
#include "difmix/platform/key_decoder.h"

namespace difmix {

class TerminalBackend : public Backend {
  public:
    // Takes over the terminal; nothing (and `error` set) when there is none.
    static std::unique_ptr<TerminalBackend> open(std::string& error);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Colour unless the terminal has no colours at all.
    DisplayKind displayKind() const {
        return colour_ ? DisplayKind::Colour : DisplayKind::Monochrome;
    }
    // Tones and bells are silent when DIFMIX_QUIET=1.
    bool quiet() const { return quiet_; }

    void render(const TextScreen& screen) override;
    bool keyWaiting() override;
    Key readKey() override;
    TimeOfDay timeOfDay() override;
    Date date() override;
    void delay(int ms) override;
    bool pauseForKey(int ms) override;
    bool waitForKey(int ms) override;
    void tone(int hz, int ms) override;
    void bell() override;

    // Puts the terminal back as it was; safe to call more than once.
    static void restoreTerminal();

  private:
    TerminalBackend() = default;
    bool tooSmall() const;
    void drawTooSmallNotice();
    std::optional<Key> pollKey(int timeoutMs);  // -1: wait
    void ring();

    bool colour_ = true;
    bool colours16_ = false;
    int pairBase_ = 1;
    bool quiet_ = false;
    bool fullRedraw_ = true;
    int noticeCols_ = 0, noticeRows_ = 0;  // size the too-small notice was drawn for
    KeyDecoder decoder_;
    std::optional<Key> pending_;
    std::optional<ScreenImage> shown_;
    int shownCol_ = 0, shownRow_ = 0;
    bool shownCursor_ = true;
    std::chrono::steady_clock::time_point lastRing_{};
};

}  // namespace difmix
