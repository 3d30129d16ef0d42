// Scripted keys, a fake clock and recorded sounds for tests of the interface.
#include "difmix/platform/headless_backend.h"

#include <algorithm>

namespace difmix {

namespace {
constexpr long long kDayMs = 24LL * 3600 * 1000;
// A program that polls for a key this often without one in the script is
// waiting for a key the test did not give it.
constexpr int kIdlePollLimit = 2'000'000;
}  // namespace

HeadlessBackend::HeadlessBackend() {
    setTime(9, 5, 7);
}

void HeadlessBackend::pushKey(Key key, int pauseMs) {
    keys_.push_back(Scripted{key, pauseMs < 0 ? 0 : pauseMs});
}

void HeadlessBackend::pushText(std::string_view text) {
    for (char c : text) pushChar(c);
}

void HeadlessBackend::setTime(int hour, int minute, int second, int hundredths) {
    clockMs_ = ((hour * 60LL + minute) * 60 + second) * 1000 + hundredths * 10LL;
}

void HeadlessBackend::advance(long long ms) {
    if (ms <= 0) return;
    elapsedMs_ += ms;
    clockMs_ = (clockMs_ + ms) % kDayMs;
}

void HeadlessBackend::render(const TextScreen& screen) {
    ++renders_;
    last_ = screen;
}

bool HeadlessBackend::keyWaiting() {
    static_assert(kIdlePollLimit > 0);
    if (keys_.empty()) {
        if (++idlePolls_ > kIdlePollLimit) throw OutOfKeys();
        advance(1);
        return false;
    }
    idlePolls_ = 0;
    // Each poll takes a millisecond of the scripted pause.
    Scripted& next = keys_.front();
    if (next.pauseMs > 0) {
        --next.pauseMs;
        advance(1);
        return false;
    }
    return true;
}

Key HeadlessBackend::readKey() {
    refresh();
    if (keys_.empty()) throw OutOfKeys();
    idlePolls_ = 0;
    const Scripted next = keys_.front();
    keys_.pop_front();
    advance(next.pauseMs);
    atKeys_.push_back(attached() != nullptr ? *attached() : last_);
    return next.key;
}

TimeOfDay HeadlessBackend::timeOfDay() {
    const long long ms = clockMs_;
    return TimeOfDay{static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
                     static_cast<int>(ms / 1000 % 60), static_cast<int>(ms / 10 % 100)};
}

void HeadlessBackend::delay(int ms) {
    refresh();
    advance(ms);
}

bool HeadlessBackend::pauseForKey(int ms) {
    refresh();
    if (keys_.empty()) {
        advance(ms);
        return false;
    }
    Scripted& next = keys_.front();
    const int waited = std::min(std::max(ms, 0), next.pauseMs);
    next.pauseMs -= waited;
    advance(waited);
    return next.pauseMs == 0;
}

bool HeadlessBackend::waitForKey(int ms) {
    for (int i = 0; i < std::max(ms, 1); ++i)
        if (keyWaiting()) return true;
    return false;
}

void HeadlessBackend::tone(int hz, int ms) {
    tones_.push_back(Tone{hz, ms});
}

}  // namespace difmix
