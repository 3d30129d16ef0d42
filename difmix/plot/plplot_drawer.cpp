// The figure module: pages drawn with PLplot, the one code that talks to it, built as a shared
// library that the program loads only to draw. Each stream owns its PLplot stream (PLplot keeps
// its state per stream) and draws into the stdio stream it is handed, so PLplot never opens a
// file nor reads a pattern in a name. PLplot ends the program or prompts on standard input when
// it cannot find a driver; the program asks `hasDriver` before a stream is started.
#include <cairo.h>
#include <plstream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "difmix/plot/figure_drawer.h"
#include "difmix/plot/png_encoder.h"

namespace difmix::plot {

namespace fs = std::filesystem;

namespace {

// Pages in PLplot's device units: pixels for PNG and SVG, points (A4 landscape) for PDF.
struct PageSize {
    int width, height;
};

const char* deviceOf(FigureFormat f) {
    switch (f) {
        case FigureFormat::Svg:
            return "svg";
        case FigureFormat::Png:
            return "extcairo";
        case FigureFormat::Pdf:
            return "pdfcairo";
    }
    return "svg";
}

PageSize pageOf(FigureFormat f) {
    return f == FigureFormat::Pdf ? PageSize{842, 595} : PageSize{1200, 850};
}

// Whether PLplot's driver database lists the device: PLplot reads every "*.driver_info" file of
// its driver folder, one "name:description:..." line per device. Asking PLplot itself would end
// the program when the folder holds no driver at all.
bool driverAvailable(const char* device) {
    const char* fromEnvironment = std::getenv("PLPLOT_DRV_DIR");
    const fs::path folder =
        fromEnvironment && *fromEnvironment ? fromEnvironment : DIFMIX_PLPLOT_DRIVER_DIR;
    const std::string wanted = std::string(device) + ":";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".driver_info") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(wanted)) return true;
    }
    return false;
}

// PLplot reads '#' as the start of an escape sequence and expects UTF-8; case titles are code
// page 437 bytes, so anything beyond ASCII is shown as '?'.
std::string plotText(std::string_view text) {
    std::string s;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '#')
            s += "##";
        else
            s += u >= 0x20 && u < 0x7F ? c : '?';
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string metres(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m", v);
    return buf;
}

// Colours of map 0.
enum Colour : int {
    kWhite = 0,
    kBlack,
    kLine,      // centre line and near-field dilution
    kBand,      // plume diameter
    kBottom,    // sea bed
    kSurface,   // water surface
    kEvent,     // event markers and the trap level
    kFar43,     // far field, 4/3 power law
    kFarConst,  // far field, constant diffusivity
    kField,     // NKG wastefield
    kGrid,
    kNearSpan,  // the distances of panel 1, shaded in panel 2
    kColours
};

constexpr int kColourTable[kColours][3] = {{255, 255, 255}, {0, 0, 0},       {20, 70, 170},
                                           {170, 200, 240}, {140, 90, 40},   {0, 150, 200},
                                           {200, 30, 30},   {0, 140, 60},    {150, 60, 170},
                                           {250, 190, 110}, {205, 205, 205}, {235, 235, 235}};

// Character heights relative to PLplot's default.
constexpr double kTextSize = 0.62, kLegendSize = 0.55, kPanelTitleSize = 0.75,
                 kPageTitleSize = 0.95;

