// The diffuser as the input file describes it: a pipe of up to 20 sections
// with a closed far end, ports numbered 1..np from that end toward the inlet.
// All quantities are in metres, seconds and m3/s.
#pragma once

#include <string>
#include <vector>

namespace quoradex {

inline constexpr int kMaxSections = 20;
inline constexpr int kMaxPorts = 400;

// The longest title the report carries; longer title lines are cut.
inline constexpr std::size_t kMaxTitle = 80;

enum class PortShape { SharpEdged, BellMouthed };

struct Section {
    int firstPort = 0;
    int lastPort = 0;
    double D = 0.0;   // pipe diameter
    double L = 0.0;   // length of pipe between neighbouring ports
    double dz = 0.0;  // rise of the pipe between neighbouring ports
    double d = 0.0;   // port diameter
};

struct Diffuser {
    std::string title;
    int np = 0;         // number of ports
    double drho = 0.0;  // relative density difference drho/rho of effluent and sea
    PortShape shape = PortShape::SharpEdged;
    double manningN = 0.0;
    double Qd = 0.0;                // desired total flow
    std::vector<Section> sections;  // from the closed far end toward the inlet
};

}  // namespace quoradex
