// What draws the figures: a module of its own (a shared library beside the program, linked
// with the figure library and its many libraries) that is loaded only when a figure is asked
// for, so that every other start of the program loads none of them. The program writes the
// files; the module draws into a stream it is handed and never sees a file name.
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

#include "difmix/plot/case_series.h"

namespace difmix::plot {

enum class FigureFormat { Svg, Png, Pdf };

// One file being drawn: a page per case. Destroying it ends the file (the library writes its
// end, and may close the stream it was handed).
class FigureStream {
  public:
    virtual ~FigureStream() = default;
    virtual void page(const CaseSeries& series) = 0;
    // The one page of a figure across cases.
    virtual void summaryPage(const SummarySeries& series) = 0;
};

class FigureDrawer {
  public:
    virtual ~FigureDrawer() = default;
    // The figure library's name of the driver for a format, and whether it is installed.
    virtual std::string_view driverName(FigureFormat format) const = 0;
    virtual bool hasDriver(FigureFormat format) const = 0;
    // A stream drawing into `out`, which stays open until the stream ends.
    virtual std::unique_ptr<FigureStream> start(FigureFormat format, std::FILE* out) const = 0;
};

// The module's file name, beside the program, and the function it exports: it gives the
// module's one drawer, which lives as long as the process.
inline constexpr std::string_view kFigureModuleFile = "difmix-figures.so";
inline constexpr const char* kFigureModuleEntry = "difmix_figure_drawer_2";
using FigureModuleEntry = const FigureDrawer* (*)();

}  // namespace difmix::plot
