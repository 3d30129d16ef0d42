// Start-up, switching, Save and Discard on the files of the working folder.
#include "difmix/cases/workspace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "difmix/cases/fresh_file.h"

namespace difmix {

namespace {

FileOutcome failed(const FileError& e) {
    return {FileOutcome::Kind::Failed, {e.message}};
}

FileOutcome notVarFile() {
    return {FileOutcome::Kind::NotVarFile, {std::string(kNotVarFileMessage)}};
}

FileOutcome corrupted() {
    return {FileOutcome::Kind::Corrupted,
            {std::string(kCorruptedMessage), std::string(kTerminateMessage)}};
}

// A file descriptor closed on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// "*.var" as the user means it: the extension in any letter case.
bool hasVarExtension(std::string_view n) {
    if (n.size() <= 4) return false;
    const std::string_view ext = n.substr(n.size() - 4);
    return ext[0] == '.' && (ext[1] | 0x20) == 'v' && (ext[2] | 0x20) == 'a' &&
           (ext[3] | 0x20) == 'r';
}

}  // namespace

namespace {

// Copies what is left of `in` to the end of `out` and closes `out`.
std::optional<FileError> copyContents(int in, Fd& out, const std::filesystem::path& from,
                                      const std::filesystem::path& to) {
    // In-kernel copying first; a plain read/write loop where that is not possible.
    bool kernel = true;
    for (;;) {
        if (kernel) {
            const ssize_t n = ::copy_file_range(in, nullptr, out.fd, nullptr, 1 << 30, 0);
            if (n > 0) continue;
            if (n == 0) break;
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                return fileError("write", to, errno);
            kernel = false;
        }
        static thread_local std::vector<char> buffer(1 << 20);
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fileError("read", from, errno);
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return fileError("write", to, errno);
            done += w;
        }
    }
    const int closed = ::close(std::exchange(out.fd, -1));
    if (closed != 0) return fileError("write", to, errno);
    return std::nullopt;
}

// Copies `from` over the existing file `to`, in place.
std::optional<FileError> copyIntoFile(const std::filesystem::path& from,
                                      const std::filesystem::path& to) {
    Fd in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) return fileError("read", from, errno);
    Fd out{::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
    if (out.fd < 0) return fileError("write", to, errno);
    return copyContents(in.fd, out, from, to);
}

}  // namespace

std::optional<FileError> copyWholeFile(const std::filesystem::path& from,
                                       const std::filesystem::path& to) {
    Fd in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) return fileError("read", from, errno);
    Fd out{createFreshFile(to)};
    if (out.fd < 0) return fileError("write", to, errno);
    // The copy is as open to others as the file: a private VAR file keeps a private backup,
    // and Discard, which puts the backup in the file's place, keeps the file's mode.
    struct stat st {};
    if (::fstat(in.fd, &st) == 0 && ::fchmod(out.fd, st.st_mode & 07777) != 0)
        return fileError("write", to, errno);
    return copyContents(in.fd, out, from, to);
}

std::string folderInUseMessage(pid_t holder) {
    return "This folder is in use by another DIFMIX (process " + std::to_string(holder) +
           ")  ~<key~>";
}

Workspace::Workspace(std::filesystem::path dir) : dir_(std::move(dir)) {
    // The current folder is kept as an empty path, so that file names (and the messages that
    // name them) come out as "kqzstuff.var" rather than "./kqzstuff.var".
    if (dir_ == ".") dir_.clear();
}

bool Workspace::isReservedName(std::string_view name) const {
    // A VAR file by the name of the backup or the setup file would be destroyed by them.
    const std::filesystem::path p = std::filesystem::path(name).lexically_normal();
    return p == kBackupFileName || p == kSetupFileName || p == kSetupTempFileName ||
           p == kLockFileName;
}

FileOutcome Workspace::startUp(CellTable& table, Config& config, PreviousValues& previous) {
    const FolderLock::Result lock = lock_.acquire(dir_);
    if (lock.status == FolderLock::Status::InUse)
        return {FileOutcome::Kind::InUse, {folderInUseMessage(lock.holder)}};
    if (lock.status == FolderLock::Status::Failed) return failed(FileError{lock.error});
    table.outputVariables().clear();
    const std::optional<SetupData> setup = readSetup(dir_);
    const SetupData data = setup.value_or(SetupData{});
    varFileName_ =
        isReservedName(data.varFileName) ? std::string(kDefaultVarFileName) : data.varFileName;
    caseIndex_ = data.caseIndex;
    startCell_ = data.currentCell;
    table.outputVariables() = data.outputVariables;

    // Say so before anything is rewritten: the setup file still names this file and its case.
    const auto size = fileSize(dir_ / varFileName_);
    if (size && !isVarFileSize(*size)) return notVarFile();
    return openVar(table, config, previous);
}

