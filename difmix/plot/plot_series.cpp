// Collecting the series of a figure from a TD run, an NKG report and the case's cells.
#include "difmix/plot/plot_series.h"

#include "difmix/cases/nonlinear_ambient.h"
#include "difmix/engine/seawater.h"

namespace difmix::plot {

// Points keep the order of the table's rows and are not sorted by depth.
std::vector<ProfilePoint> ambientProfile(const CellTable& table) {
    const bool nonlinear = nonlinearAmbient(table);
    std::vector<ProfilePoint> points;
    for (int row = 1; row <= kAmbientRows; ++row) {
        // A row without a depth is skipped rather than ending the table, so later rows still
        // count.
        if (!table.isKnown(depthCell(row))) continue;
        const double depth = table.value(depthCell(row));
        if (nonlinear) {
            // In nonlinear mode a row missing either value gives no point, even if its density
            // cell is known.
            if (table.isKnown(salinityCell(row)) && table.isKnown(tempCell(row)))
                points.push_back(
                    {depth, sigmaT(table.value(salinityCell(row)), table.value(tempCell(row)))});
        } else if (table.isKnown(densityCell(row))) {
            points.push_back({depth, table.value(densityCell(row))});
        }
    }
    return points;
}

std::vector<FarFieldPoint> farFieldPoints(const FarFieldResult& farField) {
    std::vector<FarFieldPoint> points;
    points.reserve(farField.rows.size());
    for (const FarFieldRow& row : farField.rows)
        points.push_back({row.distance, row.dilution43, row.dilutionConst});
    return points;
}

// The table is read here once; later changes to it do not reach the series.
TdSeriesCollector::TdSeriesCollector(const CellTable& table, int number) {
    series_.number = number;
    series_.title = table.title();
    series_.portDepth = table.value(kPdep);
    series_.bottomDepth = table.value(kPdep) + table.value(kHo);
    series_.profile = ambientProfile(table);
}

// The path point is added before any event, because mark() ties an event to the last point of the
// path.
void TdSeriesCollector::stepped(const TdElement& element, bool) {
    series_.path.push_back({element.vars().step, element.cell(kX), element.cell(kPdep),
                            element.cell(kDia), element.cell(kDil)});
    if (element.vars().step == 0) return;  // the start raises no event
    const TdEvents& ev = element.events();
    // The run keeps the overlap of the step before only until it has told its observers, so
    // the changes of overlap and bottom contact are followed here.
    if (ev.merging) mark(EventKind::Merging);
    if (ev.reversal) mark(EventKind::MaxRise);
    if (ev.trap) {
        mark(EventKind::Trap);
        // Every trap is marked as an event, but only the first sets the depth.
        if (!series_.trapDepth) series_.trapDepth = element.cell(kPdep);
    }
    // surfaced_ latches, so the surface is marked once per run. onBottom_ follows the current
    // step, so a plume that leaves the bottom and touches it again is marked again.
    if (ev.surface && !surfaced_) mark(EventKind::Surface);
    if (ev.bottom && !onBottom_) mark(EventKind::Bottom);
    // With overlap true at steps 5 to 8, OverlapBegin falls on step 5 and OverlapEnd on step 9.
    if (ev.overlap && !overlap_) mark(EventKind::OverlapBegin);
    if (!ev.overlap && overlap_) mark(EventKind::OverlapEnd);
    // These must be updated after the comparisons above, which need the values of the previous
    // step.
    surfaced_ = surfaced_ || ev.surface;
    onBottom_ = ev.bottom;
    overlap_ = ev.overlap;
}

// An empty path gets no stop, as the index size() - 1 would wrap around.
CaseSeries TdSeriesCollector::finish(const TdRunResult& result) {
    if (!series_.path.empty()) mark(EventKind::Stop);
    if (result.farField) {
        series_.farField = farFieldPoints(*result.farField);
        series_.farFieldStart = result.farField->startX;
    }
    // The series is moved out of the collector, so finish() is meant to be called once, after the
    // last step.
    return std::move(series_);
}

// An NKG run has no stepped element, so path and events stay empty and the wastefield stands in
// for them.
CaseSeries nkgSeries(const CellTable& table, int number, const nkg::NkgRunReport& report) {
    CaseSeries s;
    s.number = number;
    s.title = table.title();
    s.nkg = true;
    const nkg::NkgResult& r = report.result;
    // The port depth comes from the report, and every depth below is measured from it.
    s.portDepth = r.H;
    // NKG has no port elevation of its own: the bottom is drawn where the case puts it.
    s.bottomDepth = r.H + (table.isKnown(kHo) ? table.value(kHo) : 0.0);
    s.profile = ambientProfile(table);
    s.wastefield = Wastefield{r.ze, r.he, r.xi, r.H - r.ze, r.Sfa};
    // Uses zm, whereas the top of the wastefield uses ze, so the two levels can differ.
    s.trapDepth = r.H - r.zm;
    // Rows and start are set together; without a far field both stay empty.
    if (report.farField) {
        s.farField = farFieldPoints(*report.farField);
        s.farFieldStart = report.farField->startX;
    }
    return s;
}

}  // namespace difmix::plot
