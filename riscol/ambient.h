// The ambient density profile of a case: the sea-water formula, the sorted
// profile lines with their densities, the density at the port and the layer
// table that the plume climbs through.
#pragma once

#include <vector>

#include "batchcommon/seawater.h"

namespace riscol {

using batch::sigmaT;

struct AmbientLine {
    float depth = 0;        // m below the surface
    float salinity = 0;     // o/oo, or the density in g/cm3 (see densitiesGiven)
    float temperature = 0;  // deg C
    float density = 0;      // g/cm3
    float sigmaT = 0;       // (density - 1) x 1000
};

struct AmbientProfile {
    std::vector<AmbientLine> lines;  // by increasing depth once prepared
    bool densitiesGiven = false;     // the salinity column holds densities
};

// Sorts the lines by increasing depth (stable: lines of equal depth keep their order) and
// fills density and sigma-t. A temperature of 0 on the deepest line marks the salinity
// column as densities in g/cm3.
void prepareProfile(AmbientProfile& profile);

// The effluent density in g/cm3: si itself when ti is 0, else from the sea-water formula.
float effluentDensity(float si, float ti);

// The ambient density at a depth, interpolated linearly between the lines that bracket it;
// above the first or below the last line the nearest line's density. Needs at least one line.
float densityAtDepth(const AmbientProfile& profile, float depth);

// One layer between two profile lines, counted upward from the port.
struct Layer {
    float top = 0;       // height of the layer's top above the port, in port diameters
    float gradient = 0;  // dimensionless density gradient G
};

// The layers from the port to the surface. G = ((rho_upper - rho_lower) x dia) /
// ((z_upper - z_lower) x drho0) with z the depths, so a stable profile (denser below) and a
// rising plume (drho0 < 0) give G < 0. Lines at equal depth bound no layer and are passed over.
std::vector<Layer> buildLayers(const AmbientProfile& profile, float portDepth, float dia,
                               float drho0);

}  // namespace riscol
