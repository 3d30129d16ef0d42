// A first day with the real program in a real terminal.
#include <gtest/gtest.h>

#include "tmux_driver.h"

namespace difmix::e2e {
namespace {

// A terminal that cannot place the cursor (an editor's shell window, TERM=dumb) would get the
// sheet as one scrolling stream while the keys still edit the case unseen. DIFMIX refuses it
// before it touches any file, as it refuses a terminal it does not know.
TEST(DifmixFirstDay, ATerminalThatCannotPlaceTheCursorIsRefused) {
    ScratchDir work("work");
    TmuxDifmix difmix(work.path(), {.term = "dumb"});
    EXPECT_EQ(difmix.waitExit(), 2) << difmix.screen();
    const std::string shown = difmix.screen();
    EXPECT_NE(shown.find("difmix: cannot use this terminal"), std::string::npos) << shown;
    EXPECT_TRUE(fs::is_empty(work.path()));
}

}  // namespace
}  // namespace difmix::e2e
