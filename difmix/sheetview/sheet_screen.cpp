// The spreadsheet screen rows: header and clock, title row, cells, VEXLOR1 row, status line,
// help line and the nonlinear indicator.
#include "difmix/sheetview/sheet_screen.h"

#include <array>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/nonlinear_ambient.h"
#include "difmix/engine/cell_edit.h"
#include "difmix/sheetview/sheet_cells.h"

namespace difmix {
namespace {

// Indexed by month minus one, so January is entry 0; clockText tests the range before it looks a
// name up.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// One byte, hence one screen column. It is above 127, so it is kept unsigned and cast to char only
// where it is appended.
constexpr unsigned char kApproxEqual = 247;  // code page 437

// An integer right-aligned with blanks in `width` columns (wider when it needs to be).
std::string rightAligned(long long n, int width) {
    // A number with more digits than `width` makes the blank count zero or negative, and its
    // digits are kept whole: 12345 in width 3 asks for -2 blanks.
    std::string s = std::to_string(n);
    return pad(' ', width - static_cast<int>(s.size())) + s;
}

// Writes a whole row in one attribute, so that no earlier text stays behind.
void clearRow(TextScreen& screen, int row, int fg, int bg) {
    // The colours set here stay in force afterwards, which is why the callers save the attribute
    // first and restore it when they finish.
    screen.setColours(fg, bg);
    screen.write(1, row, pad(' ', kScreenCols));
}

// Pending and empty cells do not count as known, so a product is shown only from values that were
// typed or derived.
bool isKnownState(CellState s) {
    return s == CellState::Dependent || s == CellState::Independent;
}

}  // namespace

// With a four-digit year the text is 23 columns wide whatever the digits, from column 2 to 24. A
// later clock therefore covers an earlier one without clearing the row.
std::string clockText(const Date& date, const TimeOfDay& time) {
    // A month outside 1 to 12 gives three question marks, which keeps the width and avoids reading
    // outside the table.
    const std::string_view month = date.month >= 1 && date.month <= 12
                                       ? kMonths[static_cast<std::size_t>(date.month - 1)]
                                       : std::string_view("???");
    return std::string(month) + rightAligned(date.day, 3) + "," + rightAligned(date.year, 5) + "," +
           rightAligned(time.hour, 4) + ":" + rightAligned(time.minute, 2) + ":" +
           rightAligned(time.second, 2);
}

void writeClock(TextScreen& screen, const Date& date, const TimeOfDay& time) {
    const std::uint8_t attr = screen.attr();
    const int col = screen.cursorCol();
    const int row = screen.cursorRow();
    screen.setColours(colour::kWhite, colour::kBlue);
    screen.write(2, kHeaderRow, clockText(date, time));
    screen.setAttr(attr);
    screen.gotoXY(col, row);
}

void writeClock(TextScreen& screen, Backend& backend) {
    // Read in a statement of its own so that the date comes before the time; as two arguments of
    // one call their order would be unspecified.
    const Date date = backend.date();
    writeClock(screen, date, backend.timeOfDay());
}

void writeHeader(TextScreen& screen, const Date& date, const TimeOfDay& time, int caseNumber,
                 int caseCount) {
    const std::uint8_t attr = screen.attr();
    // The light red shows up only as the attribute of the blanks between the pieces, since each
    // piece is written in white.
    clearRow(screen, kHeaderRow, colour::kLightRed, colour::kBlue);
    screen.setColours(colour::kWhite, colour::kBlue);
    screen.write(2, kHeaderRow, clockText(date, time));
    screen.write(27, kHeaderRow, kBanner);
    // Counters of up to three digits make this 16 columns, 64 to 79, so column 80 stays blank.
    screen.write(64, kHeaderRow,
                 "Case: " + rightAligned(caseNumber, 3) + " of " + rightAligned(caseCount, 3));
    screen.setAttr(attr);
}

void writeTitleRow(TextScreen& screen, const CellTable& table) {
    const std::uint8_t attr = screen.attr();
    clearRow(screen, kTitleRow, colour::kLightGrey, colour::kBlack);
    screen.setColours(colour::kWhite, colour::kLightGrey);
    screen.write(2, kTitleRow, "Title");
    screen.setColours(colour::kYellow, colour::kBlack);
    const std::string& title = table.title();
    // The padding runs to column 80: 71 columns are available from column 10, so a title of 17
    // characters gets 54 blanks. That covers column 71 too, so the indicator has to be written
    // after this row.
    screen.write(kTitleColumn, kTitleRow,
                 title + pad(' ', kScreenCols - kTitleColumn + 1 - static_cast<int>(title.size())));
    screen.setAttr(attr);
}

void writeVexlorOff(TextScreen& screen) {
    const std::uint8_t attr = screen.attr();
    clearRow(screen, kVexlorRow, colour::kWhite, colour::kBlue);
    screen.write(1, kVexlorRow, kVexlorOffText);
    screen.setAttr(attr);
}

void redrawScreen(TextScreen& screen, const CellTable& table, const Date& date,
                  const TimeOfDay& time, int caseNumber, int caseCount) {
    const std::uint8_t attr = screen.attr();
    // Rows 3 to 22 are blanked before any cell is drawn, so nothing from the previous case remains
    // between them. The title, header and VEXLOR1 rows clear themselves.
    for (int row = kTitleRow + 1; row < kVexlorRow; ++row)
        clearRow(screen, row, colour::kLightGrey, colour::kBlack);
    writeTitleRow(screen, table);
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        drawLabel(screen, table, cell);
        drawValue(screen, table, cell, valueForeground(table, cell), colour::kBlack);
    }
    writeHeader(screen, date, time, caseNumber, caseCount);
    writeVexlorOff(screen);
    screen.setAttr(attr);
}

