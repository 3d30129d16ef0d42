// The range and destination rules of a run.
#include "difmix/run/dispatch_rules.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "difmix/base/whole_number.h"
#include "difmix/cases/case_record.h"
#include "difmix/cases/folder_lock.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/workspace.h"
#include "difmix/sheetview/sheet_screen.h"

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
// dump of a sheet): a VAR file, which appended text would ruin.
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

RangeAnswer rangeOf(std::string_view answer, int current, int count) {
    const std::optional<long> n = parseWholeNumber(answer);
    if (!n || *n < current) return {current, true};
    return {static_cast<int>(std::min<long>(*n, count)), false};
}

bool ruinedByAppending(std::string_view name, const std::filesystem::path& dir,
                       std::string_view varFileName) {
    if (name.empty() || name == "PRN") return false;  // the screen and the printer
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

}  // namespace difmix
