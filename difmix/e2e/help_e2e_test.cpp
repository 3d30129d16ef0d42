// The variable help in a real terminal: the equations document made by `difmix eqns` in the
// working folder, then ^L on the total flow shows the block that defines it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tmux_driver.h"

namespace difmix::e2e {
namespace {

TEST(DifmixHelp, ListEquationsShowsTheBlockOfTheGeneratedDocument) {
    ScratchDir work("help");
    const std::string make =
        "cd " + shellQuote(work.path().string()) + " && " + shellQuote(DIFMIX_EXE) + " eqns > eqns";
    ASSERT_EQ(std::system(make.c_str()), 0);

    TmuxDifmix difmix(work.path());
    ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
    difmix.send("x", true);
    ASSERT_TRUE(difmix.waitFor("0 to 200 m range")) << difmix.screen();  // on the port depth
    difmix.send("Up");                                                   // to the total flow
    ASSERT_TRUE(difmix.waitFor(">0.0 to 100 m3/s range")) << difmix.screen();
    difmix.send("C-l");
    ASSERT_TRUE(difmix.waitFor("Help for variable:  qt =  tot flow  m3/s")) << difmix.screen();
    EXPECT_TRUE(difmix.waitFor("Total diffuser flow, i.e. the cumulative flow from all ports."))
        << difmix.screen();
    EXPECT_TRUE(difmix.waitFor(" Equations and variable definitions:")) << difmix.screen();
    EXPECT_TRUE(difmix.waitFor("qt  = tot flow (m3/s)")) << difmix.screen();
    EXPECT_TRUE(difmix.waitFor("  Eqn 13  qt := q * np")) << difmix.screen();
    // The block ends before the next cell's.
    EXPECT_EQ(difmix.screen().find("np  ="), std::string::npos) << difmix.screen();
    difmix.send("x", true);
    ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
    difmix.send("Escape");
    ASSERT_TRUE(difmix.waitFor("Discard work")) << difmix.screen();
    difmix.send("Space");
    EXPECT_EQ(difmix.waitExit(), 0);
}

}  // namespace
}  // namespace difmix::e2e
