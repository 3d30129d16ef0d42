// Opening and closing the output destination.
#include "difmix/ui/output_destination.h"

#include "difmix/base/text_util.h"

namespace difmix {

// Upper-casing first makes the match ignore case: "prn" in quotes gives PRN, the same as a bare
// prn. An empty result means the console, and open() relies on that.
std::string OutputDestination::nameOf(std::string_view answer) {
    std::string name = upperCase(answer);
    if (name == "CONSOLE" || name == "\"CONSOLE\"") return "";
    if (name == "\"PRN\"") return "PRN";
    return name;
}

bool OutputDestination::open(const std::string& name, const std::filesystem::path& dir) {
    // The old destination is dropped before the new one is tried, so after a false return name_ is
    // empty and sink() gives the screen.
    file_.reset();
    if (printer_) printer_->flush();
    printer_.reset();
    name_.clear();
    if (name.empty()) return true;
    if (name == "PRN") {
        printer_ = std::make_unique<PrinterSink>(PrinterSink::commandFromEnvironment(),
                                                 dir / PrinterSink::kKeepFileName);
        name_ = name;
        return true;
    }
    // Opening for appending creates a missing file; what still fails cannot be written there.
    AppendFileSink::Opened opened = AppendFileSink::open(dir / name);
    if (!opened.sink) return false;
    file_ = std::move(opened.sink);
    name_ = name;
    return true;
}

// open() sets at most one of the two pointers; the reference lasts only until the next open()
// resets them.
OutputSink& OutputDestination::sink() {
    if (file_) return *file_;
    if (printer_) return *printer_;
    return screenSink_;
}

std::optional<std::string> OutputDestination::finishRun() {
    if (printer_) return printer_->flush();
    return std::nullopt;
}

// Covers the file destination only; printer errors come from finishRun().
std::optional<std::string> OutputDestination::writeError() const {
    if (file_ && file_->failed()) return "cannot write " + name_ + ": " + *file_->failed();
    return std::nullopt;
}

}  // namespace difmix
