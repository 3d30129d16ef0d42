// The NKG ambient profile: which rows of the ambient table it takes and how it reads a depth.
#include "difmix/nkg/ambient_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "difmix/nkg/nkg_test_support.h"

namespace difmix::nkg {
namespace {

// Rows 1..n typed as (depth, sigma-t); the rows in `noDensity` get a depth only.
CellTable tableOf(const std::vector<std::pair<double, double>>& rows,
                  const std::vector<int>& noDensity = {}) {
    CellTable t;
    t.build();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        put(t, depthCell(row), rows[i].first);
        bool skip = false;
        for (int r : noDensity) skip = skip || r == row;
        if (!skip) put(t, densityCell(row), rows[i].second);
    }
    return t;
}

TEST(NkgAmbientProfile, TakesAtMostNineRowsAndStopsAtTheFirstIncompleteOne) {
    // Ten rows 10 m apart, sigma-t 20, 21, ... 29: the tenth (90 m, 29) is never read.
    std::vector<std::pair<double, double>> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({10.0 * i, 20.0 + i});
    const AmbientProfile all = AmbientProfile::fromCells(tableOf(ten));
    EXPECT_EQ(all.size(), 9u);
    EXPECT_DOUBLE_EQ(all.gravityAt(95), 1.028);  // the ninth row's 28, below its 80 m
    EXPECT_DOUBLE_EQ(all.gravityAt(85), 1.028);

    // Row 4 has no density: rows 1..3 only, whatever follows.
    const AmbientProfile three = AmbientProfile::fromCells(tableOf(ten, {4}));
    EXPECT_EQ(three.size(), 3u);
    EXPECT_DOUBLE_EQ(three.gravityAt(50), 1.022);

    // A first row without a density leaves nothing.
    EXPECT_TRUE(AmbientProfile::fromCells(tableOf(ten, {1})).empty());
}

TEST(NkgAmbientProfile, ReadsSpecificGravityBetweenTheBracketingRows) {
    struct Case {
        double z, expected;
    };
    // sigma-t 22 at 0 m, 23 at 10 m, 23.6 at 20 m, 24 at 30 m.
    const AmbientProfile p =
        AmbientProfile::fromCells(tableOf({{0, 22.0}, {10, 23.0}, {20, 23.6}, {30, 24.0}}));
    const Case cases[] = {
        {-5, 1.022},     // above the first depth: the first value
        {0, 1.022},      // at it
        {4, 1.0224},     // 22 + 1 * 4/10
        {10, 1.023},     // on a row
        {15, 1.0233},    // 23 + 0.6 * 5/10
        {27.5, 1.0239},  // 23.6 + 0.4 * 7.5/10
        {30, 1.024},     // the last depth
        {45, 1.024},     // below it: the last value
    };
    for (const Case& c : cases) EXPECT_NEAR(p.gravityAt(c.z), c.expected, 1e-12) << c.z;
}

}  // namespace
}  // namespace difmix::nkg
