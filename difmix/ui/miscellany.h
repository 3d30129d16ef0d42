// The miscellany menu (^Y): commands on the ambient table, on several cases at once, on the
// output columns, on the VAR file and on the halt condition.
#pragma once

#include <optional>
#include <string_view>

#include "difmix/ui/commands.h"
#include "difmix/ui/configuration_menu.h"

namespace difmix {

inline constexpr std::string_view kMiscellanyItems =
    " ambient-column-Fill Interpolate-amb-cells Copy-ambient-line Delete-ambient-line"
    " Beget-new-cases cHeck-consistency Notes clear-Output-cells Purge-case construct-Udf-file"
    " pauSe-cell vexloR-category Zap-most-variables <esc>";
inline constexpr std::string_view kInterpolateRefused =
    "To use put cursor in a filled cell below cells to be interpolated ~<key~>";
inline constexpr std::string_view kBegetPrompt =
    "Replicate this cell to case (~<space~> to accept default): ";

// ^Y: the menu (or the key typed ahead), then the chosen command.
After miscellanyMenu(Session& session, LoopState& state);

// The whole number typed at the beget prompt, if it is one (blanks around it allowed).
std::optional<int> wholeNumber(std::string_view text);

}  // namespace difmix
