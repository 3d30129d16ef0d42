// A backend without a terminal for tests: keys come from a script, the clock is
// fake (delays advance it at once, nothing sleeps), tones and bells are recorded,
// and the screen is captured whenever the program waits for a key.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "difmix/platform/backend.h"

namespace difmix {

class HeadlessBackend : public Backend {
  public:
    // Thrown when the program waits for a key that the script does not have: a
    // test that forgot a key fails instead of hanging.
    struct OutOfKeys : std::runtime_error {
        OutOfKeys() : std::runtime_error("headless backend: no more scripted keys") {}
    };

    struct Tone {
        int hz = 0, ms = 0;
        friend bool operator==(const Tone&, const Tone&) = default;
    };

    HeadlessBackend();

    // Script. A key may come after a pause (the fake clock advances by it first).
    void pushKey(Key key, int pauseMs = 0);
    void pushChar(char c, int pauseMs = 0) {
        pushKey(charKey(static_cast<unsigned char>(c)), pauseMs);
    }
    void pushText(std::string_view text);  // one key per character
    void pushExtended(unsigned char scanCode) { pushKey(extendedKey(scanCode)); }
    std::size_t keysLeft() const { return keys_.size(); }

    // Fake clock: set the time of day in milliseconds since midnight and the date.
    void setTime(int hour, int minute, int second, int hundredths = 0);
    void setDate(Date date) { date_ = date; }
    long long elapsedMs() const { return elapsedMs_; }

    // What happened.
    const std::vector<Tone>& tones() const { return tones_; }
    int bells() const { return bells_; }
    int renders() const { return renders_; }
    const TextScreen& lastRendered() const { return last_; }
    // The screen as it was shown at each key read, in order.
    const std::vector<TextScreen>& screensAtKeys() const { return atKeys_; }

    void render(const TextScreen& screen) override;
    bool keyWaiting() override;
    Key readKey() override;
    TimeOfDay timeOfDay() override;
    Date date() override { return date_; }
    void delay(int ms) override;
    bool pauseForKey(int ms) override;  // the clock runs on to the next scripted key at most
    // As `ms` polls of keyWaiting, each a millisecond of the fake clock, so that a wait for a
    // key the script does not have still ends in OutOfKeys.
    bool waitForKey(int ms) override;
    void tone(int hz, int ms) override;
    void bell() override { ++bells_; }

  private:
    struct Scripted {
        Key key;
        int pauseMs;
    };
    void advance(long long ms);

    std::deque<Scripted> keys_;
    long long clockMs_ = 0;  // milliseconds since midnight
    int idlePolls_ = 0;
    long long elapsedMs_ = 0;
    Date date_{1994, 3, 11, 5};
    std::vector<Tone> tones_;
    int bells_ = 0;
    int renders_ = 0;
    TextScreen last_;
    std::vector<TextScreen> atKeys_;
};

}  // namespace difmix
