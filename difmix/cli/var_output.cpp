// Whole-file writes of VAR files.
#include "difmix/cli/var_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "difmix/cases/var_file.h"
#include "difmix/cli/show_report.h"

namespace difmix::cli {

namespace fs = std::filesystem;

fs::path inFolder(const fs::path& dir, const std::string& name) {
    fs::path p(name);
    // A relative `dir` gives a relative result: "sub" and "a.var" give "sub/a.var". An absolute
    // name drops `dir` altogether.
    return p.is_relative() ? dir / p : p;
}

// `bytes` keeps its old content when the open fails, but can hold the first few records when a
// later read fails, so it is usable only when nothing is returned.
std::optional<std::string> readVarBytes(const fs::path& path, const std::string& shownName,
                                        std::string& bytes) {
    VarFile file;
    switch (file.openReadOnly(path, shownName)) {
        case VarFile::OpenStatus::Missing:
        case VarFile::OpenStatus::Failed:
            return file.error().message;
        case VarFile::OpenStatus::NotVarFile:
            // The size is asked for again only for the message, and a size that cannot be had
            // shows as 0.
            return printable(shownName) + ": probably not a VAR file (" +
                   std::to_string(fileSize(path).value_or(0)) +
                   " bytes is not a whole number of 1132-byte cases)";
        case VarFile::OpenStatus::Opened:
            break;
    }
    const int count = file.caseCount();
    bytes.clear();
    // Reserving for the whole file keeps the appends below from reallocating: 3 cases take 3 *
    // 1132 = 3396 bytes.
    bytes.reserve(static_cast<std::size_t>(count) * kRecordSize);
    RecordBytes record{};
    for (int i = 0; i < count && i < kMaxCases; ++i) {
        if (auto error = file.readCase(i, record)) return error->message;
        bytes.append(record.begin(), record.end());
    }
    return std::nullopt;
}

namespace {

std::string systemError(std::string_view verb, const std::string& name, int err) {
    return "cannot " + std::string(verb) + " " + printable(name) + ": " + std::strerror(err);
}

// One write() may take only part of the data: if 600 of 1000 bytes go out, the next round offers
// the remaining 400. A signal before any byte is written (EINTR) only repeats the call. On false,
// errno still holds the cause for the caller.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> writeWholeFile(const fs::path& path, const std::string& shownName,
                                          std::string_view bytes, bool mustBeNew) {
    fs::path target = path;
    std::error_code ec;
    // Renaming over a symbolic link would replace the link itself, so the file it leads to becomes
    // the target. A link that leads nowhere cannot be resolved and stays the target.
    if (!mustBeNew && fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::canonical(path, ec);
        if (!ec) target = resolved;
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // stat() follows links and reports a dangling one as missing; the second test makes such a
    // name count as taken too.
    if (mustBeNew && (exists || fs::is_symlink(fs::symlink_status(path, ec))))
        return printable(shownName) + " exists already";
    // Without this a rename could put a plain file in the place of a device or FIFO.
    if (exists && !S_ISREG(old.st_mode))
        return "cannot write " + printable(shownName) + ": not a regular file";

    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // The temporary file must be in the target's own folder, because rename() and link() do not
    // work across file systems. For "cases.var" the pattern is ".cases.var.XXXXXX", whose last six
    // characters mkstemp() fills in.
    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return systemError("write", shownName, errno);
    const fs::path temp(tmpl);
    // The error number arrives as an argument, taken before close() and unlink() can overwrite
    // errno.
    const auto failWith = [&](int err) -> std::optional<std::string> {
        ::close(fd);
        ::unlink(temp.c_str());
        return systemError("write", shownName, err);
    };
    // mkstemp() creates the file for its owner alone, so the mode has to be set: the old file's
    // bits, or for a new file what the umask leaves of 0666, such as 0644 with umask 022.
    const mode_t mode = exists ? (old.st_mode & 07777) : [] {
        // umask() can only be read by setting it, so it is put back at once. It belongs to the
        // whole process, not to this call.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    if (::fchmod(fd, mode) != 0) return failWith(errno);
    if (!writeAll(fd, bytes)) return failWith(errno);
    // The data must reach the disk before the name does, or a crash could leave the final name on
    // an incomplete file.
    if (::fsync(fd) != 0) return failWith(errno);
    // A late write error can show up only here. `failWith` does not fit, since it would close the
    // descriptor a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return systemError("write", shownName, err);
    }
    if (mustBeNew) {
        // link() refuses a name that appeared meanwhile, where rename() would replace it.
        if (::link(temp.c_str(), target.c_str()) != 0) {
            const int err = errno;
            ::unlink(temp.c_str());
            // The name was free at the check above but has been taken since, so the message is the
            // same as there.
            if (err == EEXIST) return printable(shownName) + " exists already";
            return systemError("write", shownName, err);
        }
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return systemError("write", shownName, err);
    }
    return std::nullopt;
}

std::optional<std::string> lockFolderOf(const fs::path& path, FolderLock& lock) {
    fs::path dir = path.parent_path();
    // A bare file name has no parent path, and its folder is the current one.
    if (dir.empty()) dir = ".";
    const FolderLock::Result r = lock.acquire(dir);
    switch (r.status) {
        case FolderLock::Status::Locked:
            return std::nullopt;
        case FolderLock::Status::InUse:
            // The holder's process number lets the user find the session to end.
            return "DIFMIX (process " + std::to_string(r.holder) +
                   ") is working in the folder of this VAR file: end it first, so that it does "
                   "not write its own copy of a case over the change";
        case FolderLock::Status::Failed:
            break;
    }
    return r.error;
}

}  // namespace difmix::cli
