// The folder lock: an fcntl write lock on the whole of an empty lock file.
#include "difmix/cases/folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace difmix {

namespace {

// A holder that ends while we look removes its lock file; a few tries always see one state.
constexpr int kTries = 8;

FolderLock::Result failure(std::string_view verb, const std::filesystem::path& path, int err) {
    return {FolderLock::Status::Failed, 0,
            "cannot " + std::string(verb) + " " + path.string() + ": " + std::strerror(err)};
}

struct flock wholeFile(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // to the end, however long
    return fl;
}

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

FolderLock::Result FolderLock::acquire(const std::filesystem::path& dir) {
    if (held()) return {Status::Locked, 0, {}};
    const std::filesystem::path path = dir / kLockFileName;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return failure("create", path, errno);
        struct flock fl = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_SETLK, &fl) == 0) {
            // The lock counts only on the file that still has the name: a holder that just
            // ended removed the one we opened.
            struct stat mine {
            }, named{};
            if (::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
                fd_ = fd;
                path_ = path;
                return {Status::Locked, 0, {}};
            }
            ::close(fd);
            continue;
        }
        const int err = errno;
        if (err != EACCES && err != EAGAIN) {
            ::close(fd);
            return failure("lock", path, err);
        }
        struct flock who = wholeFile(F_WRLCK);
        const bool asked = ::fcntl(fd, F_GETLK, &who) == 0;
        ::close(fd);
        if (asked && who.l_type != F_UNLCK) return {Status::InUse, who.l_pid, {}};
        // The holder let go between our two questions: try again.
    }
    return failure("lock", path, EAGAIN);
}

void FolderLock::release() {
    if (fd_ < 0) return;
    // Removed while still locked, so that no one takes a lock on a file about to vanish.
    ::unlink(path_.c_str());
    ::close(std::exchange(fd_, -1));
}

}  // namespace difmix
