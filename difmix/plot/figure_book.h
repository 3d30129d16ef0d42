// Figures of a run as files: one page per case with the plume in the vertical plane, dilution
// against distance and the ambient profile. The format follows the file's extension (.svg,
// .png, .pdf); a PDF holds every case as a page; SVG and PNG give one file per case, named
// as given for a run of one case and with the case number before the extension otherwise.
// Every file is drawn under a temporary name of ours in its folder, every write checked, and
// renamed when whole, so a failed or interrupted run leaves no partial figure.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "difmix/plot/case_series.h"
#include "difmix/plot/checked_file.h"
#include "difmix/plot/figure_drawer.h"
#include "difmix/plot/temporary_cleanup.h"

namespace difmix::plot {

// The format of a file by its extension (in any letter case), if it is one of the three.
std::optional<FigureFormat> figureFormatOf(const std::filesystem::path& file);

// The file of case `number` when each case has its own: "run.svg" gives "run-3.svg".
std::filesystem::path caseFileName(const std::filesystem::path& file, int number);

// A new empty file in the folder of `file`, named by us (no character of the user's name, so
// no library ever reads a pattern in it), which `cleanup` watches from before it exists; or the
// message of why the folder takes none (and `cleanup` watches nothing).
std::variant<std::filesystem::path, std::string> createTemporaryBeside(
    const std::filesystem::path& file, const std::filesystem::path& shown,
    TemporaryCleanup& cleanup);

struct FigureRequest {
    std::filesystem::path file;            // where the figures go
    std::filesystem::path shown;           // the same as the user gave it, for messages
    bool numbered = true;                  // one file per case carries the case number
    std::filesystem::path module;          // the figure module (beside the program by default)
    CheckedFile::Writer writer = nullptr;  // the system's write, or a test's stand-in
};

class FigureBook {
  public:
    // Checks the format, loads the figure module, checks its driver for the format and that
    // the folder takes a new file; the message (one line) when one of them fails.
    static std::variant<std::unique_ptr<FigureBook>, std::string> open(FigureRequest request);
    ~FigureBook();
    FigureBook(const FigureBook&) = delete;
    FigureBook& operator=(const FigureBook&) = delete;

    // Draws one case: a page of the PDF, or its own SVG or PNG file.
    std::optional<std::string> add(const CaseSeries& series);
    // Draws the figure across cases as the whole file (a book opened for it holds nothing else).
    std::optional<std::string> addSummary(const SummarySeries& series);
    // Ends the PDF and gives it its name. Without `close` nothing of it stays.
    std::optional<std::string> close();

    struct Impl;

  private:
    explicit FigureBook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace difmix::plot
