// Leaving DIFMIX: the question Save / Discard / return, and carrying out the
// choice on the files.
#pragma once

#include <string_view>

#include "difmix/ui/case_files.h"
#include "difmix/ui/commands.h"

namespace difmix {

class Console;

inline constexpr std::string_view kQuitQuestion =
    "~Save (also ~<spacebar~>), ~Discard work, or ~<esc~> to return to DIFMIX";
inline constexpr std::string_view kDiscardQuestion =
    "Work will be lost with ~<key~>, ~<esc~> to cancel";

enum class QuitChoice { Return, Save, Discard };

// S or space: Save. D, confirmed with any key but Esc: Discard. Anything else
// returns to the spreadsheet.
QuitChoice askQuit(Console& console);

// Asks, then saves or discards the case files. Quit when the program is to end, Nothing when
// the user returns to the sheet, and a stop when a file cannot be written on the way (the files
// are then as the failing step left them; the backup stays unless Save finished).
After quitDialogue(const CaseFiles& cases, Console& console, CellNo currentCell);

}  // namespace difmix
