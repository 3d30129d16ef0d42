// Row 23 on the sheet: the flow category after every command while the V switch is on, the
// switch-off text otherwise, and the vexloR-category command at any time.
#include "difmix/ui/vexlor_command.h"

#include <gtest/gtest.h>

#include "difmix/ui/main_loop_test_fixture.h"
#include "difmix/ui/sheet_screen.h"

namespace difmix {
namespace {

std::string padded(std::string_view s) {
    std::string t(s);
    t.resize(80, ' ');
    return t;
}

class VexlorRowTest : public LoopTest {};

TEST_F(VexlorRowTest, FollowsEveryCommandWhileTheSwitchIsOn) {
    start();
    typeCell(kQt, "0.5");
    EXPECT_EQ(session->screen.rowText(23), padded(kVexlorOffText));

    session->config.vexlor = 'V';
    typeCell(kQt, "0.6");
    // A fresh case has no length scales.
    EXPECT_EQ(session->screen.rowText(23), padded(kVexlorScalesText));
    EXPECT_EQ(session->screen.attrAt(1, 23), 0x1E);  // yellow on blue
    EXPECT_EQ(session->screen.attrAt(80, 23), 0x1E);
}

// The configuration menu's V switches the row on and off.
TEST_F(VexlorRowTest, TheConfigurationSwitchTurnsTheRowOnAndOff) {
    start();
    backend.pushText("\x12V\x1b");  // ^R, V, Esc
    run();
    EXPECT_EQ(session->config.vexlor, 'V');
    EXPECT_EQ(session->screen.rowText(23), padded(kVexlorScalesText));
    backend.pushText("\x12V\x1b");
    run();
    EXPECT_EQ(session->config.vexlor, 'N');
    EXPECT_EQ(session->screen.rowText(23), padded(kVexlorOffText));
}

TEST_F(VexlorRowTest, TheCommandClassifiesTheCaseOnScreen) {
    start();
    // A single port under weak stratification, every input typed (hand-worked: v3, see the
    // classification's own tests for the same case).
    const std::pair<CellNo, double> typed[] = {{depthCell(2), 50},
                                               {kPdep, 20},
                                               {kHo, 0.1},
                                               {kDia, 0.5},
                                               {kVel, 2},
                                               {kV, 2},
                                               {kVang, 90},
                                               {kDen, 0},
                                               {kDena, 25},
                                               {densityCell(1), 24},
                                               {densityCell(2), 26},
                                               {kUw, 0.5},
                                               {kGp, 0.2},
                                               {kN, 0.0001},
                                               {kLtt, 0.3},
                                               {kLm, 5},
                                               {kLmx, 5},
                                               {kLb, 30},
                                               {kLms, 3},
                                               {kLbs, 2}};
    for (auto [c, v] : typed) {
        cells().setText(c, "x");
        cells().setValue(c, v);
        cells().setCellState(c, CellState::Independent);
    }
    session->engine.findPortBracket();
    LoopState state;
    EXPECT_EQ(vexlorCategory(*session, state), After::Nothing);
    EXPECT_EQ(session->screen.rowText(23),
              padded("VEXLOR1 one port flow v3 unattached.  Use TD until near surface. (See "
                     "manual)"));
}

}  // namespace
}  // namespace difmix
