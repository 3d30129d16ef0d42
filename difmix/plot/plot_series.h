// The numbers a figure of one case is drawn from, collected from the model's own results: the
// TD element after its start and after every step (not only the printed rows), the far-field
// table, the ambient profile as sigma-t, and for NKG the wastefield it predicts. Pure data: no
// drawing here, so that the series can be checked against the model without a figure library.
#pragma once

#include <vector>

#include "difmix/cases/cell_table.h"
#include "difmix/farfield/far_field.h"
#include "difmix/nkg/run_nkg.h"
#include "difmix/plot/case_series.h"
#include "difmix/td/td_run.h"

namespace difmix::plot {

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
