// The whole spreadsheet screen of one case: the header with the clock and the case counter,
// the title row, the cells, the VEXLOR1 row, the status line of the current cell with its
// value in the other units, the help line, and the nonlinear indicator.
#pragma once

#include <string>
#include <string_view>

#include "difmix/base/screen_rows.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/platform/backend.h"
#include "difmix/platform/text_screen.h"

namespace difmix {

inline constexpr std::string_view kBanner = "QTM-K PROGRAM DIFMIX, Ed 3, 3/11/94";
inline constexpr std::string_view kVexlorOffText = "VEXLOR1 flow category algorithm is turned off.";

inline constexpr int kTitleColumn = 10;
inline constexpr int kIndicatorColumn = 71;

// "Dec 22, 2026,   9: 5: 7": month, day (3), year (5), hour (4), minutes (2), seconds (2),
// right-aligned with blanks.
std::string clockText(const Date& date, const TimeOfDay& time);

// Rewrites the date and time at column 2 of row 1, white on blue; keeps the cursor and the
// current colours. The line editor calls it while it waits for a key.
void writeClock(TextScreen& screen, const Date& date, const TimeOfDay& time);
void writeClock(TextScreen& screen, Backend& backend);

// Row 1: the clock, the banner at column 27 and "Case: n of m" at column 64, on blue.
void writeHeader(TextScreen& screen, const Date& date, const TimeOfDay& time, int caseNumber,
                 int caseCount);

// Row 2: "Title" and the case title (the indicator at column 71 is written by the main loop).
void writeTitleRow(TextScreen& screen, const CellTable& table);

// Row 23 while the flow classification is off.
void writeVexlorOff(TextScreen& screen);

// The full screen: title row, every label and value, header, row 23. Rows 24 and 25 belong
// to the message and status line and the help line.
void redrawScreen(TextScreen& screen, const CellTable& table, const Date& date,
                  const TimeOfDay& time, int caseNumber, int caseCount);

// Whether the TD model must treat the ambient as nonlinear in salinity and temperature: the
// effluent's s and t, the first two ambient rows' salinity and temperature and, in every
// further row whose density was typed, that row's salinity and temperature have values
// (any state but empty).
bool nonlinearFlag(const CellTable& table);

// "nonlinear" or "  linear  " at column 71 of row 2, yellow on blue.
void writeNonlinearIndicator(TextScreen& screen, bool nonlinear);

// The dump that goes to the output destination before each case of a model run
// (and from the variable help): "nonlinear" or "  linear  " is first written at
// column 71 of row 2, so the copy says how the ambient was treated.
std::string screenDumpForOutput(TextScreen& screen, bool nonlinear);

// The status line of the current cell on row 24 (its text and unit 1, its value in units 2
// and 3, the diffuser length for np, spc and espc, its range ending at column 79), followed
// by the help line. `unitIndex` is the unit the user types in; the value is shown in units 2
// and 3 whatever it is (the decay's t90 too).
void writeStatusLine(TextScreen& screen, const CellTable& table, CellNo cell, int unitIndex,
                     const Config& config, std::string_view varFileName);

// Row 25: the keys for help and quit, the configuration string and the VAR file name.
void writeHelpLine(TextScreen& screen, const Config& config, std::string_view varFileName);

}  // namespace difmix