struct Range {
    double lo = 0, hi = 1;
    void widen(double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

// The points a line is drawn through: all of them up to a few thousand, else an even spread
// that keeps the first and the last.
std::vector<std::size_t> drawnPoints(std::size_t n) {
    constexpr std::size_t kMost = 4000;
    std::vector<std::size_t> idx;
    const std::size_t every = n > kMost ? (n + kMost - 1) / kMost : 1;
    for (std::size_t i = 0; i < n; i += every) idx.push_back(i);
    if (n > 0 && idx.back() != n - 1) idx.push_back(n - 1);
    return idx;
}

class PageDrawer {
  public:
    PageDrawer(plstream& pls, const CaseSeries& s) : pls_(pls), s_(s) {}
    void draw();

  private:
    void colour(int c) { pls_.col0(c); }
    void dashed(bool on) { pls_.lsty(on ? 2 : 1); }
    void line(const std::vector<PLFLT>& x, const std::vector<PLFLT>& y) {
        if (!x.empty()) pls_.line(static_cast<PLINT>(x.size()), x.data(), y.data());
    }
    void segment(double x0, double y0, double x1, double y1) { line({x0, x1}, {y0, y1}); }
    void frame(const char* title, const char* xLabel, const char* yLabel, bool logY,
               double xTick = 0);
    void plumePanel();
    void plumeBand(const std::vector<std::size_t>& idx);
    void wastefieldBox(const Wastefield& w);
    void plumeSeries(const std::vector<std::size_t>& idx, double left, double right);
    void plumeAnnotations(const Range& x, double pad);
    void dilutionPanel();
    void dilutionSeries();
    template <typename Pick, typename XOf>
    void curve(Pick&& pick, std::size_t n, XOf&& xOf);
    void dilutionAnnotations(double bottom, double top);
    void profilePanel();
    void legend();
    double depthTop() const { return -0.06 * depthSpan_; }
    double depthBottom() const { return s_.bottomDepth + 0.06 * depthSpan_; }

    plstream& pls_;
    const CaseSeries& s_;
    double depthSpan_ = 1;
};

// A tick interval of 1, 2 or 5 times a power of ten that gives about `count` intervals.
double niceTick(double span, int count) {
    const double raw = span / count;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * decade) return m * decade;
    return 10 * decade;
}

void PageDrawer::frame(const char* title, const char* xLabel, const char* yLabel, bool logY,
                       double xTick) {
    colour(kBlack);
    dashed(false);
    pls_.box("bcnst", xTick, 0, logY ? "bcnstlv" : "bcnstv", 0, 0);
    pls_.lab(xLabel, yLabel, "");
    pls_.schr(0, kPanelTitleSize);
    pls_.mtex("t", 1.0, 0.5, 0.5, title);
    pls_.schr(0, kTextSize);
}

// The distances panel 1 spans: the path with its band, or the NKG mixing region.
Range pathRange(const CaseSeries& s) {
    Range x{0, 1};
    for (const PathPoint& p : s.path) {
        x.widen(p.x - p.diameter / 2);
        x.widen(p.x + p.diameter / 2);
    }
    if (s.wastefield) x.widen(s.wastefield->mixingLength);
    return x;
}

// The plume's diameter as a band across the path: each point offset by the radius along the
// normal of the path there.
void PageDrawer::plumeBand(const std::vector<std::size_t>& idx) {
    if (idx.size() < 2) return;
    std::vector<PLFLT> px, py, ux, uy;
    for (std::size_t k = 0; k < idx.size(); ++k) {
        const PathPoint& p = s_.path[idx[k]];
        const PathPoint& a = s_.path[idx[k == 0 ? 0 : k - 1]];
        const PathPoint& b = s_.path[idx[k + 1 < idx.size() ? k + 1 : k]];
        double tx = b.x - a.x, tz = b.depth - a.depth;
        const double len = std::hypot(tx, tz);
        if (len > 0) {
            tx /= len;
            tz /= len;
        } else {
            tx = 1;
            tz = 0;
        }
        const double r = p.diameter / 2;
        px.push_back(p.x - tz * r);
        py.push_back(p.depth + tx * r);
        ux.push_back(p.x + tz * r);
        uy.push_back(p.depth - tx * r);
    }
    px.insert(px.end(), ux.rbegin(), ux.rend());
    py.insert(py.end(), uy.rbegin(), uy.rend());
    colour(kBand);
    pls_.psty(0);
    pls_.fill(static_cast<PLINT>(px.size()), px.data(), py.data());
}

// The NKG wastefield as a box from the diffuser to the end of the mixing region.
void PageDrawer::wastefieldBox(const Wastefield& w) {
    std::vector<PLFLT> px = {0, w.mixingLength, w.mixingLength, 0};
    std::vector<PLFLT> py = {w.topDepth, w.topDepth, w.topDepth + w.thickness,
                             w.topDepth + w.thickness};
    colour(kField);
    pls_.psty(0);
    pls_.fill(4, px.data(), py.data());
    colour(kBlack);
    px.push_back(0);
    py.push_back(w.topDepth);
    line(px, py);
    pls_.ptex(w.mixingLength / 2, w.topDepth + w.thickness / 2, 1, 0, 0.5, "wastefield");
}

// The band, the wastefield, the surface and bottom from `left` to `right`, the centre line.
void PageDrawer::plumeSeries(const std::vector<std::size_t>& idx, double left, double right) {
    plumeBand(idx);
    if (s_.wastefield) wastefieldBox(*s_.wastefield);
    colour(kSurface);
    pls_.width(2);
    segment(left, 0, right, 0);
    colour(kBottom);
    segment(left, s_.bottomDepth, right, s_.bottomDepth);
    pls_.width(1);
    if (idx.empty()) return;
    std::vector<PLFLT> cx, cz;
    for (std::size_t i : idx) {
        cx.push_back(s_.path[i].x);
        cz.push_back(s_.path[i].depth);
    }
    colour(kLine);
    pls_.width(2);
    line(cx, cz);
    pls_.width(1);
}

// The port, and each event with its label. Labels are placed above or below their marker,
// further out while they would cover one placed before (compared in fractions of the panel),
// so that neighbours stay legible.
void PageDrawer::plumeAnnotations(const Range& x, double pad) {
    colour(kBlack);
    PLFLT portX = 0, portZ = s_.portDepth;
    pls_.poin(1, &portX, &portZ, 17);
    pls_.ptex(0, s_.portDepth + 0.035 * (depthBottom() - depthTop()), 1, 0, 0, " port");
    colour(kEvent);
    const double zSpan = depthBottom() - depthTop();
    const double xSpan = x.hi - x.lo + 2 * pad;
    std::vector<std::pair<double, double>> placed;
    auto free = [&](double fx, double fz) {
        for (const auto& [px, pz] : placed)
            if (std::fabs(px - fx) < 0.12 && std::fabs(pz - fz) < 0.06) return false;
        return true;
    };
    for (const PathEvent& e : s_.events) {
        const PathPoint& p = s_.path[e.point];
        PLFLT ex = p.x, ez = p.depth;
        pls_.poin(1, &ex, &ez, 4);
        const double fx = (p.x - x.lo + pad) / xSpan, fz = (p.depth - depthTop()) / zSpan;
        double offset = -0.05;
        for (double o : {-0.05, 0.07, -0.11, 0.13, -0.17, 0.19, -0.23, 0.25})
            if (free(fx, fz + o)) {
                offset = o;
                break;
            }
        placed.emplace_back(fx, fz + offset);
        pls_.ptex(p.x, p.depth + offset * zSpan, 1, 0, 0.0,
                  (" " + std::string(eventLabel(e.kind))).c_str());
    }
}

// Panel 1: the axes span the path with its band (or the NKG mixing region), depth downward.
void PageDrawer::plumePanel() {
    const Range x = pathRange(s_);
    const double pad = 0.04 * (x.hi - x.lo);
    pls_.vpor(0.08, 0.68, 0.54, 0.87);
    pls_.wind(x.lo - pad, x.hi + pad, depthBottom(), depthTop());
    plumeSeries(drawnPoints(s_.path.size()), x.lo - pad, x.hi + pad);
    plumeAnnotations(x, pad);
    frame(s_.nkg ? "Wastefield in the vertical plane" : "Plume path in the vertical plane",
          "horizontal distance (m)", "depth (m)", false);
}

// The axes of panel 2: the distances of the near and far field, the decades of the dilutions.
struct DilutionAxes {
    Range x{0, 1};
    double lo = 1, hi = 10;  // the smallest and largest dilution
    void dilution(double d) {
        if (d > 0 && std::isfinite(d)) {
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    }
};

DilutionAxes dilutionAxes(const CaseSeries& s) {
    DilutionAxes a;
    for (const PathPoint& p : s.path) {
        a.x.widen(p.x);
        a.dilution(p.dilution);
    }
    for (const FarFieldPoint& f : s.farField) {
        a.x.widen(f.distance);
        a.dilution(f.dilution43);
        a.dilution(f.dilutionConst);
    }
    if (s.wastefield) {
        a.x.widen(s.wastefield->mixingLength);
        a.hi = std::max(a.hi, s.wastefield->dilution);
    }
    return a;
}

// A line through the points i < n with a dilution above 0, on the log scale.
template <typename Pick, typename XOf>
void PageDrawer::curve(Pick&& pick, std::size_t n, XOf&& xOf) {
    std::vector<PLFLT> px, py;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = pick(i);
        if (d > 0 && std::isfinite(d)) {
            px.push_back(xOf(i));
            py.push_back(std::log10(d));
        }
    }
    line(px, py);
}

// The TD steps, then both far-field solutions, which carry on from the dilution the far field
// was handed at its start.
void PageDrawer::dilutionSeries() {
    const std::vector<std::size_t> idx = drawnPoints(s_.path.size());
    colour(kLine);
    pls_.width(2);
    curve([&](std::size_t i) { return s_.path[idx[i]].dilution; }, idx.size(),
          [&](std::size_t i) { return s_.path[idx[i]].x; });
    const double startDilution = s_.wastefield     ? s_.wastefield->dilution
                                 : s_.path.empty() ? 0.0
                                                   : s_.path.back().dilution;
    const std::size_t first = s_.farFieldStart && startDilution > 0 ? 1 : 0;
    auto farX = [&](std::size_t i) {
        return i < first ? *s_.farFieldStart : s_.farField[i - first].distance;
    };
    const std::size_t n = s_.farField.size() + first;
    colour(kFar43);
    curve(
        [&](std::size_t i) {
            return i < first ? startDilution : s_.farField[i - first].dilution43;
        },
        n, farX);
    colour(kFarConst);
    dashed(true);
    curve(
        [&](std::size_t i) {
            return i < first ? startDilution : s_.farField[i - first].dilutionConst;
        },
        n, farX);
    dashed(false);
    pls_.width(1);
}

// The NKG dilution after mixing, and the dashed line where the far field starts.
void PageDrawer::dilutionAnnotations(double bottom, double top) {
    if (s_.wastefield && s_.wastefield->dilution > 0) {
        colour(kField);
        PLFLT wx = s_.wastefield->mixingLength, wy = std::log10(s_.wastefield->dilution);
        pls_.poin(1, &wx, &wy, 17);
    }
    if (!s_.farFieldStart) return;
    colour(kEvent);
    dashed(true);
    segment(*s_.farFieldStart, bottom, *s_.farFieldStart, top);
    dashed(false);
    // Low in the panel, where the dilution curves seldom are.
    pls_.ptex(*s_.farFieldStart, bottom + 0.05 * (top - bottom), 1, 0, -0.05, "far field starts");
}

// Panel 2: dilution against distance on a log scale. The far field runs far beyond the near
// field, so panel 1 spans its own distances (sharing this axis would squeeze the plume into a
// sliver); they are shaded here to tie the two.
void PageDrawer::dilutionPanel() {
    const DilutionAxes a = dilutionAxes(s_);
    const double pad = 0.04 * (a.x.hi - a.x.lo);
    pls_.vpor(0.08, 0.68, 0.09, 0.41);
    const double bottom = std::floor(std::log10(a.lo)), top = std::ceil(std::log10(a.hi));
    pls_.wind(a.x.lo - pad, a.x.hi + pad, bottom, top);
    const Range near = pathRange(s_);
    PLFLT nx[] = {near.lo, near.hi, near.hi, near.lo}, ny[] = {bottom, bottom, top, top};
    colour(kNearSpan);
    pls_.psty(0);
    pls_.fill(4, nx, ny);
    colour(kGrid);
    pls_.box("g", 0, 0, "g", 0, 0);
    dilutionSeries();
    dilutionAnnotations(bottom, top);
    frame("Dilution against distance", "horizontal distance (m)", "dilution", true);
}

void PageDrawer::profilePanel() {
    Range st{1e300, -1e300};
    for (const ProfilePoint& p : s_.profile) st.widen(p.sigmaT);
    if (s_.profile.empty()) st = {0, 1};
    if (st.hi - st.lo < 0.2) {
        st.lo -= 0.1;
        st.hi += 0.1;
    }
    const double pad = 0.08 * (st.hi - st.lo);
    pls_.vpor(0.75, 0.97, 0.54, 0.87);
    pls_.wind(st.lo - pad, st.hi + pad, depthBottom(), depthTop());
    colour(kGrid);
    pls_.box("g", 0, 0, "g", 0, 0);
    colour(kSurface);
    segment(st.lo - pad, 0, st.hi + pad, 0);
    colour(kBottom);
    segment(st.lo - pad, s_.bottomDepth, st.hi + pad, s_.bottomDepth);
    std::vector<PLFLT> px, py;
    for (const ProfilePoint& p : s_.profile) {
        px.push_back(p.sigmaT);
        py.push_back(p.depth);
    }
    colour(kBlack);
    pls_.width(2);
    line(px, py);
    pls_.width(1);
    if (!px.empty()) pls_.poin(static_cast<PLINT>(px.size()), px.data(), py.data(), 17);
    dashed(true);
    segment(st.lo - pad, s_.portDepth, st.hi + pad, s_.portDepth);
    if (s_.trapDepth) {
        colour(kEvent);
        segment(st.lo - pad, *s_.trapDepth, st.hi + pad, *s_.trapDepth);
        dashed(false);
        pls_.ptex(st.lo - pad, *s_.trapDepth - 0.02 * (depthBottom() - depthTop()), 1, 0, -0.03,
                  (std::string(s_.nkg ? "maximum " : "trap ") + metres(*s_.trapDepth)).c_str());
    }
    dashed(false);
    frame("Ambient density profile", "sigma-t (kg/m#u3#d)", "depth (m)", false,
          niceTick(st.hi - st.lo + 2 * pad, 3));
}

void PageDrawer::legend() {
    pls_.vpor(0.75, 0.97, 0.09, 0.41);
    pls_.wind(0, 1, 0, 1);
    colour(kBlack);
    pls_.box("bc", 0, 0, "bc", 0, 0);
    struct Entry {
        int colour;
        int kind;  // 0 line, 1 dashed line, 2 filled box, 3 symbol
        int symbol;
        const char* text;
    };
    std::vector<Entry> entries;
    if (s_.nkg) {
        entries.push_back({kField, 2, 0, "wastefield"});
        entries.push_back({kField, 3, 17, "dilution after mixing"});
    } else {
        entries.push_back({kLine, 0, 0, "centre line; dilution"});
        entries.push_back({kBand, 2, 0, "plume diameter"});
        entries.push_back({kEvent, 3, 4, "event"});
    }
    entries.push_back({kNearSpan, 2, 0, "span of the upper panel"});
    entries.push_back({kSurface, 0, 0, "water surface"});
    entries.push_back({kBottom, 0, 0, "bottom"});
    entries.push_back({kBlack, 3, 17, "port"});
    entries.push_back({kFar43, 0, 0, "far field, 4/3 law"});
    entries.push_back({kFarConst, 1, 0, "far field, const. diffusivity"});
    entries.push_back({kBlack, 0, 0, "ambient sigma-t"});
    entries.push_back({kEvent, 1, 0, s_.nkg ? "level of the maximum" : "trap level"});
    entries.push_back({kBlack, 1, 0, "port depth"});
    const double rowHeight = 0.9 / static_cast<double>(entries.size());
    pls_.schr(0, kLegendSize);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const double y = 0.95 - rowHeight * (static_cast<double>(i) + 0.5);
        colour(e.colour);
        if (e.kind == 2) {
            PLFLT bx[] = {0.05, 0.22, 0.22, 0.05},
                  by[] = {y - 0.025, y - 0.025, y + 0.025, y + 0.025};
            pls_.psty(0);
            pls_.fill(4, bx, by);
        } else if (e.kind == 3) {
            PLFLT sx = 0.135, sy = y;
            pls_.poin(1, &sx, &sy, e.symbol);
        } else {
            dashed(e.kind == 1);
            pls_.width(2);
            segment(0.05, y, 0.22, y);
            pls_.width(1);
            dashed(false);
        }
        colour(kBlack);
        pls_.ptex(0.26, y, 1, 0, 0, e.text);
    }
    pls_.schr(0, kTextSize);
}

