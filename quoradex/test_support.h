// Shared by the QUORADEX tests: small diffuser input files and a scratch
// folder that is removed afterwards.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quoradex/diffuser.h"
#include "testing/temp_dir.h"

namespace quoradex::testing {

// Two sections of three sharp-edged ports each; the pipe widens from 0.5 m to
// 0.6 m between ports 3 and 4.
inline constexpr const char* kTwoSectionInput =
    "Test diffuser two sections\n"
    "6 2 0.025\n"
    "sharp\n"
    "1 3 0.5 4.0 0.0 0.1\n"
    "4 6 0.6 4.0 0.0 0.1\n"
    "0.013 0.3\n";

// A folder of its own under the system's temporary folder.
class ScratchDir : public suite::TempDir {
  public:
    ScratchDir() : TempDir("quoradex") {}

    std::string file(const std::string& name) const { return (path() / name).string(); }

    void write(const std::string& name, const std::string& text) const {
        suite::writeFileBytes(path() / name, text);
    }
    std::string read(const std::string& name) const { return suite::readFileBytes(path() / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(path() / name); }
};

// Port values of one pass worked out a second way: the sharp-edged port law
// cd = 0.63 - 0.58 V^2 / (2 g E) with V = cd s + Vin is a quadratic in V,
// solved here in closed form instead of by iteration.
struct ReferencePort {
    double E, cd, V, portVelocity, q, froude;
};
struct ReferencePass {
    std::vector<ReferencePort> ports;
    double Qcalc = 0.0;
};

inline ReferencePass referenceSharpPass(const Diffuser& diffuser, double Es) {
    const double g = 9.807;
    const double pi4 = std::atan(1.0);
    ReferencePass pass;
    double E = Es;
    double Vin = 0.0;
    for (std::size_t i = 0; i < diffuser.sections.size(); ++i) {
        const Section& sec = diffuser.sections[i];
        const double A = pi4 * sec.D * sec.D;
        const double a = pi4 * sec.d * sec.d;
        const double f = 124.58 * diffuser.manningN * diffuser.manningN / std::pow(sec.D, 0.33333);
        for (int port = sec.firstPort; port <= sec.lastPort; ++port) {
            const double s = (a / A) * std::sqrt(2 * g * E);
            const double k = 0.58 * s / (2 * g * E);  // 0.58 k V^2 + V - (0.63 s + Vin) = 0
            const double c = 0.63 * s + Vin;
            const double V = (std::sqrt(1 + 4 * k * c) - 1) / (2 * k);
            const double q = (V - Vin) * A;
            pass.ports.push_back(
                {E, (V - Vin) / s, V, q / a, q, q / a / std::sqrt(diffuser.drho * g * sec.d)});
            pass.Qcalc += q;
            E += sec.dz * diffuser.drho + f * sec.L / sec.D * V * V / (2 * g);
            Vin = V;
        }
        if (i + 1 < diffuser.sections.size()) {
            const double ratio = sec.D / diffuser.sections[i + 1].D;
            const double Vnext = ratio * ratio * Vin;
            E += 0.7 * (Vnext - Vin) * (Vnext - Vin) / (2 * g);
            Vin = Vnext;
        }
    }
    return pass;
}

}  // namespace quoradex::testing