FileOutcome Workspace::openVar(CellTable& table, Config& config, PreviousValues& previous) {
    const std::filesystem::path path = dir_ / varFileName_;
    VarFile::OpenStatus status = var_.open(path, false);
    if (status == VarFile::OpenStatus::Missing) status = var_.open(path, true);
    if (status == VarFile::OpenStatus::NotVarFile) return notVarFile();
    if (status == VarFile::OpenStatus::Failed) return failed(var_.error());
    // Only an open VAR file may cut the setup to its running form: until then it holds the case,
    // cell and output variables of the last Save, and a file that will not open must not cost them.
    if (const int planted = plantedFault(faults_, FileFaults::Op::Write))
        return failed(fileError("write", dir_ / kSetupFileName, planted));
    if (auto e = writeSetup(dir_, runningSetupText(varFileName_))) return failed(*e);

    table.build();
    if (var_.caseCount() == 0) {
        // A new (or empty) file starts with one case holding exactly the defaults.
        caseIndex_ = 0;
        table.setTitle("");
        previous.reset();
        // The build keeps texts without a default (the halt value): only defaults stay.
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const auto cell = static_cast<CellNo>(c);
            if (!kCatalogue[c].defaultText.empty()) continue;
            table.setCellState(cell, CellState::Empty);
            table.clearValue(cell);
        }
        if (auto e = writeCase(0, table, config, previous)) return failed(*e);
    } else {
        if (caseIndex_ < 0 || caseIndex_ >= std::min(var_.caseCount(), kMaxCases)) caseIndex_ = 0;
        FileOutcome read = readCase(caseIndex_, table, config, previous);
        if (!read.ok()) return read;
        restoreCellStates(table);
    }
    if (const int planted = plantedFault(faults_, FileFaults::Op::Write))
        return failed(fileError("write", dir_ / kBackupFileName, planted));
    if (auto e = copyWholeFile(path, dir_ / kBackupFileName)) return failed(*e);
    clearNonIndependent(table);
    return {};
}

Workspace::NameCheck Workspace::checkVarFileName(std::string_view name) const {
    if (name.empty() || isReservedName(name)) return NameCheck::Invalid;
    const std::filesystem::path path = dir_ / name;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const auto size = fileSize(path);
        if (!size) return NameCheck::Invalid;  // a folder, or unreadable
        Fd fd{::open(path.c_str(), O_RDWR | O_CLOEXEC)};
        if (fd.fd < 0) return NameCheck::Invalid;
        return isVarFileSize(*size) ? NameCheck::Existing : NameCheck::NotVarFile;
    }
    Fd fd{::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (fd.fd < 0) return NameCheck::Invalid;
    ::unlink(path.c_str());
    return NameCheck::New;
}

std::vector<std::string> Workspace::varFileNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_.empty() ? "." : dir_, ec)) {
        const std::string n = e.path().filename().string();
        if (hasVarExtension(n) && e.is_regular_file(ec)) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

FileOutcome Workspace::switchTo(std::string_view name, CellTable& table, Config& config,
                                PreviousValues& previous) {
    var_.close();
    varFileName_ = std::string(name);
    table.outputVariables().clear();
    return openVar(table, config, previous);
}

std::optional<FileError> Workspace::writeCase(int index, const CellTable& table,
                                              const Config& config,
                                              const PreviousValues& previous) {
    const RecordBytes record = encodeCase(table, config, previous, &lastWrite_);
    return var_.writeCase(index, record);
}

FileOutcome Workspace::readCase(int index, CellTable& table, Config& config,
                                PreviousValues& previous) {
    RecordBytes record;
    if (auto e = var_.readCase(index, record)) return failed(*e);
    if (decodeCase(record, table, config, previous) == RecordStatus::Corrupted) return corrupted();
    return {};
}

std::optional<FileError> Workspace::saveAndQuit(const CellTable& table, const Config& config,
                                                const PreviousValues& previous,
                                                CellNo currentCell) {
    if (auto e = writeCurrentCase(table, config, previous)) return e;
    var_.close();
    SetupData data;
    data.varFileName = readSetupVarFileName(dir_).value_or(varFileName_);
    data.caseIndex = caseIndex_;
    data.currentCell = currentCell;
    data.outputVariables = table.outputVariables();
    if (const int planted = plantedFault(faults_, FileFaults::Op::Write))
        return fileError("write", dir_ / kSetupFileName, planted);
    if (auto e = writeSetup(dir_, fullSetupText(data))) return e;
    const std::filesystem::path backup = dir_ / kBackupFileName;
    if (const int planted = plantedFault(faults_, FileFaults::Op::Write))
        return fileError("delete", backup, planted);
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return fileError("delete", backup, errno);
    return std::nullopt;
}

std::optional<FileError> Workspace::discardAndQuit() {
    var_.close();
    const std::filesystem::path backup = dir_ / kBackupFileName;
    const std::filesystem::path path = dir_ / varFileName_;
    const auto cannotRestore = [&](const std::string& why) {
        return FileError{"cannot restore " + path.string() + ": " + why};
    };
    struct stat st {};
    if (::lstat(backup.c_str(), &st) != 0)
        return cannotRestore(backup.string() + ": " + std::strerror(errno));
    // A VAR file reached through a symbolic link is restored in the file the link leads to:
    // the link is the user's, and renaming over it would turn it into a copy while the real
    // file kept the work that was to be thrown away.
    std::filesystem::path target = path;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        target = std::filesystem::canonical(path, ec);
        if (ec) return cannotRestore(ec.message());
    }
    if (const int planted = plantedFault(faults_, FileFaults::Op::Write))
        return cannotRestore(std::strerror(planted));
    // Renaming over the VAR file replaces it in one step: it is never deleted before the
    // backup is known to be there.
    if (::rename(backup.c_str(), target.c_str()) == 0) return std::nullopt;
    if (errno != EXDEV) return cannotRestore(std::strerror(errno));
    // The VAR file lives on another file system: copy the backup over it instead.
    if (auto e = copyIntoFile(backup, target)) return e;
    if (::unlink(backup.c_str()) != 0) return fileError("delete", backup, errno);
    return std::nullopt;
}

}  // namespace difmix
