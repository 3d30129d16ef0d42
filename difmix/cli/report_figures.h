// The figures of a report: each drawn by the figure book of `difmix run --plot` as an SVG file
// in a private folder, then read back and made fit to stand inline in an HTML document among
// other figures (no XML prolog, its ids made unique to the figure).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "difmix/plot/case_series.h"
#include "difmix/plot/plot_series.h"

namespace difmix::plot {
class FigureBook;
}

namespace difmix::cli {

// An SVG file's text as an inline figure: everything before the <svg element dropped, every
// id and every reference to one ("url(#x)", href="#x") given the prefix, so that the clip paths
// of one figure are never those of another.
std::string inlineSvg(std::string_view svgFile, std::string_view idPrefix);

// Draws figures one at a time in a folder of its own, removed when it goes.
class SvgFigureMaker {
  public:
    // The folder, or the message of why none can be made.
    static std::variant<std::unique_ptr<SvgFigureMaker>, std::string> create();
    ~SvgFigureMaker();
    SvgFigureMaker(const SvgFigureMaker&) = delete;
    SvgFigureMaker& operator=(const SvgFigureMaker&) = delete;

    // Draws the figure of one case into `svg` (the SVG file's text); the message of the figure
    // library when it cannot.
    std::optional<std::string> draw(const plot::CaseSeries& series, std::string& svg);
    // The same for the figure across cases.
    std::optional<std::string> drawSummary(const plot::SummarySeries& series, std::string& svg);

  private:
    explicit SvgFigureMaker(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::optional<std::string> drawWith(
        const std::function<std::optional<std::string>(plot::FigureBook&)>& add, std::string& svg);
    std::filesystem::path dir_;
};

}  // namespace difmix::cli
