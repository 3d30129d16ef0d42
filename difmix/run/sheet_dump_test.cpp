// The sheet a run records: the shown case drawn afresh, 25 lines of 80 characters in UTF-8.
#include "difmix/run/sheet_dump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "difmix/run/run_test_support.h"

namespace difmix {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(SheetDump, TheShownCaseWithItsCounterStatusLineAndIndicator) {
    const std::vector<TypedCase> cases = derivedRealisticCases();
    const Date date{2026, 12, 22, 2};
    const TimeOfDay time{9, 5, 7, 0};
    const std::string dump =
        sheetDumpForRun(cases[0].cells, cases[0].config, date, time, 2, 5, kNp, "kqzstuff.var");
    const std::vector<std::string> lines = linesOf(dump);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
    EXPECT_THAT(lines[0], HasSubstr("Dec 22, 2026,   9: 5: 7"));
    EXPECT_THAT(lines[0], HasSubstr("QTM-K PROGRAM DIFMIX, Ed 3, 3/11/94"));
    EXPECT_THAT(lines[0], EndsWith("Case:   2 of   5 "));
    EXPECT_THAT(lines[1], StartsWith(" Title   20-port diffuser, stratified current"));
    // Salinity and temperature in the effluent and the first two rows: nonlinear mode.
    EXPECT_EQ(lines[1].substr(70, 9), "nonlinear");
    // The status line of np, its text as typed: 20 ports at 5 m make a diffuser of 100 m ("≈"
    // is code page 437's 247 in UTF-8).
    EXPECT_THAT(lines[23], StartsWith(" 20.0000 "));
    EXPECT_THAT(lines[23], HasSubstr("L \u2248 100 m"));
    EXPECT_THAT(lines[24], HasSubstr("FILE: kqzstuff.var;"));
}

TEST(SheetDump, TypedDensitiesAreLinearMode) {
    const std::vector<TypedCase> cases = derivedRealisticCases();
    const std::vector<std::string> lines = linesOf(
        sheetDumpForRun(cases[2].cells, cases[2].config, {}, {}, 3, 3, kPdep, "kqzstuff.var"));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[1].substr(70, 10), "  linear  ");
    // 20 m is 20 x 3.28084 = 65.62 ft.
    EXPECT_THAT(lines[23], StartsWith(" 20.0000 m, 65.62 ft"));
}

}  // namespace
}  // namespace difmix
