// Recognising the case files by what they are rather than by their names.
#include "difmix/cases/case_file_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "difmix/cases/case_record.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/workspace.h"

namespace difmix {

namespace {

bool sameFile(const struct stat& a, const std::filesystem::path& b) {
    struct stat s {};
    return ::stat(b.c_str(), &s) == 0 && s.st_dev == a.st_dev && s.st_ino == a.st_ino;
}

// The first record of a regular file of whole records holds a NUL byte.
bool holdsCaseRecords(const std::filesystem::path& path, const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size % kRecordSize != 0) return false;
    // Non-blocking: a FIFO swapped in since the stat must not hold the command.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::array<char, kRecordSize> record{};
    std::size_t got = 0;
    while (got < record.size()) {
        const ssize_t n = ::read(fd, record.data() + got, record.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return std::string_view(record.data(), got).find('\0') != std::string_view::npos;
}

}  // namespace

CaseFileKind caseFileAt(const std::filesystem::path& target, const std::filesystem::path& varFile,
                        const std::filesystem::path& dir) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        // No file yet: a new setup or backup of text would be read as one at the next start.
        std::error_code ec;
        const auto where = std::filesystem::weakly_canonical(target, ec);
        if (ec) return CaseFileKind::None;
        if (where == std::filesystem::weakly_canonical(dir / kSetupFileName, ec))
            return CaseFileKind::Setup;
        if (where == std::filesystem::weakly_canonical(dir / kBackupFileName, ec))
            return CaseFileKind::Backup;
        return CaseFileKind::None;
    }
    if (sameFile(st, varFile)) return CaseFileKind::VarFileInUse;
    if (sameFile(st, dir / kSetupFileName)) return CaseFileKind::Setup;
    if (sameFile(st, dir / kBackupFileName)) return CaseFileKind::Backup;
    if (holdsCaseRecords(target, st)) return CaseFileKind::CaseRecords;
    return CaseFileKind::None;
}

}  // namespace difmix
