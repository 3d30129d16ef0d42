// A newcomer's first use of DIFMIX in a real terminal: a title, the discharge, the port depth
// and a small ambient table typed in, the derived cells appearing, a second case, Save, and a
// second start that finds both cases and the cursor where it was left.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tmux_driver.h"

namespace difmix::e2e {
namespace {

constexpr std::size_t kRecord = 1132;

// Types a cell's text and ends the edit with Enter (the cursor moves right).
void typeCell(const TmuxDifmix& d, std::string_view text) {
    d.send(text, true);
    d.send("Enter");
}

TEST(DifmixFirstUse, TypeACaseCopyItSaveAndFindItAgain) {
    ScratchDir work("first-use");
    {
        TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        difmix.send("x", true);
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
        // The cursor starts on the port depth; Enter moves on to the port diameter.
        ASSERT_TRUE(difmix.waitFor("0 to 200 m range")) << difmix.screen();
        typeCell(difmix, "20");
        typeCell(difmix, "0.2");
        // ^J: to the ambient table's first depth; along its first row and into the second.
        difmix.send("C-j");
        ASSERT_TRUE(difmix.waitFor("0.0 to ~200 m range")) << difmix.screen();
        difmix.send("Enter");  // keep the surface depth 0.0
        typeCell(difmix, "0.1");
        typeCell(difmix, "24");
        for (int i = 0; i < 3; ++i) difmix.send("Enter");  // salinity, temp, amb conc
        typeCell(difmix, "30");                            // second row: depth ...
        difmix.send("Enter");                              // ... the current offered from above
        typeCell(difmix, "25");
        // ^J three times: the derived block, the halt condition, the title.
        for (int i = 0; i < 3; ++i) difmix.send("C-j");
        typeCell(difmix, "Outfall A");
        typeCell(difmix, "2");  // total flow
        typeCell(difmix, "4");  // number of ports: the port flow is derived
        ASSERT_TRUE(difmix.waitFor("0.5000")) << difmix.screen();
        ASSERT_TRUE(difmix.waitFor("Outfall A")) << difmix.screen();
        // By hand: the ambient density at 20 m between 24 at 0 m and 25 at 30 m is 24.6667; the
        // port velocity 0.5 m3/s / (pi/4 x 0.2 m x 0.2 m) = 15.92 m/s.
        ASSERT_TRUE(difmix.waitFor("24.6667")) << difmix.screen();
        ASSERT_TRUE(difmix.waitFor("15.92")) << difmix.screen();
        ASSERT_TRUE(difmix.waitFor(">0.0 to ~0.1 m3/s range")) << difmix.screen();  // on q

        difmix.send("PPage");  // past the last case: a copy of this one
        ASSERT_TRUE(difmix.waitFor("Case:   2 of   2")) << difmix.screen();
        EXPECT_TRUE(difmix.waitFor("Outfall A"));
        EXPECT_TRUE(difmix.waitFor("0.5000"));
        difmix.send("Escape");
        ASSERT_TRUE(difmix.waitFor("Save (also <spacebar>)")) << difmix.screen();
        difmix.send("S", true);
        EXPECT_EQ(difmix.waitExit(), 0);
    }
    EXPECT_EQ(fs::file_size(work.path() / "kqzstuff.var"), 2 * kRecord);
    EXPECT_TRUE(readFile(work.path() / "setup").starts_with("kqzstuff.var\n2\nq\n"))
        << readFile(work.path() / "setup");
    EXPECT_FALSE(fs::exists(work.path() / "oldexn.va"));
    {
        TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        difmix.send("x", true);
        ASSERT_TRUE(difmix.waitFor("Case:   2 of   2")) << difmix.screen();
        EXPECT_TRUE(difmix.waitFor("Outfall A"));
        EXPECT_TRUE(difmix.waitFor("0.5000"));
        EXPECT_TRUE(difmix.waitFor(">0.0 to ~0.1 m3/s range")) << difmix.screen();  // still q
        difmix.send("NPage");
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   2")) << difmix.screen();
        EXPECT_TRUE(difmix.waitFor("Outfall A"));
        EXPECT_TRUE(difmix.waitFor("24.6667"));
        difmix.send("Escape");
        ASSERT_TRUE(difmix.waitFor("Save (also <spacebar>)")) << difmix.screen();
        difmix.send("Space");
        EXPECT_EQ(difmix.waitExit(), 0);
    }
    EXPECT_TRUE(readFile(work.path() / "setup").starts_with("kqzstuff.var\n1\nq\n"));
}

// tmux sends vt220's sequences for the editing keys ("ESC [ 1 ~" for Home) even when TERM names
// an xterm, whose description says Home is "ESC O H". The keys must work all the same.
TEST(DifmixFirstUse, EditingKeysWorkInTmuxWhateverTermSays) {
    ScratchDir work("keys");
    TmuxDifmix difmix(work.path(), {.term = "xterm-256color"});
    ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
    difmix.send("x", true);
    ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
    difmix.send("PPage");  // past the last case: a second case, a copy of the first
    ASSERT_TRUE(difmix.waitFor("Case:   2 of   2")) << difmix.screen();
    difmix.send("Home");  // the first case
    ASSERT_TRUE(difmix.waitFor("Case:   1 of   2")) << difmix.screen();
    difmix.send("End");  // the last case
    ASSERT_TRUE(difmix.waitFor("Case:   2 of   2")) << difmix.screen();
    difmix.send("NPage");  // the case before
    ASSERT_TRUE(difmix.waitFor("Case:   1 of   2")) << difmix.screen();
    // Nothing of the sequences was typed into the port depth, where the cursor stays.
    difmix.send("Escape");
    ASSERT_TRUE(difmix.waitFor("Save (also <spacebar>)")) << difmix.screen();
    EXPECT_EQ(difmix.screen().find("1~"), std::string::npos) << difmix.screen();
    difmix.send("S", true);
    EXPECT_EQ(difmix.waitExit(), 0);
    EXPECT_EQ(fs::file_size(work.path() / "kqzstuff.var"), 2 * kRecord);
}

// A key of a user typing ahead of the screen: into cells, on to the next, and answering the
// conflict questions that typing into derived cells brings.
std::string editingKey(std::mt19937& rng) {
    const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
    if (kind < 45) return std::to_string(std::uniform_int_distribution<int>(0, 9)(rng));
    if (kind < 55) return "D";
    if (kind < 75) return "Enter";
    if (kind < 85) return "C-x";  // cell down
    if (kind < 92) return "C-e";  // cell up
    return "BSpace";
}

// Two thousand keys typed ahead, then Esc and S: the program works through the keys without
// sitting out the half-second pause of every note they cause (about ten minutes of them for
// these keys), so the quit question comes within the driver's timeout.
TEST(DifmixTypingAhead, TwoThousandKeysThenEscAndSEndTheProgramPromptly) {
    ScratchDir work("typing-ahead");
    TmuxDifmix difmix(work.path());
    ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
    difmix.send("x", true);
    ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
    std::mt19937 rng(1);
    for (int sent = 0; sent < 2000; sent += 100) {
        std::vector<std::string> batch;
        for (int i = 0; i < 100; ++i) batch.push_back(editingKey(rng));
        difmix.sendKeys(batch);
    }
    difmix.send("Escape");
    ASSERT_TRUE(difmix.waitFor("Save (also <spacebar>), Discard work")) << difmix.screen();
    difmix.send("S", true);
    EXPECT_EQ(difmix.waitExit(), 0);
    EXPECT_EQ(fs::file_size(work.path() / "kqzstuff.var") % kRecord, 0u);
}

}  // namespace
}  // namespace difmix::e2e
