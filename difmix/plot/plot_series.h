// The numbers a figure of one case is drawn from, collected from the model's own results: the
// TD element after its start and after every step (not only the printed rows), the far-field
// table, the ambient profile as sigma-t, and for NKG the wastefield it predicts. Pure data: no
// drawing here, so that the series can be checked against the model without a figure library.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/cases/cell_table.h"
#include "difmix/farfield/far_field.h"
#include "difmix/nkg/run_nkg.h"
#include "difmix/td/td_run.h"

namespace difmix::plot {

// One state of the TD element: horizontal distance from the port, depth of the centre line
// below the surface, plume diameter and dilution.
struct PathPoint {
    int step = 0;
    double x = 0, depth = 0, diameter = 0, dilution = 0;
};

// What happened at a step, in the order a figure labels them.
enum class EventKind { Merging, MaxRise, Trap, Surface, Bottom, OverlapBegin, OverlapEnd, Stop };
std::string_view eventLabel(EventKind kind);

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

// Follows a TD run as its observer. Built from the case before the run; `finish` adds what
// only the end of the run knows (the stop and the far field).
class TdSeriesCollector final : public TdObserver {
  public:
    TdSeriesCollector(const CellTable& table, int number);
    void stepped(const TdElement& element, bool printed) override;
    CaseSeries finish(const TdRunResult& result);

  private:
    void mark(EventKind kind) { series_.events.push_back({kind, series_.path.size() - 1}); }

    CaseSeries series_;
    bool overlap_ = false, surfaced_ = false, onBottom_ = false;
};

// The figure of an NKG run (one that ran: the report has no refusal reason).
CaseSeries nkgSeries(const CellTable& table, int number, const nkg::NkgRunReport& report);

// The far-field rows of a run as points.
std::vector<FarFieldPoint> farFieldPoints(const FarFieldResult& farField);

// The ambient rows of a case that have a depth and a density (or, in nonlinear mode, salinity
// and temperature), as sigma-t by depth.
std::vector<ProfilePoint> ambientProfile(const CellTable& table);

}  // namespace difmix::plot
