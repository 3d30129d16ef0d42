// Row 23 on the sheet: the flow category after every command while the V switch is on, the
// switch-off text otherwise, and the vexloR-category command at any time.
#include "difmix/ui/vexlor_command.h"

#include <gtest/gtest.h>

#include <span>

#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/main_loop_test_fixture.h"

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

// A single port under weak stratification, every input typed (hand-worked: v3, see the
// classification's own tests for the same case).
const std::pair<CellNo, double> kSinglePort[] = {{depthCell(2), 50},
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

void typeAll(CellTable& cells, std::span<const std::pair<CellNo, double>> typed) {
    for (auto [c, v] : typed) {
        cells.setText(c, "x");
        cells.setValue(c, v);
        cells.setCellState(c, CellState::Independent);
    }
}

TEST_F(VexlorRowTest, TheCommandClassifiesTheCaseOnScreen) {
    start();
    typeAll(cells(), kSinglePort);
    session->engine.findPortBracket();
    LoopState state;
    EXPECT_EQ(vexlorCategory(*session, state), After::Nothing);
    EXPECT_EQ(session->screen.rowText(23),
              padded("VEXLOR1 one port flow v3 unattached.  Use TD until near surface. (See "
                     "manual)"));
}

// A downward discharge under strong stratification (S = 0.36 0.01 20^2 / 0.1^2 = 144) in the
// first rise-height row (lbs 2 < lms 3, lmx / lms = 1/3) takes the cube root of lmx sin(-30)
// < 0. The power's complaint must stay readable on the message line although the next pass
// writes the status line there at once: it rings and holds the line for a moment.
TEST_F(VexlorRowTest, APowerThatCannotBeTakenIsShownLongEnoughToRead) {
    start();
    typeAll(cells(), kSinglePort);
    const std::pair<CellNo, double> downward[] = {{kN, 0.01}, {kUw, 0.1},   {kLmx, 1},
                                                  {kLb, 0.5}, {kVang, -30}, {kV, -1}};
    typeAll(cells(), downward);
    session->engine.findPortBracket();
    const std::size_t tones = backend.tones().size();
    const long long before = backend.elapsedMs();
    LoopState state;
    EXPECT_EQ(vexlorCategory(*session, state), After::Nothing);
    EXPECT_EQ(session->screen.rowText(23),
              padded("VEXLOR1 one port flow no catego unattached.  Use TD. (See manual)"));
    EXPECT_EQ(session->screen.rowText(24).substr(0, kInvalidLogMessage.size()), kInvalidLogMessage);
    EXPECT_GT(backend.tones().size(), tones);  // the message line's beep
    EXPECT_GE(backend.elapsedMs() - before, MessageSide::kNotePauseMs);
}

}  // namespace
}  // namespace difmix
