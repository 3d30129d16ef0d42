// The numbers a figure of one case is drawn from, as plain data: what the figure module draws
// and the models' collectors (plot_series.h) fill in. Nothing here depends on a model.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace difmix::plot {

// One state of the TD element: horizontal distance from the port, depth of the centre line
// below the surface, plume diameter and dilution.
struct PathPoint {
    int step = 0;
    double x = 0, depth = 0, diameter = 0, dilution = 0;
};

// What happened at a step, in the order a figure labels them.
enum class EventKind { Merging, MaxRise, Trap, Surface, Bottom, OverlapBegin, OverlapEnd, Stop };
constexpr std::string_view eventLabel(EventKind kind) {
    switch (kind) {
        case EventKind::Merging:
            return "merge";
        case EventKind::MaxRise:
            return "max rise";
        case EventKind::Trap:
            return "trap";
        case EventKind::Surface:
            return "surface";
        case EventKind::Bottom:
            return "bottom";
        case EventKind::OverlapBegin:
            return "overlap";
        case EventKind::OverlapEnd:
            return "end overlap";
        case EventKind::Stop:
            return "stop";
    }
    return "stop";
}

struct PathEvent {
    EventKind kind = EventKind::Stop;
    std::size_t point = 0;  // index into CaseSeries::path
};

struct ProfilePoint {
    double depth = 0, sigmaT = 0;
};

struct FarFieldPoint {
    double distance = 0, dilution43 = 0, dilutionConst = 0;
};

// The NKG wastefield: its top at the port depth less the rise height, its thickness below
// that, reaching from the diffuser to the end of the initial mixing region.
struct Wastefield {
    double riseHeight = 0, thickness = 0, mixingLength = 0;
    double topDepth = 0;
    double dilution = 0;  // flux-average dilution at the end of the mixing region
};

struct CaseSeries {
    int number = 0;  // 1-based case number
    std::string title;
    bool nkg = false;
    double portDepth = 0;
    double bottomDepth = 0;  // port depth plus port elevation
    std::vector<PathPoint> path;
    std::vector<PathEvent> events;
    std::optional<double> trapDepth;  // the first trap (NKG: the level of the maximum)
    std::vector<ProfilePoint> profile;
    std::optional<Wastefield> wastefield;
    std::vector<FarFieldPoint> farField;
    std::optional<double> farFieldStart;  // the distance where the far field takes over
};

// A figure across cases: for each model the dilution and the rise height against one input,
// a point per case the model ran on.
struct SummaryLine {
    std::string model;               // "td", "nkg", "riscol", "treva"
    std::string dilutionKind;        // which dilution the points are
    std::vector<double> input;       // the input's value of each point's case
    std::vector<double> dilution;    // the dilution plotted at that case
    std::vector<double> riseInput;   // the same for the rise height (a model may lack one)
    std::vector<double> riseHeight;  // m above the port
};

struct SummarySeries {
    std::string inputName;            // "qt (m3/s)": the axis of both panels
    std::string dilutionWhere;        // "at 100 m" or "at the trap level"
    std::optional<double> criterion;  // drawn as a horizontal line
    std::vector<SummaryLine> lines;   // in the --model order
};

}  // namespace difmix::plot
