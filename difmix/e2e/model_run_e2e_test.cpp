// A model run in a real terminal: a case typed in, ^U with the default range and a disk file
// as the destination; the file holds the sheet, the TD table with its events and the far-field
// table. `difmix run` on the same folder prints the same tables.
#include <gtest/gtest.h>

#include <cstdio>

#include "tmux_driver.h"

namespace difmix::e2e {
namespace {

void typeCell(const TmuxDifmix& d, std::string_view text) {
    d.send(text, true);
    d.send("Enter");
}

std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The case "Outfall A" typed into a fresh sheet: four ports at 20 m in two ambient rows.
void typeOutfallA(const TmuxDifmix& difmix) {
    difmix.send("x", true);
    ASSERT_TRUE(difmix.waitFor("0 to 200 m range")) << difmix.screen();  // on pdep
    typeCell(difmix, "20");                                              // port depth
    typeCell(difmix, "0.2");                                             // port diameter
    difmix.send("C-j");  // the ambient table: two rows of depth, current and density
    ASSERT_TRUE(difmix.waitFor("0.0 to ~200 m range")) << difmix.screen();
    difmix.send("Enter");
    typeCell(difmix, "0.1");
    typeCell(difmix, "24");
    for (int i = 0; i < 3; ++i) difmix.send("Enter");
    typeCell(difmix, "30");
    difmix.send("Enter");
    typeCell(difmix, "25");
    for (int i = 0; i < 3; ++i) difmix.send("C-j");  // to the title
    typeCell(difmix, "Outfall A");
    typeCell(difmix, "2");                                                      // total flow
    typeCell(difmix, "4");                                                      // ports
    ASSERT_TRUE(difmix.waitFor(">0.0 to ~0.1 m3/s range")) << difmix.screen();  // on q
    difmix.send("Enter");  // past the port flow
    difmix.send("Enter");  // spacing 1000
    difmix.send("Enter");  // salinity 0
    ASSERT_TRUE(difmix.waitFor("-2 to ~50 deg C range")) << difmix.screen();
    typeCell(difmix, "20");  // effluent temperature: the density follows
    ASSERT_TRUE(difmix.waitFor(">0.0 to any m range")) << difmix.screen();  // far inc
    typeCell(difmix, "100");
    typeCell(difmix, "300");  // far dis
    // Down to the port elevation (below the port depth) and the far-field current.
    ASSERT_TRUE(difmix.waitFor("0 to 200 m range")) << difmix.screen();  // pdep again
    difmix.send("C-x");
    typeCell(difmix, "1");  // port elevation; Enter moves on to the vertical angle
    difmix.send("C-x");     // the reduced spacing, in the row of the far-field cells
    for (int i = 0; i < 4; ++i) difmix.send("Enter");
    ASSERT_TRUE(difmix.waitFor(">0.0 to 2.0 m/s range")) << difmix.screen();
    typeCell(difmix, "0.1");  // far vel
}

TEST(DifmixModelRun, TypeACaseRunTdIntoAFileAndAgainHeadless) {
    ScratchDir work("model-run");
    {
        TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        ASSERT_NO_FATAL_FAILURE(typeOutfallA(difmix));

        difmix.send("C-u");
        ASSERT_TRUE(difmix.waitFor("Go to case")) << difmix.screen();
        difmix.send("Enter");  // the current case alone
        ASSERT_TRUE(difmix.waitFor("Write to")) << difmix.screen();
        difmix.send("run.txt", true);
        difmix.send("Enter");
        // A key pressed during the run would interrupt it: wait for the file's last lines.
        const fs::path out = work.path() / "run.txt";
        const auto end = std::chrono::steady_clock::now() + TmuxDifmix::kTimeout;
        while (std::chrono::steady_clock::now() < end &&
               !(readFile(out).find("     300.0") != std::string::npos &&
                 readFile(out).ends_with("\n\n")))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(difmix.waitFor("Outfall A")) << difmix.screen();
        ASSERT_TRUE(difmix.waitFor("Configuration:ATNO0")) << difmix.screen();
        difmix.send("Escape");
        ASSERT_TRUE(difmix.waitFor("Save (also <spacebar>)")) << difmix.screen();
        difmix.send("S", true);
        EXPECT_EQ(difmix.waitExit(), 0);
    }
    const std::string file = readFile(work.path() / "run.txt");
    // The sheet the run started from, then the tables.
    ASSERT_TRUE(file.find("QTM-K PROGRAM DIFMIX") < file.find("TD INITIAL")) << file;
    EXPECT_NE(file.find("Outfall A"), std::string::npos);
    EXPECT_NE(file.find("TD INITIAL DILUTION CALCULATION (linear mode)"), std::string::npos)
        << file;
    EXPECT_NE(file.find(" plume dep plume dia poll conc  dilution   hor dis"), std::string::npos);
    EXPECT_NE(file.find(" -> "), std::string::npos) << file;  // an event
    EXPECT_NE(file.find("FARFIELD CALCULATION (based on Brooks, 1960, see guide)"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("     300.0"), std::string::npos) << file;  // the last far-field row

    // The same case headless: the file without its sheet (25 lines).
    std::string tables = file;
    std::size_t cut = 0;
    for (int line = 0; line < 25; ++line) cut = tables.find('\n', cut) + 1;
    tables.erase(0, cut);
    EXPECT_EQ(commandOutput("cd " + shellQuote(work.path().string()) + " && " +
                            shellQuote(DIFMIX_EXE) + " run"),
              tables);
}

TEST(DifmixModelRun, OnTheConsoleTheTableScrollsAndAKeyAsksToQuit) {
    ScratchDir work("model-run-console");
    TmuxDifmix difmix(work.path());
    ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
    ASSERT_NO_FATAL_FAILURE(typeOutfallA(difmix));
    difmix.send("C-u");
    ASSERT_TRUE(difmix.waitFor("Go to case")) << difmix.screen();
    difmix.send("Enter");
    ASSERT_TRUE(difmix.waitFor("Write to")) << difmix.screen();
    // The screen is offered as "console"; a key typed right behind Enter reaches the run.
    difmix.sendKeys({"Enter", "k"});
    ASSERT_TRUE(difmix.waitFor("Quit (or <esc>), all others to continue")) << difmix.screen();
    EXPECT_EQ(difmix.row(24).find("Quit (or <esc>), all others to continue"), 0u)
        << difmix.screen();
    difmix.send("x", true);  // go on
    ASSERT_TRUE(difmix.waitFor("     300.0")) << difmix.screen();
    ASSERT_TRUE(difmix.waitFor(" <key>")) << difmix.screen();
    // The table began at the bottom of rows 1..22 and ran up them, pushing the whole sheet off
    // (it is more than 22 lines with the empty line of the key); rows 23..25 were cleared for
    // the messages, and the wait is on row 25.
    const std::string screen = difmix.screen();
    EXPECT_EQ(screen.find("QTM-K PROGRAM DIFMIX"), std::string::npos) << screen;
    EXPECT_EQ(difmix.row(25), " <key>") << screen;
    int lastTableRow = 0;
    for (int r = 1; r <= 25; ++r)
        if (difmix.row(r).find("     300.0") != std::string::npos) lastTableRow = r;
    EXPECT_GE(lastTableRow, 18) << screen;
    EXPECT_LE(lastTableRow, 22) << screen;
    EXPECT_EQ(difmix.row(23), "") << screen;
    EXPECT_NE(screen.find("TD INITIAL DILUTION CALCULATION (linear mode)"), std::string::npos)
        << screen;

    // Again, and this time "q" at the question: back to the sheet without a far field.
    difmix.send("Space");
    ASSERT_TRUE(difmix.waitFor("Configuration:ATNO0")) << difmix.screen();
    difmix.send("C-u");
    ASSERT_TRUE(difmix.waitFor("Go to case")) << difmix.screen();
    difmix.send("Enter");
    ASSERT_TRUE(difmix.waitFor("Write to")) << difmix.screen();
    difmix.sendKeys({"Enter", "k"});
    ASSERT_TRUE(difmix.waitFor("Quit (or <esc>), all others to continue")) << difmix.screen();
    difmix.send("q", true);
    ASSERT_TRUE(difmix.waitFor("QTM-K PROGRAM DIFMIX")) << difmix.screen();
    ASSERT_TRUE(difmix.waitFor("Configuration:ATNO0")) << difmix.screen();
    EXPECT_EQ(difmix.screen().find("FARFIELD"), std::string::npos) << difmix.screen();
    difmix.send("Escape");
    ASSERT_TRUE(difmix.waitFor("Save (also <spacebar>)")) << difmix.screen();
    difmix.send("S", true);
    EXPECT_EQ(difmix.waitExit(), 0);
}

}  // namespace
}  // namespace difmix::e2e
