// The series of the ensemble's figure: the exceedance curve against the nearest-rank
// percentiles, and the record's times along the axis with its gaps kept.
#include "difmix/cli/ensemble_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace difmix::cli {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(EnsemblePlot, TheExceedanceCurveMeetsTheNearestRankPercentiles) {
    std::vector<double> percent, dilution;
    // Ten dilutions 1..10 shuffled, with a gap: the smallest is exceeded by the other nine of
    // ten (90 %), which makes it the tenth percentile by nearest rank (rank ceil(0.1 x 10) = 1);
    // the fifth (5) is exceeded by five of ten, the largest by none.
    exceedanceCurve({7, 3, kNaN, 10, 1, 5, 2, 9, 4, 8, 6}, percent, dilution);
    EXPECT_EQ(dilution, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(percent, (std::vector<double>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    exceedanceCurve({kNaN}, percent, dilution);
    EXPECT_TRUE(percent.empty() && dilution.empty());
}

TEST(EnsemblePlot, TimeRunsFromTheFirstRecordTimeWithItsGaps) {
    const std::vector<double> hours = {7200, 10800, 14400};  // 02:00, 03:00, 04:00
    const plot::SummarySeries s = ensembleSeries(
        hours, {{"td", {40, kNaN, 60}}, {"nkg", {80, 90, 70}}}, "at 200 m", 50, "T02");
    EXPECT_EQ(s.inputName, "hours since T02");
    EXPECT_EQ(s.criterion, 50);
    EXPECT_FALSE(s.marks);
    ASSERT_TRUE(s.top && s.bottom);
    EXPECT_TRUE(s.top->criterion && s.bottom->criterion && s.top->logY);
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].model, "td");
    EXPECT_EQ(s.lines[0].input, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(s.lines[0].dilution[0], 40);
    EXPECT_TRUE(std::isnan(s.lines[0].dilution[1]));  // the line breaks at the gap
    EXPECT_EQ(s.lines[0].riseInput, (std::vector<double>{50, 0}));
    EXPECT_EQ(s.lines[0].riseHeight, (std::vector<double>{40, 60}));
    EXPECT_EQ(s.lines[1].riseHeight, (std::vector<double>{70, 80, 90}));

    // Twenty days of record are counted in days.
    const plot::SummarySeries days =
        ensembleSeries({0, 86400, 20 * 86400.0}, {{"td", {1, 2, 3}}}, "at 1 m", {}, "T0");
    EXPECT_EQ(days.inputName, "days since T0");
    EXPECT_EQ(days.lines[0].input, (std::vector<double>{0, 1, 20}));
}

}  // namespace
}  // namespace difmix::cli
