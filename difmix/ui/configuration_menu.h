// The configuration menu (^R): the five settings that travel with each case in its title
// (auto-ambient, Brooks input, VEXLOR1 switch, far-field start, reversal count), the screen
// that explains them, and copying them to a range of cases.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "difmix/cases/config.h"
#include "difmix/ui/commands.h"

namespace difmix {

class Session;

inline constexpr std::string_view kConfigMenuItems =
    "Auto-ambient Brooks-eqn-input Vexlor1-categories Farfield-start Reversal-set "
    "Show-configuration bEget-configuration <esc>";
inline constexpr std::string_view kFarFieldStartQuestion =
    "Start farfield at ~Max-rise, ~Overlap, or ~Pause criterion? ";
inline constexpr std::string_view kReversalsPrompt =
    "Specify max reversals; 0: DIFMIX chooses (see manual: configuration): ";
inline constexpr std::string_view kCopyConfigPrompt =
    "Copy configuration string to case (~<space~> to accept default): ";
inline constexpr std::string_view kCaseRangeError = "Error detected in case range. ~<key~>";

// Type-ahead: a key pressed within this time after ^R is the menu choice, and the menu is not
// shown at all.
inline constexpr int kTypeAheadMs = 300;

// The whole menu, until Esc; then Redraw (the caller draws the sheet again). A stop when
// copying the configuration meets a case file that cannot be read or written.
After configurationMenu(Session& session);

// The lines of the configuration screen, with "~" before each word shown in yellow.
std::vector<std::string> configurationScreenLines(const Config& config);

}  // namespace difmix
