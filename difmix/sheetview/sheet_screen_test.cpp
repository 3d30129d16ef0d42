/*
 * Draws into a TextScreen and reads characters and colour attributes back by column and row, so
 * the expected strings fix the exact layout of the sheet. The fixture draws the sheet of a newly
 * built table once per test, for the checks of cells and fixed rows. The remaining tests build
 * their own tables or screens to cover clearing, the clock, unit conversion, the diffuser length
 * and the nonlinear rule. Cells are filled by setting text, value and state together, because the
 * status line reads all three.
 */
#include "difmix/sheetview/sheet_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "difmix/sheetview/sheet_cells.h"

namespace difmix {
namespace {

using ::testing::HasSubstr;

constexpr std::uint8_t attr(int fg, int bg) {
    return makeAttr(fg, bg);
}

// The text and the value are set independently, so the caller must keep them in agreement: the
// status line takes unit 1 from the text and the other units from the value.
void typeCell(CellTable& table, CellNo cell, const char* text, double value) {
    table.setText(cell, text);
    table.setValue(cell, value);
    table.setCellState(cell, CellState::Independent);
}

// The table has to be built before it is drawn. The status line is a separate call because the
// redraw leaves rows 24 and 25 alone, and the help row is checked through it.
struct DefaultCase : ::testing::Test {
    DefaultCase() {
        table.build();
        redrawScreen(screen, table, Date{2026, 12, 22, 2}, TimeOfDay{9, 5, 7, 0}, 1, 1);
        writeStatusLine(screen, table, kQt, 0, Config{}, "kqzstuff.var");
    }
    CellTable table;
    TextScreen screen;
};

TEST_F(DefaultCase, LabelsAndValuesAtTheirPlacesAndColours) {
    // Labels are nine columns wide and start at 2, 12, 22 and so on; the value below is ten wide
    // and starts one column further left, so both end in the same column.
    EXPECT_EQ(screen.text(2, 3, 9), " tot flow");
    EXPECT_EQ(screen.text(12, 3, 9), "  # ports");
    EXPECT_EQ(screen.text(22, 3, 9), "port flow");
    EXPECT_EQ(screen.text(32, 3, 9), "  spacing");
    EXPECT_EQ(screen.text(31, 4, 10), "      1000");
    EXPECT_EQ(screen.text(11, 4, 10), "         1");
    EXPECT_EQ(screen.text(1, 4, 10), std::string(10, ' '));  // qt has no value
    // Yellow labels for usual inputs, white for the others, on the block colour.
    EXPECT_EQ(screen.attrAt(3, 3), attr(colour::kYellow, colour::kMagenta));
    EXPECT_EQ(screen.attrAt(22, 3), attr(colour::kWhite, colour::kMagenta));
    EXPECT_EQ(screen.text(42, 7, 9), "poll conc");
    EXPECT_EQ(screen.attrAt(43, 7), attr(colour::kYellow, colour::kBrown));
    EXPECT_EQ(screen.text(42, 9, 9), "  far dif");
    EXPECT_EQ(screen.attrAt(42, 9), attr(colour::kBlack, colour::kGreen));  // black label
    EXPECT_EQ(screen.attrAt(62, 7), attr(colour::kWhite, colour::kRed));    // " Froude #"
    // Independent values yellow, others white, on black.
    EXPECT_EQ(screen.attrAt(40, 4), attr(colour::kYellow, colour::kBlack));
    EXPECT_EQ(screen.attrAt(10, 4), attr(colour::kWhite, colour::kBlack));
    // The default output columns pdep, dia, echi have their first label character on blue.
    EXPECT_EQ(screen.text(2, 5, 9), " port dep");
    // Only the first label character carries the output mark; column 3 of the same label keeps its
    // block colour.
    EXPECT_EQ(screen.attrAt(2, 5), attr(colour::kWhite, colour::kBlue));
    EXPECT_EQ(screen.attrAt(3, 5), attr(colour::kYellow, colour::kMagenta));
    EXPECT_EQ(screen.attrAt(22, 5), attr(colour::kWhite, colour::kBlue));  // plume dia
    EXPECT_EQ(screen.attrAt(42, 7), attr(colour::kWhite, colour::kBlue));  // poll conc
    // The ambient table: labels only in its first row, the depth of row 1 given.
    EXPECT_EQ(screen.text(2, 11, 9), "    depth");
    EXPECT_EQ(screen.text(1, 12, 10), "       0.0");
    EXPECT_EQ(screen.text(1, 13, 10), std::string(10, ' '));
    // Cell 89 shows its halt variable's label and the relation, on row 21 under column 7.
    EXPECT_EQ(screen.text(62, 21, 11), "  hor dis>=");
    EXPECT_EQ(screen.attrAt(62, 21), attr(colour::kBlack, colour::kLightGrey));
    EXPECT_EQ(screen.attrAt(71, 21), attr(colour::kWhite, colour::kBlue));
    EXPECT_EQ(screen.text(61, 22, 10), std::string(10, ' '));
}

TEST_F(DefaultCase, HeaderTitleVexlorAndHelpRows) {
    EXPECT_EQ(screen.text(1, 1, 80),
              " Dec 22, 2026,   9: 5: 7  QTM-K PROGRAM DIFMIX, Ed 3, 3/11/94  "
              "Case:   1 of   1 ");
    EXPECT_EQ(screen.attrAt(2, 1), attr(colour::kWhite, colour::kBlue));
    EXPECT_EQ(screen.attrAt(1, 1), attr(colour::kLightRed, colour::kBlue));
    EXPECT_EQ(screen.text(2, 2, 5), "Title");
    EXPECT_EQ(screen.attrAt(2, 2), attr(colour::kWhite, colour::kLightGrey));
    EXPECT_EQ(screen.attrAt(10, 2), attr(colour::kYellow, colour::kBlack));
    // The message has 46 characters, and the 34 blanks complete the row of 80.
    EXPECT_EQ(screen.rowText(23),
              "VEXLOR1 flow category algorithm is turned off." + std::string(34, ' '));
    EXPECT_EQ(screen.attrAt(80, 23), attr(colour::kWhite, colour::kBlue));
    // The cut at 58 columns pins the position of each piece; the next check covers the whole file
    // name and its semicolon.
    EXPECT_EQ(screen.rowText(25).substr(0, 58),
              "Help: F1.  Quit: <esc>.  Configuration:ATNO0.  FILE: kqzst");
    EXPECT_THAT(screen.rowText(25), HasSubstr("Configuration:ATNO0.  FILE: kqzstuff.var;"));
    EXPECT_EQ(screen.attrAt(7, 25), attr(colour::kLightRed, colour::kBlack));
    EXPECT_EQ(screen.attrAt(18, 25), attr(colour::kLightRed, colour::kBlack));
    EXPECT_EQ(screen.attrAt(40, 25), attr(colour::kYellow, colour::kBlack));
}

TEST(SheetScreen, RedrawShowsTheTitleAndWipesOldText) {
    CellTable table;
    table.build();
    table.setTitle("Outfall A, summer");
    TextScreen screen;
    // Rows 2 and 10 are filled with marks first: one is cleared by the title row, the other by the
    // loop over the cell rows.
    screen.write(1, 2, std::string(80, '#'));
    screen.write(1, 10, std::string(80, '#'));
    redrawScreen(screen, table, Date{}, TimeOfDay{}, 2, 7);
    EXPECT_EQ(screen.text(1, 2, 30), " Title   Outfall A, summer    ");
    // Column 80 shows that the blanks after the title reach the end of the row.
    EXPECT_EQ(screen.charAt(80, 2), ' ');
    EXPECT_EQ(screen.charAt(1, 10), ' ');
    EXPECT_EQ(screen.text(64, 1, 16), "Case:   2 of   7");
}

TEST(SheetScreen, ClockText) {
    EXPECT_EQ(clockText(Date{2026, 12, 22, 2}, TimeOfDay{9, 5, 7, 0}), "Dec 22, 2026,   9: 5: 7");
    EXPECT_EQ(clockText(Date{1994, 3, 1, 2}, TimeOfDay{23, 59, 30, 0}), "Mar  1, 1994,  23:59:30");
    // Month 13 is outside the table and must give the placeholder in the same three columns.
    EXPECT_EQ(clockText(Date{1994, 13, 1, 2}, TimeOfDay{0, 0, 0, 0}), "???  1, 1994,   0: 0: 0");
}

TEST(SheetScreen, WriteClockKeepsCursorAndColours) {
    TextScreen screen;
    // Colours and a cursor position that differ from those the clock uses, so that a missing
    // restore would show.
    screen.setColours(colour::kYellow, colour::kBlack);
    screen.gotoXY(33, 4);
    writeClock(screen, Date{2026, 1, 5, 1}, TimeOfDay{12, 0, 1, 0});
    EXPECT_EQ(screen.text(2, 1, 23), "Jan  5, 2026,  12: 0: 1");
    EXPECT_EQ(screen.attrAt(2, 1), attr(colour::kWhite, colour::kBlue));
    EXPECT_EQ(screen.cursorCol(), 33);
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.attr(), attr(colour::kYellow, colour::kBlack));
}

struct StatusCase {
    const char* name;
    CellNo cell;
    // Any value above 0 is typed with the text "3", so a row with another number would need
    // typeCell's text changed as well.
    double np;          // 0: np stays as built (1)
    double spc;         // 0: spc left empty
    const char* left;   // the row from column 1
    const char* range;  // ends at column 79
};

TEST(SheetScreen, StatusLineTable) {
    // An empty cell gives "  m,  ft,  in.  ": the doubled blanks are where the numbers would
    // stand. The np cell has no unit names, so " 3  L" has a blank on each side of the missing
    // unit.
    const StatusCase cases[] = {
        {"empty cell: unit names only", kPdep, 0, 1000, "  m,  ft,  in.  ", "0 to 200 m range"},
        {"value in three units", kSpc, 0, 1000, " 1000 m, 3281 ft, 39370 in.  ",
         "0.0 to 1000 m range"},
        {"np = 3, spc = 100: L", kSpc, 3, 100, " 100 m, 328.1 ft, 3937 in.  L \xf7 300 m",
         "0.0 to 1000 m range"},
        {"L also on np", kNp, 3, 100, " 3  L \xf7 300 m", "1 to any  range"},
        {"np = 1: no L", kSpc, 0, 100, " 100 m, 328.1 ft, 3937 in.   ", "0.0 to 1000 m range"},
        {"spc empty: L not calculated", kEspc, 3, 0, "  m,  ft,  in.  L not calculated",
         ">0.0 to 1000 m range"},
        {"no unit 3: no period", kT, 0, 1000, " 10 deg C, 50.00 deg F ", "-2 to ~50 deg C range"},
        {"sigma-t with offsets", kDen, 0, 1000, " 25 sigma-t, 1025.00 kg/m3, 1.02500 gm/cm3.  ",
         "-100 to ~200 sigma-t range"},
    };
    for (const auto& c : cases) {
        CellTable table;
        table.build();
        if (c.np > 0) typeCell(table, kNp, "3", c.np);
        if (c.spc > 0) {
            typeCell(table, kSpc, c.spc == 100 ? "100" : "1000", c.spc);
        } else {
            // A built table already holds 1000 in spc, so the empty case must remove both the
            // state and the value.
            table.setCellState(kSpc, CellState::Empty);
            table.clearValue(kSpc);
        }
        typeCell(table, kT, "10", 10.0);
        typeCell(table, kDen, "25", 25.0);
        TextScreen screen;
        writeStatusLine(screen, table, c.cell, 0, Config{}, "kqzstuff.var");
        const std::string left = c.left;
        const std::string range = c.range;
        const std::string row = screen.rowText(24);
        // One column more than the expected text is compared, so leftover or extra characters
        // right after it fail the test.
        EXPECT_EQ(row.substr(0, left.size() + 1), left + " ") << c.name;
        // substr counts from 0, so 79 minus the length is the column 80 minus the length; the
        // extra blank is column 80.
        EXPECT_EQ(row.substr(79 - range.size(), range.size() + 1), range + " ") << c.name;
        EXPECT_EQ(screen.attrAt(1, 24), attr(colour::kWhite, colour::kBlue)) << c.name;
        EXPECT_EQ(screen.attrAt(80, 24), attr(colour::kWhite, colour::kBlue)) << c.name;
        EXPECT_THAT(screen.rowText(25), HasSubstr("Configuration:ATNO0")) << c.name;
    }
}

TEST(SheetScreen, StatusLineOfTheDecayShowsT90) {
    CellTable table;
    table.build();
    // ln 10 per day was chosen because its t90 is exactly one day, 24.00 hours, and 2.302585 / 24
    // gives the 0.09594 per hour.
    typeCell(table, kDcay, "2.302585", 2.302585);
    TextScreen screen;
    writeStatusLine(screen, table, kDcay, 0, Config{}, "a.var");
    // Forty columns end inside the unit name t90hr, hence the cut "t90".
    EXPECT_EQ(screen.text(1, 24, 40), " 2.302585 day-1, 0.09594 hr-1, 24.00 t90");
    // The same while the user types the decay in hr-1 or t90hr: the line shows the value.
    for (int unitIndex : {1, 2}) {
        writeStatusLine(screen, table, kDcay, unitIndex, Config{}, "a.var");
        EXPECT_EQ(screen.text(1, 24, 40), " 2.302585 day-1, 0.09594 hr-1, 24.00 t90") << unitIndex;
    }
    // A rate of 0 has no finite t90, and the line is expected to show 0.000 for it instead of
    // infinity.
    table.setText(kDcay, "0");
    table.setValue(kDcay, 0.0);
    writeStatusLine(screen, table, kDcay, 0, Config{}, "a.var");
    EXPECT_EQ(screen.text(1, 24, 32), " 0 day-1, 0.000 hr-1, 0.000 t90h");
}

TEST(SheetScreen, NonlinearFlag) {
    // Fills exactly the six cells that the rule asks for without further densities, so each change
    // below tests one condition alone.
    auto fullCase = [] {
        CellTable t;
        t.build();
        for (CellNo c : {kS, kT, salinityCell(1), tempCell(1), salinityCell(2), tempCell(2)})
            typeCell(t, c, "1", 1.0);
        return t;
    };
    CellTable table;
    table.build();
    EXPECT_FALSE(nonlinearFlag(table));  // t and the ambient salinities are empty
    table = fullCase();
    EXPECT_TRUE(nonlinearFlag(table));
    table.setCellState(tempCell(2), CellState::Pending);  // pending still counts
    EXPECT_TRUE(nonlinearFlag(table));
    table.setCellState(salinityCell(1), CellState::Empty);
    EXPECT_FALSE(nonlinearFlag(table));
    // A typed density in row 5 needs that row's salinity and temperature.
    table = fullCase();
    // Row 5 still lacks salinity and temperature here, so the typed density turns the flag off
    // until both are filled.
    typeCell(table, densityCell(5), "24", 24.0);
    EXPECT_FALSE(nonlinearFlag(table));
    typeCell(table, salinityCell(5), "33", 33.0);
    typeCell(table, tempCell(5), "12", 12.0);
    EXPECT_TRUE(nonlinearFlag(table));
    // Row 6 has no salinity or temperature, so the flag would drop if a dependent density counted
    // like a typed one.
    table.setText(densityCell(6), "1");
    table.setCellState(densityCell(6), CellState::Dependent);  // derived densities do not count
    EXPECT_TRUE(nonlinearFlag(table));

    TextScreen screen;
    writeNonlinearIndicator(screen, true);
    // The tenth column is still blank from the new screen, as the nonlinear text is one character
    // shorter.
    EXPECT_EQ(screen.text(71, 2, 10), "nonlinear ");
    writeNonlinearIndicator(screen, false);
    EXPECT_EQ(screen.text(71, 2, 10), "  linear  ");
    EXPECT_EQ(screen.attrAt(80, 2), attr(colour::kYellow, colour::kBlue));
}

TEST(ScreenDump, ForTheOutputTheIndicatorIsWrittenFirst) {
    TextScreen s;
    // The same screen serves both passes, so the second also shows that the linear text replaces
    // the nonlinear one.
    for (bool nonlinear : {true, false}) {
        const std::string text = screenDumpForOutput(s, nonlinear);
        // Each row takes 81 characters in the dump, 80 columns and a line end, so row 2 starts at
        // index 81 and its column 71 lies 70 further on.
        EXPECT_EQ(text.substr(81 + 70, 10), nonlinear ? "nonlinear " : "  linear  ");
        EXPECT_EQ(s.text(71, 2, 9), nonlinear ? "nonlinear" : "  linear ");
    }
}

}  // namespace
}  // namespace difmix
