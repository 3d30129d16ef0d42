#include "difmix/ui/units.h"

#include <gtest/gtest.h>

namespace difmix {
namespace {

struct Sheet {
    Sheet() { table.build(); }
    CellTable table;
    TextScreen screen;
};

TEST(Units, ConvertTypedValueToUnitOne) {
    struct Case {
        CellNo cell;
        int unitIndex;
        double typed;
        const char* text;  // the new cell text in unit 1
        double value;
    };
    const Case cases[] = {
        {kSpc, 1, 10.0, "3.048", 10.0 / 3.28084},  // 10 ft
        {kT, 1, 50.0, "10.00", 10.0},              // 50 deg F
        {kDcay, 2, 24.0, "2.303", 2.302585093},    // t90 of 24 hours
        {kQt, 2, 35.315, "1.000", 1.0},            // cfs
        {kSpc, 0, 10.0, "10.00", 10.0},            // unit 1: unchanged
        {kNp, 0, 3.0, "3.000", 3.0},
    };
    for (const auto& c : cases) {
        Sheet s;
        s.table.setValue(c.cell, c.typed);
        int unitIndex = c.unitIndex;
        EXPECT_EQ(convertTypedValue(s.table, c.cell, unitIndex), c.text) << int(c.cell);
        EXPECT_NEAR(s.table.value(c.cell), c.value, 1e-6) << int(c.cell);
        EXPECT_EQ(unitIndex, 0);
    }
}

TEST(Units, NextUnitCyclesThroughTheCellsUnits) {
    struct Case {
        CellNo cell;
        std::vector<const char*> names;  // shown after each ^K
    };
    const Case cases[] = {
        {kSpc, {"ft", "in", "m"}},
        {kT, {"deg F", "deg C"}},  // effl temp has no unit 3
        {kDcay, {"hr-1", "t90hr", "day-1"}},
        {kNp, {""}},  // no units at all
    };
    for (const auto& c : cases) {
        Sheet s;
        s.screen.write(1, 24, std::string(80, 'x'));
        int unitIndex = 0;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            unitIndex = nextUnit(s.screen, s.table, c.cell, unitIndex);
            std::string shown = c.names[i];
            shown.resize(30, ' ');
            EXPECT_EQ(s.screen.text(1, 24, 31), shown + "x") << int(c.cell) << " step " << i;
        }
        EXPECT_EQ(unitIndex, 0) << int(c.cell) << " is back at unit 1";
    }
}

TEST(Units, DecayFactorsFollowTheDecayCell) {
    Sheet s;
    s.table.setValue(kDcay, 2.302585);
    ConversionFactors f = cellFactors(s.table, kDcay, 0);
    EXPECT_NEAR(toUnit(s.table.value(kDcay), f, 2), 24.0, 1e-5);
    // Other cells never use the decay rule.
    EXPECT_EQ(cellFactors(s.table, kSpc, 0).factor2, 3.28084);
}

}  // namespace
}  // namespace difmix
