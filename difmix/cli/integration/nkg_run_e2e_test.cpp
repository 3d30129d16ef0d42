// NKG end to end: a 30-port diffuser stored in a VAR file, run with ^B in the real program
// under tmux into a file destination, then by `difmix run --model nkg` on the same file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "difmix/cli/cli_test_support.h"
#include "difmix/e2e/tmux_driver.h"

namespace difmix {
namespace {

// A 30-port diffuser at 25 m, 1.5 m3/s of fresh effluent at 20 degrees, a three-row ambient
// with a current and far-field cells.
cli::testing::TypedCase thirtyPorts() {
    return {"Thirty ports",
            {{kQt, "1.5"},
             {kNp, "30"},
             {kSpc, "4"},
             {kPdep, "25"},
             {kRdia, "0.15"},
             {kS, "0"},
             {kT, "20"},
             {kFard, "0.0005"},
             {kFarv, "0.1"},
             {kDinc, "200"},
             {kDmax, "1000"},
             {depthCell(1), "0"},
             {currentCell(1), "0.2"},
             {salinityCell(1), "32"},
             {tempCell(1), "16"},
             {depthCell(2), "10"},
             {currentCell(2), "0.15"},
             {salinityCell(2), "33.5"},
             {tempCell(2), "12"},
             {depthCell(3), "30"},
             {currentCell(3), "0.1"},
             {salinityCell(3), "34"},
             {tempCell(3), "10"}},
            {}};
}

bool waitForFile(const std::filesystem::path& p, std::string_view text) {
    const auto end = std::chrono::steady_clock::now() + e2e::TmuxDifmix::kTimeout;
    while (std::chrono::steady_clock::now() < end) {
        if (e2e::readFile(p).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// `difmix ARGS` in `dir`, without a terminal; its standard output.
std::string runDifmix(const std::filesystem::path& dir, const std::string& args, int& status) {
    const std::filesystem::path out = dir / "..out";
    const std::string command = "cd '" + dir.string() + "' && env -u TERM '" + DIFMIX_EXE + "' " +
                                args + " </dev/null >'" + out.string() + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::string text = e2e::readFile(out);
    std::filesystem::remove(out);
    return text;
}

// The NKG block and far-field table of a run's output, from the NKG title on.
std::string nkgPart(const std::string& output) {
    const std::size_t at = output.find("\n                                   NKG\n");
    return at == std::string::npos ? std::string() : output.substr(at);
}

TEST(NkgEndToEnd, ControlBAndTheCommandLineRunThirtyPortsAlike) {
    e2e::ScratchDir work("nkg-run");
    cli::testing::writeBytes(work.path() / "kqzstuff.var",
                             cli::testing::varFileOf({thirtyPorts()}));
    const std::filesystem::path outFile = work.path() / "nkg.out";
    {
        e2e::TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        difmix.send("x", true);
        ASSERT_TRUE(difmix.waitFor("Thirty ports")) << difmix.screen();
        difmix.send("C-b");
        ASSERT_TRUE(difmix.waitFor("Go to case")) << difmix.screen();
        difmix.send("Enter");
        ASSERT_TRUE(difmix.waitFor("Write to (\"prn\" for printer")) << difmix.screen();
        difmix.send("nkg.out", true);  // kept as typed
        difmix.send("Enter");
        ASSERT_TRUE(waitForFile(outFile, "      1000")) << e2e::readFile(outFile);
        ASSERT_TRUE(difmix.waitFor("Thirty ports")) << difmix.screen();  // back on the sheet
        difmix.send("Escape");
        ASSERT_TRUE(difmix.waitFor("Save (also <spacebar>)")) << difmix.screen();
        difmix.send("S", true);
        EXPECT_EQ(difmix.waitExit(), 0);
    }
    const std::string file = e2e::readFile(outFile);
    // The sheet the run started from, then the block, a blank line and the far field.
    EXPECT_LT(file.find("Thirty ports"), file.find("NKG\n"));
    const std::string block = nkgPart(file);
    ASSERT_FALSE(block.empty()) << file;
    EXPECT_NE(block.find("\n Case:  1: Thirty ports\n"), std::string::npos) << block;
    EXPECT_NE(block.find("\n Lengthscale ratios are: s/lb = "), std::string::npos) << block;
    EXPECT_NE(block.find(" x Sm)\nWastefield width: "), std::string::npos) << block;
    EXPECT_NE(block.find("\n\nFARFIELD CALCULATION (based on Brooks, 1960, see guide)\n"),
              std::string::npos)
        << block;
    // W = n * espc = 30 * 4 = 120 m; rows every 200 m up to 1000 m.
    EXPECT_NE(block.find("Farfield dispersion based on wastefield width of      120.0m\n"),
              std::string::npos)
        << block;
    EXPECT_EQ(cli::testing::countOf(block, "     200.0 "), 1) << block;
    EXPECT_EQ(block.find("NKG not compatible"), std::string::npos) << block;

    // The command line on the same file writes the same block and far field.
    int status = -1;
    const std::string text = runDifmix(work.path(), "run --model nkg", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nkgPart(text), block);
    const std::string json = runDifmix(work.path(), "run --model nkg --format json", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(cli::testing::JsonChecker::wellFormed(json)) << json;
    EXPECT_EQ(cli::testing::parseJson(json)[0]["farField"]["rows"].size(), 5u) << json;
    EXPECT_NE(json.find("\"title\": \"Thirty ports\""), std::string::npos) << json;
}

}  // namespace
}  // namespace difmix
