// Opening and closing the output destination.
#include "difmix/ui/output_destination.h"

#include <fstream>
#include <system_error>

#include "difmix/base/text_util.h"

namespace difmix {

// At most one of the file sink and the printer sink exists at a time; with neither, text goes to
// the screen. An answer passes through nameOf to become the name that open takes, and sink then
// hands out whichever sink is in use. The remaining methods report what went wrong with printing
// or writing.
std::string OutputDestination::nameOf(std::string_view answer) {
    const std::string upper = upperCase(answer);
    if (upper == "CONSOLE" || upper == "\"CONSOLE\"") return "";
    if (upper == "PRN" || upper == "\"PRN\"") return std::string(kPrinterName);
    return std::string(answer);
}

bool OutputDestination::open(const std::string& name, const std::filesystem::path& dir) {
    // Both sinks and the name go first, so a failed open below leaves the screen as destination.
    file_.reset();
    if (printer_) printer_->flush();
    printer_.reset();
    name_.clear();
    if (name.empty()) return true;
    if (name == kPrinterName) {
        // Made once and kept, so the folder given with the first printer also serves later ones.
        if (!jobs_) jobs_ = std::make_unique<PrintJobs>(dir / PrinterSink::kKeepFileName);
        printer_ = std::make_unique<PrinterSink>(PrinterSink::commandFromEnvironment(), *jobs_);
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

OutputSink& OutputDestination::sink() {
    if (file_) return *file_;
    if (printer_) return *printer_;
    return screenSink_;
}

std::optional<std::string> OutputDestination::finishRun() {
    if (printer_) return printer_->flush();
    return std::nullopt;
}

std::vector<std::string> OutputDestination::endedPrintJobs() {
    return jobs_ ? jobs_->ended() : std::vector<std::string>{};
}

std::optional<std::string> OutputDestination::writeError() const {
    if (file_ && file_->failed()) return "cannot write " + name_ + ": " + *file_->failed();
    return std::nullopt;
}

std::optional<std::string> OutputDestination::takeWriteError() {
    // The message is built before the failure is cleared, since it quotes the failure's text.
    std::optional<std::string> e = writeError();
    if (e) file_->clearFailure();
    return e;
}

}  // namespace difmix
