// Where the tables of model runs go: the screen, the printer "PRN" or a disk file that grows
// with every run. The destination stays open from one run command to the next, until another
// is chosen or the program ends.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "difmix/platform/output_files.h"
#include "difmix/ui/run_output.h"

namespace difmix {

class OutputDestination {
  public:
    explicit OutputDestination(TextScreen& screen) : lines_(screen), screenSink_(lines_) {}

    // The name as the user gave it, upper-cased: empty for the screen, "PRN" for the printer,
    // else a file name in `dir`.
    const std::string& name() const { return name_; }
    bool isScreen() const { return name_.empty(); }
    bool isPrinter() const { return name_ == "PRN"; }

    // The answer to the destination question as a name: upper-cased, with "console" (also in
    // quotes) for the screen and "prn" in quotes for the printer.
    static std::string nameOf(std::string_view answer);

    // Closes the open destination and opens `name`. False when the file cannot be written (a
    // directory, a protected name): the screen is then the destination.
    bool open(const std::string& name, const std::filesystem::path& dir);

    OutputSink& sink();
    ScreenLines& screenLines() { return lines_; }

    // After a run: the printer prints what it got. The message for the user when something went
    // wrong; an error writing the file ends the program (the caller does that).
    std::optional<std::string> finishRun();
    // The error of a failed write to the file destination, as "cannot write NAME: reason".
    std::optional<std::string> writeError() const;

  private:
    std::string name_;
    ScreenLines lines_;
    ScreenSink screenSink_;
    std::unique_ptr<AppendFileSink> file_;
    std::unique_ptr<PrinterSink> printer_;
};

}  // namespace difmix
