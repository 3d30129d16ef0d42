// The screen side of a model run: the table scrolls up rows 1..22 under the message rows, and
// the keyboard check sees a key at the first step after it was pressed.
#include "difmix/ui/run_output.h"

#include <gtest/gtest.h>

#include <string>

#include "difmix/platform/headless_backend.h"
#include "difmix/platform/text_screen.h"

namespace difmix {
namespace {

TEST(ScreenLines, RowsOneToTwentyTwoScrollWhileTheMessageRowsStay) {
    TextScreen screen;
    screen.write(1, 23, "row 23 stays");
    screen.write(1, 24, "row 24 stays");
    screen.write(1, 25, "row 25 stays");
    screen.gotoXY(1, 1);
    ScreenLines lines(screen);
    for (int i = 1; i <= 30; ++i) lines.write("line " + std::to_string(i) + "\n");
    // Lines 1..22 fill rows 1..22; each of lines 23..30 scrolls rows 1..22 up by one, so that
    // row 22 holds line 30 and row 1 line 30 - 21 = 9.
    EXPECT_EQ(screen.text(1, 1, 7), "line 9 ");
    EXPECT_EQ(screen.text(1, 21, 7), "line 29");
    EXPECT_EQ(screen.text(1, 22, 7), "line 30");
    EXPECT_EQ(screen.text(1, 23, 12), "row 23 stays");
    EXPECT_EQ(screen.text(1, 24, 12), "row 24 stays");
    EXPECT_EQ(screen.text(1, 25, 12), "row 25 stays");
    EXPECT_EQ(screen.cursorRow(), 23);  // the next line scrolls first
}

TEST(KeyboardRunControl, AKeyIsSeenAtTheFirstStepAfterItIsPressed) {
    // Each look at the headless keyboard takes a millisecond; the key arrives after `pause` ms,
    // so the step that looks for the (pause + 1)-th time finds it, and the key is consumed.
    for (int pause : {0, 1, 2, 5, 40}) {
        HeadlessBackend backend;
        backend.pushChar('k', pause);
        KeyboardRunControl control(backend);
        int steps = 0;
        while (!control.keyPressed() && steps < 1000) ++steps;
        EXPECT_EQ(steps, pause) << "pause " << pause;
        EXPECT_EQ(backend.keysLeft(), 0u) << "pause " << pause;
        EXPECT_FALSE(control.keyPressed()) << "pause " << pause;
    }
}

}  // namespace
}  // namespace difmix
