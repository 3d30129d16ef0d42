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
        // Six digits of -0.001 need 12 columns: fewer digits keep the text within the field,
        // so that it still reads back as the value.
        {kDen, 1, 999.999, "-0.0010000", -0.001},  // kg/m3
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

TEST(Units, ConvertedValueStaysWithinTheLargestReal) {
    // A number that fits a Real in the typed unit can leave the range in unit 1: 1e36 gm/cm3 is
    // a sigma-t of 1e39, and a t90 of 1e-38 hours a decay of 5.5e39 per day. The cell keeps the
    // largest Real of that sign, never an infinity.
    struct Case {
        CellNo cell;
        double typed;
        double value;
        const char* text;
    };
    const Case cases[] = {{kDen, 1e36, kReal48Max, "1.7014E+38"},
                          {kDen, -1e36, -kReal48Max, "-1.701E+38"},
                          {kDcay, 1e-38, kReal48Max, "1.701E+38"}};
    for (const auto& c : cases) {
        Sheet s;
        s.table.setValue(c.cell, c.typed);
        int unitIndex = 2;
        EXPECT_EQ(convertTypedValue(s.table, c.cell, unitIndex), c.text) << c.typed;
        EXPECT_EQ(s.table.value(c.cell), c.value) << c.typed;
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
