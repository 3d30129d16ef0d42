// The input checks made before every computation of a case, with the messages
// that explain a failed check and the rule the user has to follow.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "riscol/ambient.h"

namespace riscol {

// The inputs of a case that the user can check, correct and change at the console.
struct CaseInputs {
    float q = 0;
    int np = 1;
    float dia = 0;
    float space = 1000.0f;
    float angle = 0;
    float depth = 0;
    float si = 0;  // effluent salinity, or density (g/cm3) when ti is 0
    float ti = 0;  // effluent temperature
};

// The spacing used whenever there is a single port.
inline constexpr float kSinglePortSpacing = 1000.0f;

enum class CheckItem {
    Surface,          // the profile has no line at the surface: cannot be corrected here
    Flow,             // effluent flow not positive
    Ports,            // fewer than one port
    Diameter,         // port diameter not positive
    PortDepth,        // port depth not positive, below the profile, or too deep for the angle
    Angle,            // vertical angle outside -5..90 degrees
    EffluentDensity,  // effluent not lighter than the ambient at the port
};

struct CheckFailure {
    CheckItem item;
    std::vector<std::string> message;  // console lines that explain the failure
    std::string rule;                  // what the data must satisfy, for a declined correction
};

// The first check that the inputs fail, or nullopt when all pass. The profile must be
// prepared and hold at least one line.
std::optional<CheckFailure> firstFailedCheck(const CaseInputs& in, const AmbientProfile& ambient);

// A number for a message: formatted F w.d, without the leading blanks.
std::string numberText(double value, int w, int d);

}  // namespace riscol
