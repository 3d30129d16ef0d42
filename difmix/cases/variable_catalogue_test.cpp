// The catalogue walked as a whole, and the look-ups that hang on it.
#include "difmix/cases/variable_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace difmix {
namespace {

// Checks the variable catalogue, a table indexed by variable number, together with the look-ups
// that translate between numbers, short names, screen places, blocks and grid places. The first
// two tests walk entries for field sizes and uniqueness; the later ones compare the look-ups with
// fixed samples. No test changes shared state, so they can run in any order. Many expectations use
// bare numbers such as 25 or 102, so inserting or reordering entries breaks them even when the
// names stay right.
TEST(Catalogue, EveryEntryFitsItsFields) {
    std::set<std::string_view> names;
    for (int v = 0; v < kVariableCount; ++v) {
        const VariableInfo& info = kCatalogue[v];
        // Adds the index to failures below, since most of these expectations do not say which
        // entry broke them.
        SCOPED_TRACE(v);
        EXPECT_GE(info.shortName.size(), 1u);
        EXPECT_LE(info.shortName.size(), 4u);
        EXPECT_TRUE(names.insert(info.shortName).second) << "duplicate " << info.shortName;
        EXPECT_LE(info.label.size(), 9u);
        EXPECT_LE(info.lower.size(), 9u);
        EXPECT_LE(info.upper.size(), 9u);
        for (auto u : info.units) EXPECT_LE(u.size(), 9u);
        EXPECT_LE(info.defaultText.size(), 10u);
        const bool onScreen = v <= kLastCell;
        // Place 0 means no screen position, so entries past the last cell must hold it and cells
        // must not.
        EXPECT_EQ(info.place != 0, onScreen);
        // Cell 0 has a place too, but it is exempt from the row and column ranges.
        if (onScreen && v > 0) {
            // A place packs row * 10 + column: 41 splits into row 4 and column 1.
            EXPECT_GE(info.place % 10, 1);
            EXPECT_LE(info.place % 10, 8);
            EXPECT_GE(info.place / 10, 4);
            EXPECT_LE(info.place / 10, 22);
        }
    }
}

// Entries past the last cell are left out because they all hold place 0 and would count as
// duplicates.
TEST(Catalogue, NoTwoCellsShareAScreenPlace) {
    std::set<int> places;
    for (int c = 0; c <= kLastCell; ++c)
        EXPECT_TRUE(places.insert(kCatalogue[c].place).second) << "cell " << c;
}

TEST(Catalogue, NamedCellsAndAmbientRowsMatchTheShortNames) {
    struct Case {
        int cell;
        std::string_view name;
    };
    const Case cases[] = {
        {kQt, "qt"},
        {kNp, "np"},
        {kPdep, "pdep"},
        {kDena, "dena"},
        {kFarv, "farv"},
        {depthCell(1), " d1"},
        {depthCell(9), " d9"},
        {depthCell(10), "dnx"},
        {currentCell(1), "ua1"},
        {currentCell(10), "uax"},
        {densityCell(10), "dax"},
        {salinityCell(3), "sa3"},
        {tempCell(10), "tax"},
        {concCell(1), "ca1"},
        {kDinc, "dinc"},
        {kHalt, "halt"},
        {kFr, "Fr"},
        {kSP, "SP"},
        {kLbs, "lbs"},
        {kOff, "off"},
        {kCLco, "CLco"},
        {kX, "x"},
    };
    // Each pair is checked both ways, from number to name and back, which works only while short
    // names are unique.
    for (const Case& c : cases) {
        EXPECT_EQ(kCatalogue[c.cell].shortName, c.name) << c.cell;
        EXPECT_EQ(findVariable(c.name), c.cell) << c.name;
    }
    EXPECT_EQ(ambientRow(depthCell(1)), 1);
    EXPECT_EQ(ambientRow(concCell(10)), 10);
    // Row 0 is the answer for a cell outside the ambient rows.
    EXPECT_EQ(ambientRow(kFarv), 0);
}

TEST(Catalogue, FindVariableComparesExactly) {
    // The leading blank is part of the name, so the same text without it finds nothing.
    EXPECT_EQ(findVariable(" d1"), 25);
    EXPECT_EQ(findVariable("d1"), std::nullopt);
    EXPECT_EQ(findVariable("QT"), std::nullopt);
    EXPECT_EQ(findVariable("qt "), std::nullopt);
    EXPECT_EQ(findVariable(""), std::nullopt);
    EXPECT_EQ(findVariable("dil", 1, 102), std::nullopt);  // hidden, outside the range
    EXPECT_EQ(findVariable("dil"), kDil);
}

// The expected columns lie ten apart starting at 2, so column 7 begins at 2 + 6 * 10 = 62.
TEST(Catalogue, ScreenPlaces) {
    EXPECT_EQ(placeOf(kQt).column, 2);
    EXPECT_EQ(placeOf(kQt).row, 4);
    EXPECT_EQ(placeOf(kIfrq).column, 72);
    EXPECT_EQ(placeOf(kIfrq).row, 6);
    EXPECT_EQ(placeOf(concCell(10)).column, 52);
    EXPECT_EQ(placeOf(concCell(10)).row, 21);
    EXPECT_EQ(placeOf(kHalt).column, 62);  // shown under column 7 of the screen
    EXPECT_EQ(placeOf(kHalt).row, 22);
    EXPECT_EQ(placeOf(kOn).column, 2);
    EXPECT_EQ(placeOf(kOn).row, 1);
}

TEST(Catalogue, BlocksAndLabelColours) {
    // Neighbouring samples such as 10 and 11 pin the borders between blocks, so a border moved by
    // one cell fails.
    EXPECT_EQ(blockOf(1), Block::Diffuser);
    EXPECT_EQ(blockOf(10), Block::Diffuser);
    EXPECT_EQ(blockOf(11), Block::Effluent);
    EXPECT_EQ(blockOf(18), Block::Effluent);
    EXPECT_EQ(blockOf(19), Block::Ambient);
    EXPECT_EQ(blockOf(84), Block::Ambient);
    EXPECT_EQ(blockOf(85), Block::FarField);
    EXPECT_EQ(blockOf(89), Block::FarField);
    EXPECT_EQ(blockOf(90), Block::Derived);
    EXPECT_EQ(blockOf(102), Block::Derived);
    EXPECT_EQ(blockOf(0), Block::None);
    EXPECT_EQ(blockOf(104), Block::None);
    int highlighted = 0;
    for (int c = 0; c < kVariableCount; ++c) highlighted += hasHighlightedLabel(c) ? 1 : 0;
    // The total is 66 over the whole catalogue; it catches a label gained or lost, but not two
    // that trade places.
    EXPECT_EQ(highlighted, 14 + 20 + 30 + 2);
    EXPECT_FALSE(hasHighlightedLabel(45));  // the density column is usually derived
    // The two label properties do not exclude each other: cell 23 has both.
    EXPECT_TRUE(hasBlackLabel(23) && hasHighlightedLabel(23));
    EXPECT_FALSE(hasBlackLabel(22));
}

TEST(NavigationGrid, HoldsEveryScreenCellAndFindsTheLastPlace) {
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto place = findGridPlace(static_cast<CellNo>(c));
        // This must stop the test, because the next line dereferences the place.
        ASSERT_TRUE(place) << c;
        EXPECT_EQ(gridCell(*place), c);
    }
    struct Case {
        int cell;
        GridPlace place;
    };
    const Case cases[] = {
        {1, {1, 1}}, {102, {7, 14}}, {89, {8, 14}}, {84, {6, 14}}, {21, {3, 4}}, {96, {7, 6}},
    };
    // The round trip above accepts any place that holds the cell; these samples fix which one is
    // returned.
    for (const Case& c : cases) EXPECT_EQ(findGridPlace(c.cell), c.place) << c.cell;
    // Cell 0 has a screen place but no grid place.
    EXPECT_EQ(findGridPlace(0), std::nullopt);
    EXPECT_EQ(findGridPlace(103), std::nullopt);
}

}  // namespace
}  // namespace difmix
