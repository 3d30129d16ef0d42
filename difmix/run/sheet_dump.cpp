// The recorded sheet of a run, drawn on a screen of its own.
#include "difmix/run/sheet_dump.h"

#include "difmix/platform/text_screen.h"
#include "difmix/sheetview/sheet_screen.h"

namespace difmix {

std::string sheetDumpForRun(const CellTable& table, const Config& config, const Date& date,
                            const TimeOfDay& time, int caseNumber, int caseCount,
                            CellNo currentCell, std::string_view varFileName) {
    TextScreen screen;
    redrawScreen(screen, table, date, time, caseNumber, caseCount);
    writeStatusLine(screen, table, currentCell, 0, config, varFileName);
    return screenDumpForOutput(screen, nonlinearFlag(table));
}

}  // namespace difmix
