// `difmix sweep` against the same cases made in the sheet (its main loop scripted on the
// headless backend): the cross product in its order with its titles, and `difmix run` of the
// sweep giving what `difmix run` gives for the cases typed by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "difmix/base/keys.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/cli/command_line.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

class SweepMatchesSheet : public LoopTest {};

TEST_F(SweepMatchesSheet, TwelveCasesInOrderWithTheirTitlesRunAsTypedByHand) {
    const std::pair<CellNo, std::string_view> base[] = {
        {kQt, "0.5"},
        {kNp, "4"},
        {kSpc, "10"},
        {kPdep, "20"},
        {kRdia, "0.15"},
        {kHo, "1"},
        {kFarv, "0.1"},
        {kDinc, "100"},
        {kDmax, "500"},
        {kT, "20"},
        {depthCell(2), "40"},
        {currentCell(1), "0.1"},
        {currentCell(2), "0.1"},
        {salinityCell(1), "33"},
        {salinityCell(2), "34"},
        {tempCell(1), "16"},
        {tempCell(2), "10"},
    };
    const std::vector<std::string> np = {"2", "4", "8"};
    const std::vector<std::string> pdep = {"15", "20", "25", "30"};  // 15:30:4 by hand

    // By hand in the sheet: the base case, then for each combination PgUp (a copy as a new
    // case), its title and its two cells.
    start();
    typeCell(kOn, "Outfall");
    for (const auto& [cell, text] : base) typeCell(cell, text);
    std::vector<std::string> titles;
    for (const std::string& n : np) {
        for (const std::string& p : pdep) {
            titles.push_back("Outfall np=" + n + " pdep=" + p);
            backend.pushExtended(scan::kPgUp);
            run();
            typeCell(kOn, titles.back());
            typeCell(kNp, n);
            typeCell(kPdep, p);
        }
    }
    backend.pushChar(keych::kEsc);
    backend.pushChar('s');
    run();
    ASSERT_TRUE(loop->finished());
    ASSERT_EQ(records("kqzstuff.var"), 13);

    cli::testing::writeBytes(file("sweep.var"), bytes("kqzstuff.var").substr(0, kRecordSize));
    const auto sweep = cli::testing::runCli(
        dir.path(),
        {"sweep", "sweep.var", "--case", "1", "--vary", "np=2,4,8", "--vary", "pdep=15:30:4"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    ASSERT_EQ(records("sweep.var"), 13);

    const auto shown = cli::testing::runCli(dir.path(), {"show", "sweep.var", "--cases", "2..13"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    std::size_t at = 0;
    for (const std::string& title : titles) {
        at = shown.out.find("Title: " + title + "\n", at);
        EXPECT_NE(at, std::string::npos) << title;
    }

    for (const char* format : {"text", "json"}) {
        const auto byHand = cli::testing::runCli(
            dir.path(), {"run", "kqzstuff.var", "--cases", "2..13", "--format", format});
        const auto swept = cli::testing::runCli(
            dir.path(), {"run", "sweep.var", "--cases", "2..13", "--format", format});
        ASSERT_EQ(byHand.status, 0) << byHand.err;
        ASSERT_EQ(swept.status, 0) << swept.err;
        EXPECT_EQ(swept.out, byHand.out) << format;
        if (std::string_view(format) == "json") {
            EXPECT_EQ(cli::testing::countOf(swept.out, "\"title\": \"Outfall np="), 12);
        }
    }
}

}  // namespace
}  // namespace difmix
