// The sheet a model run records in a file destination before each case: the case as the
// spreadsheet shows it, drawn afresh from its cell table.
#pragma once

#include <string>
#include <string_view>

#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/platform/backend.h"

namespace difmix {

// The header with the clock and "Case: n of m", title, cells, row 23, the status line of
// `currentCell`, the help line and the nonlinear indicator, as 25 lines of UTF-8. The sheet's
// run dispatch and `difmix run --with-screens` both use it, so that their files agree.
std::string sheetDumpForRun(const CellTable& table, const Config& config, const Date& date,
                            const TimeOfDay& time, int caseNumber, int caseCount,
                            CellNo currentCell, std::string_view varFileName);

}  // namespace difmix
