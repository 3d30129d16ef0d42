// ^B on the sheet with the screen as destination: the NKG block in white on blue, the
// extrapolation warning on red, and the wait before the far field.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "difmix/base/keys.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

class NkgOnTheSheet : public LoopTest {
  protected:
    void startWith(const std::vector<std::pair<CellNo, std::string>>& typed) {
        start();
        cells().setTitle("Far apart");
        for (const auto& [cell, text] : typed) {
            cells().setText(cell, text);
            cells().setCellState(cell, CellState::Independent);
        }
        ASSERT_EQ(session->files.writeCase(0, cells(), session->config, session->engine.previous()),
                  std::nullopt);
        ASSERT_TRUE(
            session->files.readCase(0, cells(), session->config, session->engine.previous()).ok());
        loop->start();
    }
};

// 30 ports at 15 m with a strong current, typed on a fresh sheet: the NKG inputs and the far
// field, but not every cell a TD run needs (no port elevation).
std::vector<std::pair<CellNo, std::string>> thirtyPorts() {
    return {
        {kQt, "2"},
        {kNp, "30"},
        {kSpc, "10"},
        {kPdep, "15"},
        {kRdia, "0.1"},
        {kDen, "-2"},
        {kFard, "0.0005"},
        {kFarv, "0.1"},
        {kDinc, "500"},
        {kDmax, "1000"},
        {depthCell(1), "0"},
        {currentCell(1), "0.8"},
        {densityCell(1), "25"},
        {depthCell(2), "30"},
        {currentCell(2), "0.8"},
        {densityCell(2), "25.3"},
    };
}

TEST_F(NkgOnTheSheet, ShowsTheBlockOnBlueAndWaitsBeforeTheFarFieldAndAfterIt) {
    startWith(thirtyPorts());
    backend.pushKey(ctrlKey('B'));
    backend.pushChar('\r');  // the range: this case
    backend.pushChar('\r');  // the destination offered: console
    backend.pushChar(' ');   // "<key> for farfield prediction"
    backend.pushChar(' ');   // the wait after the case
    run();
    const std::vector<TextScreen>& at = backend.screensAtKeys();
    ASSERT_GE(at.size(), 2u);
    const TextScreen& s = at[at.size() - 2];
    EXPECT_EQ(s.rowText(24).substr(0, 29), "<key> for farfield prediction") << s.toString();
    int warning = 0, caseRow = 0;
    for (int row = 1; row <= 23; ++row) {
        if (s.rowText(row).starts_with(" Results extrapolated")) warning = row;
        if (s.rowText(row).starts_with(" Case:  1: Far apart")) caseRow = row;
    }
    ASSERT_GT(warning, 0) << s.toString();
    ASSERT_GT(caseRow, 0) << s.toString();
    constexpr std::uint8_t kWhiteOnBlue = 0x1F, kWhiteOnRed = 0x4F;
    EXPECT_EQ(s.attrAt(2, caseRow), kWhiteOnBlue);
    EXPECT_EQ(s.attrAt(2, warning), kWhiteOnRed);
    EXPECT_EQ(s.attrAt(2, warning + 1), kWhiteOnBlue);  // the CAUTION line
    EXPECT_EQ(s.attrAt(79, 1), kWhiteOnBlue);           // the whole screen was cleared to blue
    // The far field follows and stays on the screen until a key, although this case lacks
    // inputs that only TD needs (the port elevation); then the sheet comes back.
    const TextScreen& after = at.back();
    EXPECT_NE(after.toString().find("--4/3 Power Law--"), std::string::npos) << after.toString();
    EXPECT_EQ(backend.keysLeft(), 0u);
    EXPECT_NE(session->screen.toString().find("Far apart"), std::string::npos);
}

}  // namespace
}  // namespace difmix
