// The input checks run before every computation of a case, with corrections typed at
// the console: port depth, current angle, number of ports, effluent density and the
// surface data of the ambient profile.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batchcommon/console.h"
#include "treva/treva_case.h"

namespace treva {

// The message of the surface-data check, which skips the case.
inline constexpr std::array<std::string_view, 3> kSurfaceDataLines{
    " NO SURFACE DATA FOR THE AMBIENT DENSITY/CURRENT PROFILE.",
    " WITHOUT THESE DATA, COMPUTATIONAL ERRORS MAY OCCUR.",
    " MAKE CORRECTIONS TO DATA SET(S) AND REENTER.",
};

// The values a correction can change, in the order they are checked.
enum class CheckItem { PortDepth = 0, Angle = 1, Ports = 2, Density = 3 };

struct CheckOutcome {
    bool consoleEnded = false;          // the input ended during a question
    bool anyFailed = false;             // some check failed (corrected or not)
    bool noSurfaceData = false;         // the shallowest ambient line is not at depth 0
    std::optional<CheckItem> declined;  // the correction the user declined
    std::array<bool, 4> corrected{};    // per CheckItem: a new value was typed
    std::array<bool, 4> failed{};       // per CheckItem: its check failed at least once
    float failedPortDepth = 0.0f;       // the last port depth the depth check refused
    std::vector<std::string> message;   // the lines that explained the last failed check

    bool skipped() const { return noSurfaceData || declined.has_value(); }
    bool wasCorrected(CheckItem i) const { return corrected[static_cast<std::size_t>(i)]; }
    bool hasFailed(CheckItem i) const { return failed[static_cast<std::size_t>(i)]; }
};

// Runs the checks on a prepared case (ambient lines sorted, at least one), asking for
// corrections on the console; corrected values are stored in the case.
CheckOutcome runChecks(TrevaCase& kase, batch::Console& console);

}  // namespace treva
