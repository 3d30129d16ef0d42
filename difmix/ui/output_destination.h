// Where the tables of model runs go: the screen, the printer "PRN" or a disk file that grows
// with every run. The destination stays open from one run command to the next, until another
// is chosen or the program ends.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/platform/output_files.h"
#include "difmix/ui/run_output.h"

namespace difmix {

class OutputDestination {
  public:
    explicit OutputDestination(TextScreen& screen) : lines_(screen), screenSink_(lines_) {}

    static constexpr std::string_view kPrinterName = "PRN";

    // Empty for the screen, "PRN" for the printer, else a file name in `dir` as the user typed
    // it (on this system "td1.out" and "TD1.OUT" are two files).
    const std::string& name() const { return name_; }
    bool isScreen() const { return name_.empty(); }
    bool isPrinter() const { return name_ == kPrinterName; }

    // The answer to the destination question as a name: "console" (also in quotes) in any
    // letter case for the screen, "prn" (also in quotes) in any case for the printer, anything
    // else a file name kept as typed.
    static std::string nameOf(std::string_view answer);

    // Closes the open destination and opens `name`. False when the file cannot be written (a
    // directory, a protected name): the screen is then the destination.
    bool open(const std::string& name, const std::filesystem::path& dir);

    OutputSink& sink();
    ScreenLines& screenLines() { return lines_; }

    // After a run: the printer starts printing what it got, in the background. The message for
    // the user when it could not even start.
    std::optional<std::string> finishRun();
    // The messages of print jobs that have ended without printing since the last call; the
    // sheet shows them as it goes on.
    std::vector<std::string> endedPrintJobs();
    std::size_t printJobsRunning() const { return jobs_ ? jobs_->running() : 0; }
    // The error of a failed write to the file destination, as "cannot write NAME: reason".
    std::optional<std::string> writeError() const;
    // The same, and the file is written to again from now on (the user has been told; the
    // disk may have room again by the next run).
    std::optional<std::string> takeWriteError();

  private:
    std::string name_;
    ScreenLines lines_;
    ScreenSink screenSink_;
    std::unique_ptr<AppendFileSink> file_;
    // Made with the first printer; its jobs outlive the printer destination that started them.
    std::unique_ptr<PrintJobs> jobs_;
    std::unique_ptr<PrinterSink> printer_;
};

}  // namespace difmix
