// The line-plume model: a long multiport diffuser as a line source of buoyancy flux in
// a stratified ambient with a current. Dilution grows with height at a rate set by the
// local current, the buoyancy flux per unit length and the current's angle with the
// diffuser; the plume is trapped where its density reaches the ambient density.
#pragma once

#include <span>
#include <vector>

#include "treva/treva_case.h"

namespace treva {

// Effluent density (g/cm3): s itself when t is 0, else from the seawater formula.
float effluentDensity(float s, float t);

// Whether the salinity column of the (sorted) profile holds densities: the deepest
// line has temperature 0.
bool salinityHoldsDensity(std::span<const AmbientLine> lines);

// The density (g/cm3) of every ambient line.
std::vector<float> ambientDensities(std::span<const AmbientLine> lines);

// The ambient density at the port as the input check takes it: salinity and temperature
// interpolated in depth between the lines around the port, then the seawater formula
// (or the interpolated salinity value when the deeper line's temperature is 0).
float checkDensityAtPort(std::span<const AmbientLine> lines, float pdep);

// Sub-steps for a layer: thickness / step limited to 1..500, then truncated.
int subStepCount(float thickness, float step);

struct PlumeInput {
    float qt = 0.0f;     // total flow (m3/s)
    int np = 0;          // ports
    float space = 0.0f;  // port spacing (m)
    float hang = 0.0f;   // current angle with the diffuser (deg)
    float pdep = 0.0f;   // port depth (m)
    float saSm = kDefaultSaSm;
    float step = kDefaultStep;
    float rho0 = 1.0f;  // effluent density (g/cm3)
};

// What the computation takes of a (checked) case: its values as they stand after corrections
// and changes, with the effluent density from its salinity and temperature.
PlumeInput plumeInput(const TrevaCase& kase);

enum class PlumeOutcome {
    Trapped,             // density equilibrium below the surface
    Surfaces,            // still buoyant at the surface
    NoFlow,              // the flow per unit length is not a positive number
    NoBuoyancy,          // the effluent is not lighter than the ambient at the port
    BadEffluentDensity,  // an effluent density that is not positive
    BadProfile,          // the port is not inside the profile (the checks prevent this)
};

struct PlumeResult {
    PlumeOutcome outcome = PlumeOutcome::BadProfile;
    float froude = 0.0f;     // Tovanek Froude number U^3 / b at the port
    float trapDepth = 0.0f;  // below the water surface (m); 0 when the plume surfaces
    float dilution = 0.0f;   // average dilution at the trapping level or the surface
    float rhoPort = 0.0f;    // ambient density at the port (g/cm3)
    float q = 0.0f;          // flow per unit diffuser length (m2/s)
    float b = 0.0f;          // buoyancy flux per unit length (m3/s3)
    int subSteps = 0;        // integration sub-steps taken
};

// Integrates the dilution upward from the port through the layers of the profile
// (`lines` sorted by depth, the first at the surface, `density` their densities).
PlumeResult computeLinePlume(const PlumeInput& in, std::span<const AmbientLine> lines,
                             std::span<const float> density);

}  // namespace treva
