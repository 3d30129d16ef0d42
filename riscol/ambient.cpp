// Sea-water density and the layer table of the ambient profile.
#include "riscol/ambient.h"

#include <algorithm>
#include <cstddef>

namespace riscol {

// Turns the lines of an ambient profile into densities and then into the layers a plume climbs
// through. prepareProfile() has to run first: it sorts the lines and fills in their densities, and
// densityAtDepth() and buildLayers() rely on both. Those two also need at least one line, whereas
// an empty profile passes through the preparation unharmed.
void prepareProfile(AmbientProfile& profile) {
    auto& lines = profile.lines;
    // Lines of equal depth keep their order in the file.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const AmbientLine& a, const AmbientLine& b) { return a.depth < b.depth; });
    // Read after sorting, when back() is the deepest line.
    profile.densitiesGiven = !lines.empty() && lines.back().temperature == 0.0f;
    for (auto& line : lines) {
        if (profile.densitiesGiven) {
            line.density = line.salinity;
            // A density of 1.025 gives a sigma-t of 25.
            line.sigmaT = (line.salinity - 1.0f) * 1000.0f;
        } else {
            line.sigmaT = sigmaT(line.salinity, line.temperature);
            line.density = 1.0f + 0.001f * line.sigmaT;
        }
    }
}

float effluentDensity(float si, float ti) {
    if (ti == 0.0f) return si;
    return batch::seawaterDensity(si, ti);
}

float densityAtDepth(const AmbientProfile& profile, float depth) {
    const auto& lines = profile.lines;
    if (depth <= lines.front().depth) return lines.front().density;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (depth <= lines[i].depth) {
            const AmbientLine& up = lines[i - 1];
            const AmbientLine& down = lines[i];
            const float dz = down.depth - up.depth;
            if (dz <= 0.0f) return down.density;
            // Between 1.020 at 0 m and 1.022 at 10 m, a depth of 5 m gives 1.021.
            return up.density + (down.density - up.density) * (depth - up.depth) / dz;
        }
    }
    return lines.back().density;
}

std::vector<Layer> buildLayers(const AmbientProfile& profile, float portDepth, float dia,
                               float drho0) {
    std::vector<Layer> layers;
    const auto& lines = profile.lines;
    // The line just below the port (or at its depth) bounds the first layer from below.
    std::size_t lower = 0;
    while (lower < lines.size() && lines[lower].depth < portDepth) ++lower;
    // A port below the whole profile starts from the deepest line.
    if (lower >= lines.size()) lower = lines.size() - 1;
    while (lower > 0) {
        const AmbientLine& down = lines[lower];
        const AmbientLine& up = lines[lower - 1];
        // Stepped before the test for equal depths, so that `continue` still moves on and the loop
        // ends.
        --lower;
        const float dz = up.depth - down.depth;  // negative: upward
        if (dz == 0.0f) continue;
        Layer layer;
        // A line at 10 m over a port at 20 m with dia 0.5 gives a top of 20 diameters.
        layer.top = (portDepth - up.depth) / dia;
        layer.gradient = ((up.density - down.density) * dia) / (dz * drho0);
        layers.push_back(layer);
    }
    return layers;
}

}  // namespace riscol