void PageDrawer::draw() {
    depthSpan_ = std::max(s_.bottomDepth, 1.0);
    pls_.adv(0);
    pls_.vpor(0, 1, 0, 1);
    pls_.wind(0, 1, 0, 1);
    colour(kBlack);
    pls_.schr(0, kPageTitleSize);
    const std::string title = "Case " + std::to_string(s_.number) + ": " + plotText(s_.title) +
                              (s_.nkg ? "  (NKG)" : "  (TD)");
    pls_.ptex(0.5, 0.955, 1, 0, 0.5, title.c_str());
    pls_.schr(0, kTextSize);
    plumePanel();
    dilutionPanel();
    profilePanel();
    legend();
}

// The figure across cases: dilution (log scale) and rise height against one input, a line and
// marker style per model, the criterion as a horizontal line.
class SummaryDrawer {
  public:
    SummaryDrawer(plstream& pls, const SummarySeries& s) : pls_(pls), s_(s) {}

    void draw() {
        pls_.adv(0);
        pls_.vpor(0, 1, 0, 1);
        pls_.wind(0, 1, 0, 1);
        pls_.col0(kBlack);
        pls_.schr(0, kPageTitleSize);
        const std::string title = s_.pageTitle.empty()
                                      ? "Dilution " + s_.dilutionWhere + " and rise height"
                                      : s_.pageTitle;
        pls_.ptex(0.5, 0.955, 1, 0, 0.5, plotText(title).c_str());
        pls_.schr(0, kTextSize);
        const SummaryPanel top = s_.top.value_or(
            SummaryPanel{"Dilution " + s_.dilutionWhere, s_.inputName, "dilution", true, true});
        const SummaryPanel bottom = s_.bottom.value_or(SummaryPanel{
            "Rise height above the port", s_.inputName, "rise height (m)", false, false});
        panel(top, true, 0.55, 0.9);
        panel(bottom, false, 0.09, 0.44);
        legend();
    }

