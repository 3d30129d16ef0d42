// Building the cell table, setting cell states and the halt condition.
#include "difmix/cases/cell_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "difmix/cases/config.h"
#include "difmix/cases/previous_values.h"

namespace difmix {
namespace {

// Flattens a set in the order forEach visits it, so a failed comparison prints cell numbers. The
// expected lists below are written in ascending order and rely on that visiting order.
std::vector<int> members(const CellSet& s) {
    std::vector<int> out;
    s.forEach([&](int n) { out.push_back(n); });
    return out;
}

// Cell n sits in byte n / 8 at bit n % 8: 9 = 1 * 8 + 1 gives byte 1, bit 1, hence 0x02. Fixing
// the bytes as well as the round trip catches a change of layout that toBytes and fromBytes would
// share.
TEST(CellSet, StoresBitNOfByteNDiv8) {
    CellSet s{0, 9, 103, 111};
    const CellSet::Bytes b = s.toBytes();
    EXPECT_EQ(b[0], 0x01);
    EXPECT_EQ(b[1], 0x02);
    EXPECT_EQ(b[12], 0x80);  // 103 = 12 * 8 + 7
    EXPECT_EQ(b[13], 0x80);  // 111
    EXPECT_EQ(CellSet::fromBytes(b), s);
    EXPECT_EQ(s.count(), 4);
    s.insert(112);  // outside the set's range: ignored
    s.insert(-1);
    EXPECT_EQ(s.count(), 4);
    EXPECT_FALSE(s.contains(112));
    // One missing member is enough to fail: 9 is in the set but 10 is not.
    EXPECT_TRUE(s.containsAll(CellSet{9, 103}));
    EXPECT_FALSE(s.containsAll(CellSet{9, 10}));
}

// Independent cells come out of build() only where the catalogue's default text converts to a
// number. No cell is Dependent at that point, so the known and independent sets must be equal.
TEST(CellTable, BuildGivesExactlyTheDefaultIndependents) {
    CellTable t;
    t.build();
    const std::vector<int> expected = {2, 4, 9, 10, 11, 17, 18, 19, 23, 25, 87, 88};
    EXPECT_EQ(members(t.independent()), expected);
    EXPECT_EQ(members(t.known()), expected);
    // Compared exactly. setValue rounds to a 6-byte Real, so the fractions 0.0003 and 0.10 need
    // the same rounding here, while the whole numbers survive it unchanged.
    const std::vector<std::pair<int, double>> values = {{2, 1},
                                                        {4, 1000},
                                                        {9, 0},
                                                        {10, 1},
                                                        {11, 0},
                                                        {17, 100},
                                                        {18, 0},
                                                        {19, 90},
                                                        {23, roundToReal48(0.0003)},
                                                        {25, 0},
                                                        {87, roundToReal48(0.10)},
                                                        {88, 500}};
    for (auto [c, v] : values) {
        EXPECT_EQ(t.state(c), CellState::Independent) << c;
        EXPECT_EQ(t.value(c), v) << c;
    }
    EXPECT_EQ(t.text(23), "0.0003");
    // Runs from the title, cell 0, to the terminator kOff, since build() gives those two a state
    // and a value as well.
    for (int c = 0; c <= kOff; ++c) {
        if (t.state(c) == CellState::Independent) continue;
        EXPECT_EQ(t.state(c), CellState::Empty) << c;
        // clearValue stores kSentinel without setValue's rounding, so the check is made on the
        // 6-byte form.
        EXPECT_EQ(Real48::fromDouble(t.value(c)).bytes(),
                  (Real48::Bytes{0xD4, 0x96, 0x3D, 0xAD, 0xDF, 0x82}))
            << c;
        EXPECT_EQ(t.text(c), "") << c;
    }
}

TEST(CellTable, BuildFillsDescriptorsFromTheCatalogue) {
    CellTable t;
    t.build();
    EXPECT_EQ(t.descriptor(kQt).label, " tot flow");
    EXPECT_EQ(t.descriptor(kQt).units[1], "MGD");
    EXPECT_EQ(t.descriptor(kConc).lower, "0.61sharp");
    EXPECT_EQ(t.descriptor(kQt).column, 2);
    EXPECT_EQ(t.descriptor(kQt).row, 4);
    EXPECT_EQ(t.descriptor(kOn).width, 77);
    EXPECT_EQ(t.descriptor(kLbs).width, 10);
    // The ambient columns: bounds and units on every row, the label on the first only.
    EXPECT_EQ(t.descriptor(densityCell(1)).label, "  density");
    EXPECT_EQ(t.descriptor(densityCell(7)).label, "");
    EXPECT_EQ(t.descriptor(densityCell(7)).upper, "200");
    EXPECT_EQ(t.descriptor(densityCell(7)).units[0], "sigma-t");
    EXPECT_EQ(t.text(depthCell(2)), "");
    // Precision: six digits for the densities.
    for (int c : {16, 21, 45, 54}) EXPECT_EQ(t.precision(c), 6) << c;
    // Cells 44 and 55 have four digits and their neighbours 45 and 54 have six, which pins both
    // edges of that run.
    for (int c : {1, 15, 44, 55, 102}) EXPECT_EQ(t.precision(c), 4) << c;
    // Hidden variables and the halt cell.
    EXPECT_EQ(t.descriptor(kDil).label, " dilution");
    // kDil takes over the title's whole descriptor and only its label is replaced, so the width is
    // 77 and not 10.
    EXPECT_EQ(t.descriptor(kDil).width, 77);
    EXPECT_EQ(t.descriptor(kDrho).label, " den diff");
    EXPECT_EQ(t.descriptor(kDrho).units[0], "sigma-t");
    EXPECT_EQ(t.descriptor(kX).label, "  hor dis");
    // The bound comes from kPdep, whose descriptor kX copies during build().
    EXPECT_EQ(t.descriptor(kX).upper, "200");
    EXPECT_EQ(t.descriptor(kHalt).label, "  hor dis");
    // build() takes these units from kRdia, not from the halt variable; setHaltVariable later
    // replaces them.
    EXPECT_EQ(t.descriptor(kHalt).units, (std::array<std::string, 3>{"m", "ft", "in"}));
    EXPECT_EQ(t.descriptor(kHalt).upper, "");
    EXPECT_EQ(t.haltVariable(), kX);
    EXPECT_EQ(kRelationTexts[t.haltRelation()], ">=");
}

TEST(CellTable, BuildDefaultsAnEmptyOutputSetOnly) {
    CellTable t;
    t.build();
    // The default set in ascending order; 104 and 108 are hidden variables, which have no cell
    // entry but still fit in a CellSet.
    EXPECT_EQ(members(t.outputVariables()), (std::vector<int>{5, 7, 17, 104, 108}));
    t.outputVariables() = CellSet{kQt, kCLco};
    t.build();
    EXPECT_EQ(members(t.outputVariables()), (std::vector<int>{1, 105}));
}

// Each edit moves a setting away from its default, so a field that build() forgot to reset would
// show up here.
TEST(CellTable, RebuildRestoresDefaultsAfterEdits) {
    CellTable t;
    t.build();
    t.setText(kSpc, "5");
    t.entry(kQ).precision = 2;
    t.setHaltVariable(kDena);
    t.setHaltRelation(3);
    t.build();
    EXPECT_EQ(t.text(kSpc), "1000");
    EXPECT_EQ(t.value(kSpc), 1000);
    EXPECT_EQ(t.precision(kQ), 4);
    EXPECT_EQ(t.haltVariable(), kX);
    EXPECT_EQ(t.haltRelation(), 1);
    EXPECT_EQ(t.descriptor(kHalt).label, "  hor dis");
}

// Keeps the notifications in order. The table holds only a raw pointer to its observer, so a
// Recorder must live as long as the table may still change states.
struct Recorder : CellObserver {
    std::vector<std::pair<int, CellState>> calls;
    void cellStateChanged(CellNo c, CellState s) override { calls.emplace_back(c, s); }
};

TEST(CellTable, SetCellStateKeepsSetsAndTextsInStep) {
    CellTable t;
    t.build();
    Recorder rec;
    t.setObserver(&rec);

    // Text goes in before the state: Dependent keeps it, whereas Pending or Empty would erase it.
    t.setText(kQ, "0.25");
    t.setCellState(kQ, CellState::Dependent);
    EXPECT_TRUE(t.known().contains(kQ));
    EXPECT_FALSE(t.independent().contains(kQ));
    EXPECT_EQ(t.text(kQ), "0.25");

    t.setCellState(kQ, CellState::Independent);
    EXPECT_TRUE(t.independent().contains(kQ));
    EXPECT_TRUE(t.known().contains(kQ));

    const double spc = t.value(kSpc);
    t.setCellState(kSpc, CellState::Pending);  // an independent cell made pending
    EXPECT_EQ(t.state(kSpc), CellState::Pending);
    EXPECT_EQ(t.text(kSpc), "");
    EXPECT_FALSE(t.known().contains(kSpc));
    EXPECT_FALSE(t.independent().contains(kSpc));
    EXPECT_EQ(t.value(kSpc), spc);  // the value is the caller's to clear

    t.setCellState(kQ, CellState::Empty);
    EXPECT_EQ(t.text(kQ), "");
    EXPECT_FALSE(t.known().contains(kQ));

    // One call per setCellState, in order. The observer was registered after build(), so the
    // changes made there are absent, and setText reports nothing.
    EXPECT_EQ(rec.calls, (std::vector<std::pair<int, CellState>>{{kQ, CellState::Dependent},
                                                                 {kQ, CellState::Independent},
                                                                 {kSpc, CellState::Pending},
                                                                 {kQ, CellState::Empty}}));
}

// The frozen check comes before any other work in setCellState, so state, text, sets and observer
// all stay as they were.
TEST(CellTable, FrozenTableIgnoresStateChanges) {
    CellTable t;
    t.build();
    Recorder rec;
    t.setObserver(&rec);
    t.setFrozen(true);
    t.setCellState(kNp, CellState::Empty);
    t.setCellState(kQt, CellState::Independent);
    EXPECT_EQ(t.state(kNp), CellState::Independent);
    EXPECT_EQ(t.text(kNp), "1");
    EXPECT_FALSE(t.known().contains(kQt));
    EXPECT_TRUE(rec.calls.empty());
    t.setFrozen(false);
    // Changes refused while frozen are not queued; the caller has to ask again.
    t.setCellState(kNp, CellState::Empty);
    EXPECT_EQ(t.state(kNp), CellState::Empty);
}

// 0.1 has no exact binary form and a 6-byte Real keeps fewer mantissa bits than a double, so the
// stored value differs from the literal.
TEST(CellTable, StoredValuesAreReals) {
    CellTable t;
    t.setValue(kQt, 0.1);
    EXPECT_EQ(t.value(kQt), roundToReal48(0.1));
    EXPECT_NE(t.value(kQt), 0.1);
}

TEST(CellTable, TextsAreCutToTheirFields) {
    CellTable t;
    t.setText(kQt, "123456789012");
    EXPECT_EQ(t.text(kQt), "1234567890");
    t.setTitle(std::string(70, 'x'));
    EXPECT_EQ(t.title().size(), 60u);
}

TEST(CellTable, HaltVariableCarriesItsLabelAndUnits) {
    CellTable t;
    t.build();
    EXPECT_TRUE(t.setHaltVariable(kDena));
    EXPECT_EQ(t.descriptor(kHalt).label, "p amb den");
    EXPECT_EQ(t.descriptor(kHalt).units,
              (std::array<std::string, 3>{"sigma-t", "kg/m3", "gm/cm3"}));
    EXPECT_TRUE(t.setHaltVariable(kTime));
    EXPECT_EQ(t.descriptor(kHalt).label, "trvl time");
    // kTime borrowed the title's descriptor in build(), and the title has no units, so the halt
    // cell's units become blank too.
    EXPECT_EQ(t.descriptor(kHalt).units[0], "");
    EXPECT_FALSE(t.setHaltVariable(kQt));  // not a halt variable
    // The number is checked before any descriptor is looked up, so 200 is refused with false
    // instead of throwing std::out_of_range.
    EXPECT_FALSE(t.setHaltVariable(200));
    EXPECT_EQ(t.haltVariable(), kTime);
    EXPECT_FALSE(t.setHaltRelation(6));
    EXPECT_TRUE(t.setHaltRelation(5));
    EXPECT_EQ(kRelationTexts[t.haltRelation()], "<>");
}

// Follows the loading order: texts and states first, with loadState leaving the sets stale, then
// restoreCellStates to bring sets and values into line.
TEST(CellTable, RestoreAndClearAfterLoadingACase) {
    CellTable t;
    t.build();
    t.setText(kQt, "2.5");
    t.loadState(kQt, CellState::Independent);
    t.setText(kQ, "1.25");
    t.loadState(kQ, CellState::Dependent);
    t.setText(kSpc, "junk");
    t.loadState(kSpc, CellState::Independent);
    t.setText(kRdia, "1e39");  // a number, but beyond the largest Real
    t.loadState(kRdia, CellState::Independent);
    // The limit is tested on the absolute value, so large negative numbers also give 0.
    t.setText(kDia, "-9e99");
    t.loadState(kDia, CellState::Independent);
    // kNp is still in both sets from build(); only the restore takes it out and empties its text.
    t.loadState(kNp, CellState::Empty);
    restoreCellStates(t);
    EXPECT_EQ(t.value(kQt), 2.5);
    EXPECT_TRUE(t.independent().contains(kQt));
    EXPECT_EQ(t.value(kQ), 1.25);
    EXPECT_TRUE(t.known().contains(kQ));
    EXPECT_EQ(t.value(kSpc), 0.0);   // an unconvertible text gives 0
    EXPECT_EQ(t.value(kRdia), 0.0);  // so does one no Real can hold, never an infinity
    EXPECT_EQ(t.value(kDia), 0.0);
    EXPECT_FALSE(t.known().contains(kNp));
    EXPECT_EQ(t.text(kNp), "");

    // Restoring leaves plain numbers even in Empty cells, 0 for an empty text, so this second step
    // is what puts the sentinel back.
    clearNonIndependent(t);
    EXPECT_EQ(t.state(kQ), CellState::Empty);
    EXPECT_EQ(t.value(kQ), kSentinel);
    EXPECT_EQ(t.text(kQ), "");
    EXPECT_EQ(t.state(kQt), CellState::Independent);
}

TEST(ConfigAndPreviousValues, Defaults) {
    EXPECT_EQ(Config{}.letters(), "ATNO0");
    EXPECT_EQ(Config::fromLetters("NRVP9"), (Config{'N', 'R', 'V', 'P', 9}));
    // Each string breaks one rule: too short, no digit ('X' - '0' is 40, above 9), bad first
    // letter, bad fourth letter, too long.
    for (const char* bad : {"ATNO", "ATNOX", "XTNO0", "ATNQ0", "ATNO01"})
        EXPECT_EQ(Config::fromLetters(bad), std::nullopt) << bad;
    PreviousValues p;
    EXPECT_EQ(p[kU], kSentinel);
    p[kU] = -2.0;
    EXPECT_EQ(p[kU], -2.0);
    p.reset();
    EXPECT_EQ(p[kU], kSentinel);
    // Unlike CellSet, which ignores 112, indexing past the end throws here.
    EXPECT_THROW(p[112], std::out_of_range);
}

}  // namespace
}  // namespace difmix
