// Opening and closing the output destination.
#include "difmix/ui/output_destination.h"

#include <sys/stat.h>

#include <fstream>
#include <system_error>

#include "difmix/base/text_util.h"
#include "difmix/cases/case_record.h"
#include "difmix/cases/folder_lock.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/workspace.h"
#include "difmix/ui/sheet_screen.h"

namespace difmix {

namespace {

// Whether two names lead to the same file (device and inode), through links or other spellings.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// An existing file of whole case records that no earlier run wrote to (those begin with the
// dump of a sheet): a VAR file.
bool holdsWholeRecords(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size % kRecordSize != 0) return false;
    std::ifstream in(path, std::ios::binary);
    std::string head(200, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return head.find(kBanner) == std::string::npos;
}

}  // namespace

bool isCaseFile(const std::filesystem::path& dir, std::string_view name,
                std::string_view varFileName) {
    const std::filesystem::path path = dir / name;
    const std::filesystem::path spelled = std::filesystem::path(name).lexically_normal();
    // The lock goes when the session ends, and the setup's new text replaces the setup at Save:
    // a run written into either would vanish with it.
    for (std::string_view own :
         {varFileName, kSetupFileName, kBackupFileName, kLockFileName, kSetupTempFileName})
        if (spelled == std::filesystem::path(own).lexically_normal() || sameFile(path, dir / own))
            return true;
    return holdsWholeRecords(path);
}

std::string OutputDestination::nameOf(std::string_view answer) {
    const std::string upper = upperCase(answer);
    if (upper == "CONSOLE" || upper == "\"CONSOLE\"") return "";
    if (upper == "PRN" || upper == "\"PRN\"") return std::string(kPrinterName);
    return std::string(answer);
}

bool OutputDestination::open(const std::string& name, const std::filesystem::path& dir) {
    file_.reset();
    if (printer_) printer_->flush();
    printer_.reset();
    name_.clear();
    if (name.empty()) return true;
    if (name == kPrinterName) {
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
    std::optional<std::string> e = writeError();
    if (e) file_->clearFailure();
    return e;
}

}  // namespace difmix
