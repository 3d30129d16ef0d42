// What DIFMIX needs from the machine it runs on: a place to show the text
// screen, the keyboard, the clock and the speaker. The terminal backend talks to
// a real terminal; the headless backend scripts keys and fakes the clock for tests.
#pragma once

#include "difmix/base/keys.h"
#include "difmix/base/tones.h"
#include "difmix/platform/text_screen.h"

namespace difmix {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    int secondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
};

struct Date {
    int year = 1994, month = 1, day = 1;  // month 1..12
    int dayOfWeek = 0;                    // 0 = Sunday
};

class Backend {
  public:
    virtual ~Backend() = default;

    // The screen that readKey, keyWaiting and delay bring up to date before they
    // wait, so that whatever the user answers is what they saw.
    void attach(const TextScreen& screen) { screen_ = &screen; }
    const TextScreen* attached() const { return screen_; }
    void refresh() {
        if (screen_ != nullptr) render(*screen_);
    }

    virtual void render(const TextScreen& screen) = 0;
    virtual bool keyWaiting() = 0;
    virtual Key readKey() = 0;  // waits for a key, no echo

    virtual TimeOfDay timeOfDay() = 0;
    virtual Date date() = 0;
    virtual void delay(int ms) = 0;
    // A pause for reading a message: waits up to `ms`, but ends as soon as a key is waiting
    // (the key is left for the next read), so that keys typed ahead are never held up by the
    // messages they cause. Says whether a key is waiting.
    virtual bool pauseForKey(int ms) = 0;
    // The wait of a program at rest: sleeps until a key is waiting or `ms` have passed,
    // whichever comes first (the key is left for the next read), without waking in between.
    // Says whether a key is waiting.
    virtual bool waitForKey(int ms) = 0;

    // A tone of a frequency for a time (sound, then silence), and the bell
    // character. Neither blocks for long; both may be silent.
    virtual void tone(int hz, int ms) = 0;
    virtual void bell() = 0;

    void errorTone() {
        tone(kErrorToneHz1, kErrorToneMs1);
        tone(kErrorToneHz2, kErrorToneMs2);
    }
    void beep() { tone(kBeepHz, kBeepMs); }

  private:
    const TextScreen* screen_ = nullptr;
};

}  // namespace difmix
