// One discharge case as TREVA reads it from the universal data file, with the values
// the user may correct or change at the console.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "udflayout/udf_layout.h"

namespace treva {

// The ambient profile holds at most this many lines.
inline constexpr int kMaxAmbientLines = 30;

// Tovanek factor SA/SM and integration step (m) used when the file gives none.
inline constexpr float kDefaultSaSm = 1.41f;
inline constexpr float kDefaultStep = 0.1f;

// One ambient line: depth (m), salinity (o/oo) or, when the deepest line's temperature
// is 0, density (g/cm3), temperature (deg C) and current speed (m/s).
struct AmbientLine {
    float depth = 0.0f;
    float salinity = 0.0f;
    float temperature = 0.0f;
    float current = 0.0f;
};

struct TrevaCase {
    std::string id;                     // line 1, 80 columns as read
    std::array<int, 8> flags{};         // line 2
    float qt = 0.0f;                    // total effluent flow (m3/s)
    int np = 0;                         // number of ports
    float dia = 0.0f;                   // port diameter (m), read and not used
    float vang = 0.0f;                  // vertical port angle (deg), read and not used
    float pdep = 0.0f;                  // port depth (m)
    float uw = 0.0f;                    // current of line 4, read and not used
    float hang = 0.0f;                  // angle between the current and the diffuser (deg)
    float space = 0.0f;                 // port spacing (m)
    float saSm = kDefaultSaSm;          // Tovanek factor SA/SM
    float step = kDefaultStep;          // integration step (m)
    bool saSmDefault = true;            // SA/SM took its default
    bool stepDefault = true;            // the step took its default
    int nl = 0;                         // number of ambient lines
    float s = 0.0f;                     // effluent salinity, or its density (g/cm3) when t is 0
    float t = 0.0f;                     // effluent temperature (deg C)
    std::vector<AmbientLine> ambient;   // sorted by depth once read
    std::vector<std::string> udfLines;  // the case's lines as they stand in the file

    bool interactive() const { return flags[0] != 0; }
    bool copyLines() const { return flags[1] != 0; }
    bool hasOptionalLine() const { return udflayout::hasOptionalLine(flags[2]); }
    bool shortRerunReport() const { return flags[7] == 2; }
};

}  // namespace treva