  private:
    static constexpr int kStyles = 4;
    static constexpr int kColourOf[kStyles] = {kLine, kFar43, kFarConst, kEvent};
    static constexpr int kSymbolOf[kStyles] = {17, 4, 13, 2};

    // The points of one line as drawn: runs of consecutive points, a NaN ending a run; on a
    // logarithmic axis a dilution that is not positive has no point.
    static std::vector<std::pair<std::vector<PLFLT>, std::vector<PLFLT>>> runsOf(
        const std::vector<double>& xs, const std::vector<double>& ys, bool logY) {
        std::vector<std::pair<std::vector<PLFLT>, std::vector<PLFLT>>> runs(1);
        for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
            if (std::isnan(xs[i]) || std::isnan(ys[i])) {
                if (!runs.back().first.empty()) runs.emplace_back();
                continue;
            }
            if (logY && !(ys[i] > 0)) continue;
            runs.back().first.push_back(xs[i]);
            runs.back().second.push_back(logY ? std::log10(ys[i]) : ys[i]);
        }
        if (runs.back().first.empty()) runs.pop_back();
        return runs;
    }

    void panel(const SummaryPanel& p, bool first, double bottom, double top) {
        Range x{0, 0}, y{0, 0};
        bool any = false;
        auto widen = [&](Range& r, double v, bool fresh) {
            if (fresh) r = Range{v, v};
            r.widen(v);
        };
        std::vector<std::vector<std::pair<std::vector<PLFLT>, std::vector<PLFLT>>>> lines;
        for (const SummaryLine& l : s_.lines) {
            lines.push_back(
                runsOf(first ? l.input : l.riseInput, first ? l.dilution : l.riseHeight, p.logY));
            for (const auto& [px, py] : lines.back())
                for (std::size_t i = 0; i < px.size(); ++i) {
                    widen(x, px[i], !any);
                    widen(y, py[i], !any);
                    any = true;
                }
        }
        const bool criterion = p.criterion && s_.criterion && (!p.logY || *s_.criterion > 0);
        const double criterionY =
            criterion ? (p.logY ? std::log10(*s_.criterion) : *s_.criterion) : 0;
        if (criterion) {
            widen(y, criterionY, !any);
            if (!any) x = Range{0, 1};
            any = true;
        }
        if (!any) x = y = Range{0, 1};
        const double xPad = std::max(0.05 * (x.hi - x.lo), 1e-9 + 0.05 * std::fabs(x.hi));
        const double yPad = std::max(0.08 * (y.hi - y.lo), p.logY ? 0.1 : 0.5);
        pls_.vpor(0.08, 0.72, bottom, top);
        pls_.wind(x.lo - xPad, x.hi + xPad, y.lo - yPad, y.hi + yPad);
        for (std::size_t m = 0; m < lines.size(); ++m) {
            for (auto& [px, py] : lines[m]) {
                pls_.col0(kColourOf[m % kStyles]);
                pls_.lsty(static_cast<PLINT>(m % kStyles) + 1);
                pls_.width(2);
                if (px.size() > 1) pls_.line(static_cast<PLINT>(px.size()), px.data(), py.data());
                pls_.width(1);
                pls_.lsty(1);
                if (s_.marks || px.size() == 1)
                    pls_.poin(static_cast<PLINT>(px.size()), px.data(), py.data(),
                              kSymbolOf[m % kStyles]);
            }
        }
        if (criterion) {
            pls_.col0(kBlack);
            pls_.lsty(2);
            PLFLT lx[] = {x.lo - xPad, x.hi + xPad};
            PLFLT ly[] = {criterionY, criterionY};
            pls_.line(2, lx, ly);
            pls_.lsty(1);
        }
        pls_.col0(kBlack);
        pls_.box("bcnst", 0, 0, p.logY ? "bcnstlv" : "bcnstv", 0, 0);
        const std::string xLabel = plotText(p.xLabel), yLabel = plotText(p.yLabel);
        pls_.lab(xLabel.c_str(), yLabel.c_str(), "");
        pls_.schr(0, kPanelTitleSize);
        pls_.mtex("t", 1.0, 0.5, 0.5, plotText(p.title).c_str());
        pls_.schr(0, kTextSize);
    }

    void legend() {
        pls_.vpor(0.76, 0.97, 0.55, 0.9);
        pls_.wind(0, 1, 0, 1);
        pls_.col0(kBlack);
        pls_.box("bc", 0, 0, "bc", 0, 0);
        const std::size_t rows = s_.lines.size() + (s_.criterion ? 1 : 0);
        const double rowHeight = 0.9 / static_cast<double>(std::max<std::size_t>(rows, 1));
        pls_.schr(0, kLegendSize);
        for (std::size_t i = 0; i < rows; ++i) {
            const double y = 0.95 - rowHeight * (static_cast<double>(i) + 0.5);
            const bool criterion = i == s_.lines.size();
            pls_.col0(criterion ? kBlack : kColourOf[i % kStyles]);
            pls_.lsty(criterion ? 2 : static_cast<PLINT>(i % kStyles) + 1);
            PLFLT lx[] = {0.05, 0.22}, ly[] = {y, y};
            pls_.line(2, lx, ly);
            pls_.lsty(1);
            if (!criterion && s_.marks) {
                PLFLT sx = 0.135, sy = y;
                pls_.poin(1, &sx, &sy, kSymbolOf[i % kStyles]);
            }
            pls_.col0(kBlack);
            const std::string text = criterion ? "criterion " + shortText(*s_.criterion)
                                               : plotText(s_.lines[i].model) + " (" +
                                                     plotText(s_.lines[i].dilutionKind) + ")";
            pls_.ptex(0.26, y, 1, 0, 0, text.c_str());
        }
        pls_.schr(0, kTextSize);
    }

    static std::string shortText(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

    plstream& pls_;
    const SummarySeries& s_;
};

