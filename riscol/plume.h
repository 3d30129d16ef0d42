// The round buoyant plume: initial conditions after the zone of flow
// establishment, the integral equations along the path, their fourth-order
// Runge-Kutta integration through the ambient layers, and the events on the way
// (trapping, merging of neighbouring plumes, blocking below the surface).
// All arithmetic is single precision.
#pragma once

#include <optional>
#include <vector>

#include "riscol/ambient.h"

namespace riscol {

// What the integration needs of a (checked) case.
struct PlumeInput {
    float q = 0;                              // total flow (m3/s)
    int np = 1;                               // number of ports
    float dia = 0;                            // port diameter (m)
    float angle = 0;                          // vertical angle above the horizontal (deg)
    float depth = 0;                          // port depth (m)
    float space = 1000.0f;                    // port spacing (m)
    float printInterval = 3.0f;               // m of path between printed lines
    float effluentDensity = 0;                // g/cm3
    const AmbientProfile* ambient = nullptr;  // prepared (sorted, densities filled)
};

// Length of flow establishment in port diameters for a densimetric Froude number.
// Three laws: below 4, from 4 to 10.24 inclusive, above 10.24.
float flowEstablishmentLength(float froude);

// Everything fixed at the start of the integration.
struct InitialConditions {
    float velocity = 0;  // port velocity V (m/s)
    float drho0 = 0;     // effluent minus ambient density at the port (g/cm3), < 0 when rising
    float froude2 = 0;   // F squared (signed)
    float froude = 0;    // |F|
    float le = 0;        // length of flow establishment (diameters)
    float theta0 = 0;    // path angle after flow establishment (rad)
    float cos0 = 0;
    float ds = 0;                             // integration step (diameters)
    int printEvery = 1;                       // steps between printed lines
    float k1 = 0;                             // B^(2/3) at the start
    float k2 = 0;                             // 0.75 / F^2
    float s = 0, x = 0, z = 0, b = 0, c = 0;  // start state (diameters)
    float t = 0;                              // travel time to the start point (s)
    std::vector<Layer> layers;
    std::size_t startLayer = 0;  // layer that holds the start point
};

// The initial conditions of a case, or nullopt when they are not finite numbers (for
// example a port layer so strongly stratified that the step length is not representable).
std::optional<InitialConditions> initialConditions(const PlumeInput& in);

// The printed quantities at one point of the path.
struct PlumePoint {
    float time = 0;       // s
    float s = 0;          // distance along the path (m)
    float x = 0;          // horizontal distance (m)
    float depth = 0;      // depth below the surface (m)
    float diameter = 0;   // plume diameter (m)
    float elevation = 0;  // height above the port (m)
    float theta = 0;      // path angle (deg)
    float dilutionCl = 0;
    float dilutionAve = 0;
};

enum class RowKind {
    Start,             // end of flow establishment
    Interval,          // every printout interval
    Trapped,           // the buoyancy changed sign
    Merged,            // plume diameter reached the port spacing
    MergedAndTrapped,  // both in one step
    Blocked,           // nine tenths of the depth reached
    BlockedAndMerged,  // both in one step
    Final,             // where the computation stopped
};

struct PlumeRow {
    RowKind kind;
    PlumePoint point;
};

enum class StopCode { VelocityZero, Surfaces, Horizontal, StepLimit, NotFinite };

enum class MergeTiming { BeforeTrapping, SameStep, AfterTrapping };

struct PlumeRun {
    InitialConditions init;
    std::vector<PlumeRow> rows;
    StopCode stop = StopCode::Surfaces;
    std::optional<PlumePoint> trap;   // the trapping point
    std::optional<PlumePoint> merge;  // where neighbouring plumes merged
    MergeTiming mergeTiming = MergeTiming::BeforeTrapping;
    bool blocked = false;
    PlumePoint last;  // the point where the computation stopped
    long steps = 0;
};

// The most integration steps of one case; a plume that has not ended by then is stopped.
inline constexpr long kMaxSteps = 200000;

// Integrates the plume from the end of flow establishment until a stop code.
PlumeRun runPlume(const PlumeInput& in, const InitialConditions& init);

}  // namespace riscol
