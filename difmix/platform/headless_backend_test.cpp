/*
 * Drives the scripted backend through its public calls and checks what it recorded. A key can
 * carry a pause, which polling, pausing or reading uses up on the fake clock, so the time passed
 * shows how much of it was taken.
 */
#include "difmix/platform/headless_backend.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace difmix {
namespace {

TEST(HeadlessBackend, DeliversScriptedKeysInOrderAndShowsTheScreenItWaitedOn) {
    HeadlessBackend b;
    TextScreen s;
    b.attach(s);
    b.pushChar('a');
    b.pushExtended(scan::kF1);
    s.write(1, 1, "first");
    EXPECT_TRUE(b.keyWaiting());
    EXPECT_EQ(b.readKey(), charKey('a'));
    // No render is called here: readKey refreshes the attached screen before it takes the key, so
    // this text is both rendered and captured.
    s.write(1, 1, "later");
    const Key f1 = b.readKey();
    EXPECT_TRUE(f1.extended());
    EXPECT_EQ(f1.scan, 59);
    ASSERT_EQ(b.screensAtKeys().size(), 2u);
    EXPECT_EQ(b.screensAtKeys()[0].text(1, 1, 5), "first");
    EXPECT_EQ(b.screensAtKeys()[1].text(1, 1, 5), "later");
    EXPECT_EQ(b.lastRendered().text(1, 1, 5), "later");
    EXPECT_FALSE(b.keyWaiting());
    EXPECT_THROW(b.readKey(), HeadlessBackend::OutOfKeys);
}

TEST(HeadlessBackend, PausesAndDelaysAdvanceTheFakeClock) {
    HeadlessBackend b;
    b.setTime(23, 59, 58);
    b.pushChar('x', 1500);
    // Polling eats the pause a millisecond at a time.
    int polls = 0;
    while (!b.keyWaiting()) ++polls;
    EXPECT_EQ(polls, 1500);
    EXPECT_EQ(b.readKey(), charKey('x'));
    b.delay(600);
    // 1500 ms of polls and 600 ms of delay take 23:59:58 to 00:00:00.10, while elapsedMs does not
    // wrap and gives 2100.
    const TimeOfDay t = b.timeOfDay();  // wrapped past midnight
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.hundredths, 10);
    EXPECT_EQ(b.elapsedMs(), 2100);
}

TEST(HeadlessBackend, ReadingAPausedKeyDirectlyStillTakesItsPause) {
    HeadlessBackend b;
    b.setTime(10, 0, 0);
    b.pushChar('k', 6000);
    // Without polling first, readKey advances the clock by the whole pause, here 6000 ms.
    b.readKey();
    EXPECT_EQ(b.timeOfDay().secondsSinceMidnight(), 10 * 3600 + 6);
}

// A pause for reading lasts its time unless a key comes first; the key is still there after.
TEST(HeadlessBackend, APauseForAKeyEndsWhenTheKeyComes) {
    struct Case {
        const char* what;
        bool scripted;
        int keyAfterMs;
        long long pausedMs;
        bool waiting;
    };
    const Case cases[] = {
        {"no key in the script", false, 0, 500, false},
        {"a key already typed", true, 0, 0, true},
        {"a key typed during the pause", true, 200, 200, true},
        {"a key typed after the pause", true, 800, 500, false},
    };
    for (const Case& c : cases) {
        HeadlessBackend b;
        if (c.scripted) b.pushChar('k', c.keyAfterMs);
        EXPECT_EQ(b.pauseForKey(500), c.waiting) << c.what;
        EXPECT_EQ(b.elapsedMs(), c.pausedMs) << c.what;
        if (!c.scripted) continue;
        EXPECT_EQ(b.readKey(), charKey('k')) << c.what;
        // For the key at 800, pauseForKey uses 500 and leaves 300, which readKey then adds: 800 in
        // total. For the key at 200 nothing is left to add.
        EXPECT_EQ(b.elapsedMs(), std::max<long long>(c.keyAfterMs, c.pausedMs)) << c.what;
    }
}

TEST(HeadlessBackend, RecordsTonesAndBells) {
    HeadlessBackend b;
    b.errorTone();
    b.beep();
    b.bell();
    // A bell only raises its counter, so it adds no entry here.
    const std::vector<HeadlessBackend::Tone> want{{325, 100}, {162, 80}, {225, 25}};
    EXPECT_EQ(b.tones(), want);
    EXPECT_EQ(b.bells(), 1);
}

TEST(HeadlessBackend, EndlessPollingWithoutScriptedKeysFails) {
    HeadlessBackend b;
    // Each empty poll returns false until their count passes 2,000,000, then throws; no poll
    // sleeps, so the loop ends soon.
    EXPECT_THROW(
        {
            while (!b.keyWaiting()) {
            }
        },
        HeadlessBackend::OutOfKeys);
}

}  // namespace
}  // namespace difmix
