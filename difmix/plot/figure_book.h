// Figures of a run as files: one page per case with the plume in the vertical plane, dilution
// against distance and the ambient profile. The format follows the file's extension (.svg,
// .png, .pdf); a PDF holds every case as a page, SVG and PNG give one file per case with the
// case number before the extension. Every file is drawn under a temporary name in its folder
// and renamed when whole, so a failed run leaves no partial figure.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "difmix/plot/plot_series.h"

namespace difmix::plot {

enum class FigureFormat { Svg, Png, Pdf };

// The format of a file by its extension (in any letter case), if it is one of the three.
std::optional<FigureFormat> figureFormatOf(const std::filesystem::path& file);

// The file of case `number` when each case has its own: "run.svg" gives "run-3.svg".
std::filesystem::path caseFileName(const std::filesystem::path& file, int number);

// A new empty file next to `file` that no one else uses, for drawing before the rename; or the
// message of why the folder takes none.
std::variant<std::filesystem::path, std::string> createTemporaryBeside(
    const std::filesystem::path& file);

class FigureBook {
  public:
    // Checks the format, the figure library's driver for it and that the folder takes a new
    // file; the message (one line) when one of them fails.
    static std::variant<std::unique_ptr<FigureBook>, std::string> open(
        const std::filesystem::path& file);
    ~FigureBook();
    FigureBook(const FigureBook&) = delete;
    FigureBook& operator=(const FigureBook&) = delete;

    // Draws one case: a page of the PDF, or its own SVG or PNG file.
    std::optional<std::string> add(const CaseSeries& series);
    // Ends the PDF and gives it its name. Without `close` nothing of it stays.
    std::optional<std::string> close();

    struct Impl;

  private:
    explicit FigureBook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace difmix::plot
