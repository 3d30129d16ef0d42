/*
 * Draws cells onto an in-memory text screen and reads back characters and colours at fixed
 * positions, so the expectations depend on the sheet's layout and on what a freshly built table
 * holds. The tests cover values, labels, stripes and bulk redraws, then the observer that draws
 * when the table changes a cell's state. A label is read one row above its value and one column to
 * the right of the field's start.
 */
#include "difmix/sheetview/sheet_cells.h"

#include <gtest/gtest.h>

namespace difmix {
namespace {

constexpr std::uint8_t attr(int fg, int bg) {
    return makeAttr(fg, bg);
}

// Each test gets a new table and screen, so output columns or halt settings made in one do not
// reach another.
struct Sheet : ::testing::Test {
    Sheet() { table.build(); }
    CellTable table;
    TextScreen screen;
};

TEST_F(Sheet, ValueIsRightAlignedAndCutToTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {{"1234567890", "1234567890"},
                          {"abc", "       abc"},
                          {"", "          "},
                          {"12345678901", "1234567890"}};
    for (const auto& c : cases) {
        table.setText(kQ, c.text);
        // Fills the field with marks first, so that the blanks of a short or empty text are seen
        // to overwrite what was there.
        screen.write(21, 4, "##########");
        drawValue(screen, table, kQ, colour::kYellow, colour::kMagenta);
        // Reads 12 characters from column 20, one more on each side of the field at 21 to 30, to
        // catch a value that spills over.
        EXPECT_EQ(screen.text(20, 4, 12), std::string(" ") + c.field + " ") << c.text;
        EXPECT_EQ(screen.attrAt(21, 4), attr(colour::kYellow, colour::kMagenta));
    }
    drawValue(screen, table, kOn, colour::kYellow, colour::kBlack);  // no field: nothing drawn
    drawValue(screen, table, kOff, colour::kYellow, colour::kBlack);
    EXPECT_EQ(screen.text(1, 1, 10), std::string(10, ' '));
}

TEST_F(Sheet, OutputColumnMarksTheFirstLabelCharacter) {
    // Drawn once before the insertion to show that the blue comes from the output set and not from
    // the label itself.
    drawLabel(screen, table, kQt);
    EXPECT_EQ(screen.attrAt(2, 3), attr(colour::kYellow, colour::kMagenta));
    table.outputVariables().insert(kQt);
    drawLabel(screen, table, kQt);
    EXPECT_EQ(screen.attrAt(2, 3), attr(colour::kWhite, colour::kBlue));
    EXPECT_EQ(screen.attrAt(3, 3), attr(colour::kYellow, colour::kMagenta));
    EXPECT_EQ(screen.text(2, 3, 9), " tot flow");
}

TEST_F(Sheet, HaltLabelFollowsTheHaltVariable) {
    ASSERT_TRUE(table.setHaltVariable(kDena));
    ASSERT_TRUE(table.setHaltRelation(3));
    drawLabel(screen, table, kHalt);
    // The label takes 9 characters from column 62, so the relation "<=" falls on columns 71 and
    // 72.
    EXPECT_EQ(screen.text(62, 21, 11), "p amb den<=");
    EXPECT_EQ(screen.attrAt(72, 21), attr(colour::kWhite, colour::kBlue));
}

TEST_F(Sheet, StripedLabelAlternatesBackgrounds) {
    drawStripedLabel(screen, table, kSpc);  // "  spacing", yellow, diffuser block
    EXPECT_EQ(screen.text(32, 3, 9), "  spacing");
    for (int i = 1; i <= 9; ++i) {
        const int bg = i % 2 == 1 ? colour::kMagenta : colour::kBlack;
        EXPECT_EQ(screen.attrAt(31 + i, 3), attr(colour::kYellow, bg)) << i;
    }
    // Nothing is inserted here: kPdep is already an output column in a newly built table.
    drawStripedLabel(screen, table, kPdep);  // an output column: first character on blue
    EXPECT_EQ(screen.attrAt(2, 5), attr(colour::kWhite, colour::kBlue));
    EXPECT_EQ(screen.attrAt(3, 5), attr(colour::kYellow, colour::kBlack));
    EXPECT_EQ(screen.attrAt(4, 5), attr(colour::kYellow, colour::kMagenta));
}

TEST_F(Sheet, AllValuesAndInputCells) {
    drawAllValues(screen, table);
    // The built table already holds 1000 as spacing, in yellow like a typed value.
    EXPECT_EQ(screen.text(31, 4, 10), "      1000");
    EXPECT_EQ(screen.attrAt(40, 4), attr(colour::kYellow, colour::kBlack));
    EXPECT_EQ(screen.attrAt(30, 4), attr(colour::kWhite, colour::kBlack));  // q: empty
    CellSet inputs;
    inputs.insert(kNp);
    inputs.insert(kSpc);
    drawInputCells(screen, table, inputs);
    EXPECT_EQ(screen.attrAt(20, 4), attr(colour::kYellow, colour::kMagenta));
    EXPECT_EQ(screen.attrAt(40, 4), attr(colour::kYellow, colour::kMagenta));
    // Column 10 ends the field left of np, whose cell is not in the set, so it keeps its black
    // background.
    EXPECT_EQ(screen.attrAt(10, 4), attr(colour::kWhite, colour::kBlack));
}

TEST_F(Sheet, ObserverRedrawsEmptiedAndPendingFields) {
    SheetCellObserver observer(screen, table);
    table.setObserver(&observer);
    drawAllValues(screen, table);
    // A colour that the observer never draws with, so the later check can tell a restored
    // attribute from a leftover one.
    screen.setColours(colour::kLightGreen, colour::kBlack);
    table.setCellState(kSpc, CellState::Pending);
    EXPECT_EQ(screen.text(31, 4, 10), std::string(10, ' '));
    EXPECT_EQ(screen.attrAt(31, 4), attr(colour::kWhite, colour::kCyan));
    table.setCellState(kSpc, CellState::Empty);
    EXPECT_EQ(screen.attrAt(40, 4), attr(colour::kWhite, colour::kBlack));
    EXPECT_EQ(screen.attr(), attr(colour::kLightGreen, colour::kBlack));  // colours kept
    // While the consistency check freezes the table nothing is drawn.
    table.setFrozen(true);
    screen.write(11, 4, "##########");
    // Would blank the field if the observer drew, so the marks that remain show it did not.
    table.setCellState(kNp, CellState::Empty);
    EXPECT_EQ(screen.text(11, 4, 10), "##########");
    // The observer is local and dies before the fixture's table, which must not be left pointing
    // at it.
    table.setObserver(nullptr);
}

}  // namespace
}  // namespace difmix
