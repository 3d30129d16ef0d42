// Leaving DIFMIX: the question Save / Discard / return, and carrying out the
// choice on the files.
#pragma once

#include <string_view>

namespace difmix {

class Console;
class Session;

inline constexpr std::string_view kQuitQuestion =
    "~Save (also ~<spacebar~>), ~Discard work, or ~<esc~> to return to DIFMIX";
inline constexpr std::string_view kDiscardQuestion =
    "Work will be lost with ~<key~>, ~<esc~> to cancel";

enum class QuitChoice { Return, Save, Discard };

// S or space: Save. D, confirmed with any key but Esc: Discard. Anything else
// returns to the spreadsheet.
QuitChoice askQuit(Console& console);

// Asks, then saves or discards. True when the program is to end. An I/O error
// on the way ends the program with its one-line report (the files are then as
// the failing step left them; the backup stays unless Save finished).
bool quitDialogue(Session& session);

}  // namespace difmix