// Sets up a started PLplot stream's colours and text size.
void setUpStream(plstream& pls) {
    pls.scmap0n(kColours);
    for (int c = 0; c < kColours; ++c)
        pls.scol0(c, kColourTable[c][0], kColourTable[c][1], kColourTable[c][2]);
    pls.schr(0, kTextSize);
}

// A PLplot stream drawing pages into `out` with the format's own driver (SVG, PDF).
class PlplotStream final : public FigureStream {
  public:
    PlplotStream(FigureFormat format, std::FILE* out) {
        pls_.sdev(deviceOf(format));
        pls_.sfile(out);
        const PageSize page = pageOf(format);
        pls_.spage(0, 0, page.width, page.height, 0, 0);
        pls_.scolbg(255, 255, 255);
        pls_.init();
        setUpStream(pls_);
    }
    void page(const CaseSeries& series) override { PageDrawer(pls_, series).draw(); }
    void summaryPage(const SummarySeries& series) override { SummaryDrawer(pls_, series).draw(); }

  private:
    plstream pls_;  // its end writes the end of the file
};

// A PNG page: PLplot's cairo driver draws into a cairo image surface of ours ("extcairo"),
// whose pixels the stream's end encodes. PLplot's "memcairo" would draw into an RGB buffer of
// ours instead, but copies it into a surface of its own at the start and back at the end, a
// fifth of a figure's time; the pixels are the same.
class PngStream final : public FigureStream {
  public:
    explicit PngStream(std::FILE* out)
        : out_(out),
          pixels_(std::make_unique_for_overwrite<unsigned char[]>(kStride * kHeight)),
          surface_(cairo_image_surface_create_for_data(pixels_.get(), CAIRO_FORMAT_RGB24, kWidth,
                                                       kHeight, kStride)),
          context_(cairo_create(surface_)),
          pls_(std::make_unique<plstream>()) {
        // White before PLplot's first page fills it with the background (colour 0) as well.
        cairo_set_source_rgb(context_, 1, 1, 1);
        cairo_paint(context_);
        pls_->sdev("extcairo");
        pls_->spage(0, 0, kWidth, kHeight, 0, 0);
        pls_->init();
        pls_->cmd(PLESC_DEVINIT, context_);
        setUpStream(*pls_);
    }
    ~PngStream() override {
        pls_.reset();  // ends the drawing; the context and surface stay ours
        cairo_destroy(context_);
        cairo_surface_flush(surface_);
        if (drawn_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS) {
            const std::vector<unsigned char> png =
                encodePng({cairo_image_surface_get_data(surface_), kWidth, kHeight,
                           static_cast<std::size_t>(cairo_image_surface_get_stride(surface_))});
            // A short write is the checked stream's to report; an empty file is not whole.
            if (!png.empty()) std::fwrite(png.data(), 1, png.size(), out_);
        }
        cairo_surface_destroy(surface_);
    }
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;
    void page(const CaseSeries& series) override {
        PageDrawer(*pls_, series).draw();
        drawn_ = true;
    }
    void summaryPage(const SummarySeries& series) override {
        SummaryDrawer(*pls_, series).draw();
        drawn_ = true;
    }

  private:
    static constexpr int kWidth = 1200, kHeight = 850;  // as PageSize of a PNG
    // A row of 32-bit pixels, as cairo_format_stride_for_width gives it for RGB24.
    static constexpr int kStride = 4 * kWidth;
    std::FILE* out_;
    std::unique_ptr<unsigned char[]> pixels_;  // the surface's, not cleared: painted white
    cairo_surface_t* surface_;
    cairo_t* context_;
    std::unique_ptr<plstream> pls_;
    bool drawn_ = false;
};

class PlplotDrawer final : public FigureDrawer {
  public:
    std::string_view driverName(FigureFormat format) const override { return deviceOf(format); }
    bool hasDriver(FigureFormat format) const override { return driverAvailable(deviceOf(format)); }
    std::unique_ptr<FigureStream> start(FigureFormat format, std::FILE* out) const override {
        if (format == FigureFormat::Png) return std::make_unique<PngStream>(out);
        return std::make_unique<PlplotStream>(format, out);
    }
};

}  // namespace

}  // namespace difmix::plot

extern "C" __attribute__((visibility("default"))) const difmix::plot::FigureDrawer*
difmix_figure_drawer_3() {
    static const difmix::plot::PlplotDrawer drawer;
    return &drawer;
}