bool nonlinearFlag(const CellTable& table) {
    return nonlinearAmbient(table);
}

void writeNonlinearIndicator(TextScreen& screen, bool nonlinear) {
    const std::uint8_t attr = screen.attr();
    screen.setColours(colour::kYellow, colour::kBlue);
    // "nonlinear" has nine characters and leaves column 80 as it was; the linear text has ten and
    // fills the row to its end.
    screen.write(kIndicatorColumn, kTitleRow, nonlinear ? "nonlinear" : "  linear  ");
    screen.setAttr(attr);
}

std::string screenDumpForOutput(TextScreen& screen, bool nonlinear) {
    // The indicator goes onto the screen itself before the copy is taken, so it also remains
    // visible after the dump.
    writeNonlinearIndicator(screen, nonlinear);
    return screenDumpText(screen);
}

void writeStatusLine(TextScreen& screen, const CellTable& table, CellNo cell, int /*unitIndex*/,
                     const Config& config, std::string_view varFileName) {
    const std::uint8_t attr = screen.attr();
    const CellDescriptor& d = table.descriptor(cell);
    // The status line shows the value, so it always takes the showing factors (those of unit
    // index 0). With the typing unit t90hr (index 2) the decay's t90 factor is the one that turns
    // a typed t90 back into a rate: a rate of 2.3 day-1 would read 0.22 t90hr instead of 24.
    const ConversionFactors f = cellFactors(table, cell, 0);
    // Decided by the text, not the value: a typed 0 is shown converted, while an empty cell shows
    // no number.
    const bool hasText = !table.text(cell).empty();
    const double v = table.value(cell);

    // ", 3.28 ft": the value in another unit; only the unit name while the cell is empty.
    auto unitPart = [&](std::size_t unit, double factor, double offset) {
        // Applies value * factor + offset and formats it with the cell's own precision: 100 m
        // becomes 328.1 ft, and 10 deg C becomes 50.00 deg F.
        std::string part = ", ";
        if (hasText)
            part += removeBlanks(formatNumber(v * factor + offset, d.width, table.precision(cell)));
        return part + " " + d.units[unit];
    };
    // The first unit repeats the cell's text as it stands, so the user sees what was entered and
    // not a rounded form of it.
    std::string line = " " + removeBlanks(table.text(cell)) + " " + d.units[0];
    if (!d.units[1].empty()) line += unitPart(1, f.factor2, f.offset2);
    if (!d.units[2].empty()) line += unitPart(2, f.factor3, f.offset3) + ". ";
    line += " ";

    // The diffuser length np x spc, shown with the cells it is made of.
    if ((cell == kNp || cell == kSpc || cell == kEspc) && table.value(kNp) > 1.0) {
        if (isKnownState(table.state(kNp)) && isKnownState(table.state(kSpc))) {
            line += "L ";
            line.push_back(static_cast<char>(kApproxEqual));
            line += " " + removeBlanks(formatNumber(table.value(kNp) * table.value(kSpc), 10, 3)) +
                    " m";
        } else {
            line += "L not calculated";
        }
    }

    // Cleared only now, because the new line may be shorter than the one it replaces.
    clearRow(screen, kStatusRow, colour::kWhite, colour::kBlue);
    screen.write(1, kStatusRow, line);
    const std::string range =
        removeBlanks(d.lower) + " to " + removeBlanks(d.upper) + " " + d.units[0] + " range";
    // Starting at 80 minus the length makes the text end at column 79: a 16-character range starts
    // at column 64. It is written after the line, so it wins where the two meet.
    screen.write(std::max(1, kScreenCols - static_cast<int>(range.size())), kStatusRow, range);
    screen.setAttr(attr);
    writeHelpLine(screen, config, varFileName);
}

void writeHelpLine(TextScreen& screen, const Config& config, std::string_view varFileName) {
    const std::uint8_t attr = screen.attr();
    clearRow(screen, kHelpRow, colour::kYellow, colour::kBlack);
    struct Piece {
        int fg;
        std::string text;
    };
    // Split by colour, not by meaning: each piece starts where the one before ended, which puts F1
    // at column 7 and <esc> at column 18.
    const Piece pieces[] = {
        {colour::kYellow, "Help: "},
        {colour::kLightRed, "F1"},
        {colour::kYellow, ".  Quit: "},
        {colour::kLightRed, "<esc>"},
        {colour::kYellow,
         ".  Configuration:" + config.letters() + ".  FILE: " + std::string(varFileName) + ";"},
    };
    int col = 1;
    for (const Piece& p : pieces) {
        screen.setColours(p.fg, colour::kBlack);
        screen.write(col, kHelpRow, p.text);
        col += static_cast<int>(p.text.size());
    }
    screen.setAttr(attr);
}

}  // namespace difmix
