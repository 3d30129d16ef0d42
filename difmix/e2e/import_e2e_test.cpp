// A VAR file made by `difmix import` in a real terminal: the sheet opens it, shows the typed
// cells and what they derive, and ^U runs TD on it into a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tmux_driver.h"

namespace difmix::e2e {
namespace {

TEST(DifmixImport, AnImportedFileOpensInTheSheetAndRuns) {
    ScratchDir work("import");
    std::ofstream(work.path() / "cases.csv")
        << "title,qt,np,spc,pdep[ft],rdia,ho,t[deg F],farv,dinc,dmax,d2,ua1,ua2,sa1,sa2,ta1,ta2\n"
        << "Imported outfall,0.5,4,10,65.6,0.15,1,68,0.1,100,500,40,0.1,0.1,33,34,16,10\n";
    const std::string command = "cd " + shellQuote(work.path().string()) + " && " +
                                shellQuote(DIFMIX_EXE) + " import cases.csv >import.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(work.path() / "import.out");
    {
        TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        difmix.send("x", true);
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
        // The title, the typed depth converted from feet (65.6 ft = 19.99 m) and the port flow
        // derived from the total flow over four ports.
        EXPECT_TRUE(difmix.waitFor("Imported outfall")) << difmix.screen();
        EXPECT_TRUE(difmix.waitFor("19.99")) << difmix.screen();
        EXPECT_TRUE(difmix.waitFor("0.1250")) << difmix.screen();

        difmix.send("C-u");
        ASSERT_TRUE(difmix.waitFor("Go to case")) << difmix.screen();
        difmix.send("Enter");  // the current case alone
        ASSERT_TRUE(difmix.waitFor("Write to")) << difmix.screen();
        difmix.send("run.txt", true);
        difmix.send("Enter");
        const fs::path out = work.path() / "run.txt";
        const auto end = std::chrono::steady_clock::now() + TmuxDifmix::kTimeout;
        while (std::chrono::steady_clock::now() < end &&
               !(readFile(out).find("     500.0") != std::string::npos &&
                 readFile(out).ends_with("\n\n")))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(difmix.waitFor("Imported outfall")) << difmix.screen();
        difmix.send("Escape");
        ASSERT_TRUE(difmix.waitFor("Save (also <spacebar>)")) << difmix.screen();
        difmix.send("S", true);
        EXPECT_EQ(difmix.waitExit(), 0);
    }
    const std::string file = readFile(work.path() / "run.txt");
    EXPECT_NE(file.find("Imported outfall"), std::string::npos) << file;
    EXPECT_NE(file.find("TD INITIAL DILUTION CALCULATION"), std::string::npos) << file;
    EXPECT_NE(file.find("FARFIELD CALCULATION"), std::string::npos) << file;
    EXPECT_NE(file.find("     500.0"), std::string::npos) << file;  // the last far-field row
}

}  // namespace
}  // namespace difmix::e2e
