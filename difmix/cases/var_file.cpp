// VAR file access through POSIX descriptors: pread/pwrite at record offsets, so that a
// record is written exactly where it belongs and nothing else in the file moves.
#include "difmix/cases/var_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace difmix {

// Keeps one descriptor to a file of fixed-size records and turns each failure into a ready-made
// message. Both opens store the descriptor only after their checks have passed, so a failed open
// leaves the object closed. Reads and writes turn an index into a byte offset and loop until the
// whole record is transferred. Before changing anything, writeCase and truncate go through
// stillWritable, which compares the path with the held descriptor. The file's size is asked of the
// system each time instead of being cached.
FileError fileError(std::string_view verb, const std::filesystem::path& name, int err) {
    return {"cannot " + std::string(verb) + " " + name.string() + ": " + std::strerror(err)};
}

// The error_code overloads keep a missing or unreadable path from throwing. A directory also
// yields nothing, because it is not a regular file.
std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

// The source is left with descriptor -1, so its destructor does not close the file that now
// belongs to this object.
VarFile::VarFile(VarFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      readOnly_(other.readOnly_),
      path_(std::move(other.path_)),
      name_(std::move(other.name_)),
      error_(std::move(other.error_)),
      faults_(other.faults_) {}

VarFile& VarFile::operator=(VarFile&& other) noexcept {
    // Without this test, self-assignment would close the very descriptor it is meant to keep.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        readOnly_ = other.readOnly_;
        path_ = std::move(other.path_);
        name_ = std::move(other.name_);
        error_ = std::move(other.error_);
        faults_ = other.faults_;
    }
    return *this;
}

VarFile::~VarFile() {
    close();
}

VarFile::OpenStatus VarFile::open(const std::filesystem::path& path, bool create) {
    // Reopening drops the earlier file first, so the object is closed whenever this open does not
    // succeed.
    close();
    path_ = path;
    name_ = path.string();
    readOnly_ = false;
    const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
    const int planted = plantedFault(faults_, FileFaults::Op::Open);
    // A planted fault stands in for the system call. In that case errno was not set, which is why
    // the code below takes the planted number instead.
    const int fd = planted != 0 ? -1 : ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        const int err = planted != 0 ? planted : errno;
        error_ = fileError(create ? "create" : "open", name_, err);
        // With create set, ENOENT means that even creation failed, for instance because a parent
        // directory is absent, so it counts as Failed.
        return err == ENOENT && !create ? OpenStatus::Missing : OpenStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error_ = fileError("open", name_, errno);
        ::close(fd);
        return OpenStatus::Failed;
    }
    // An empty file passes, since 0 is a multiple of the record size; a newly created file
    // therefore opens with no cases. NotVarFile leaves error_ unchanged.
    if (!S_ISREG(st.st_mode) || !isVarFileSize(static_cast<std::uintmax_t>(st.st_size))) {
        ::close(fd);
        return OpenStatus::NotVarFile;
    }
    fd_ = fd;
    return OpenStatus::Opened;
}

VarFile::OpenStatus VarFile::openReadOnly(const std::filesystem::path& path,
                                          std::string shownName) {
    close();
    path_ = path;
    name_ = shownName.empty() ? path.string() : std::move(shownName);
    readOnly_ = true;
    // Non-blocking, so that a name that turns out to be a FIFO or a device cannot hang the
    // open before it is refused as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        error_ = fileError("open", name_, err);
        return err == ENOENT ? OpenStatus::Missing : OpenStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The message is built before the descriptor is closed, because close may overwrite errno.
        error_ = fileError("open", name_, errno);
        ::close(fd);
        return OpenStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = S_ISDIR(st.st_mode) ? fileError("open", name_, EISDIR)
                                     : FileError{"cannot open " + name_ + ": not a regular file"};
        ::close(fd);
        return OpenStatus::Failed;
    }
    if (!isVarFileSize(static_cast<std::uintmax_t>(st.st_size))) {
        ::close(fd);
        return OpenStatus::NotVarFile;
    }
    fd_ = fd;
    return OpenStatus::Opened;
}

void VarFile::close() {
    if (fd_ >= 0) ::close(fd_);
    // Resetting to -1 makes a second close harmless, including the one from the destructor.
    fd_ = -1;
}

std::optional<std::int64_t> VarFile::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

int VarFile::caseCount() const {
    const auto s = size();
    if (!s) return 0;
    // Integer division drops a partial last record: 2764 bytes give 2 cases, with 500 bytes left
    // over.
    const std::int64_t n = *s / static_cast<std::int64_t>(kRecordSize);
    return n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
}

std::optional<FileError> VarFile::readCase(int index, RecordBytes& record) const {
    if (fd_ < 0) return fileError("read", name_, EBADF);
    if (index < 0 || index >= kMaxCases || index >= caseCount())
        return FileError{"cannot read " + name_ + ": no case " + std::to_string(index + 1)};
    // Planted faults are consulted only once the index has been accepted, so a bad index is
    // reported as such.
    if (const int planted = plantedFault(faults_, FileFaults::Op::Read))
        return fileError("read", name_, planted);
    // Index 2 starts at byte 2264. Passing the offset to pread explicitly means that no shared
    // file position has to be maintained.
    const off_t at = static_cast<off_t>(index) * static_cast<off_t>(kRecordSize);
    std::size_t done = 0;
    while (done < record.size()) {
        // A call may deliver less than was asked. If the first returns 1000 of 1132 bytes, the
        // next asks for 132 at 1000 bytes past the record's start.
        const ssize_t n =
            ::pread(fd_, record.data() + done, record.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fileError("read", name_, errno);
        // The file shrank under us: the record is not there any more.
        if (n == 0)
            return FileError{"cannot read " + name_ + ": the file ends inside case " +
                             std::to_string(index + 1)};
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

// Needs an open descriptor; both callers check that first.
std::optional<FileError> VarFile::stillWritable(std::string_view verb) const {
    struct stat held {
    }, named{};
    if (::fstat(fd_, &held) != 0) return fileError(verb, name_, errno);
    if (::stat(path_.c_str(), &named) != 0) return fileError(verb, name_, errno);
    // Device and inode together identify a file, so a different file under the same path is
    // noticed even if its contents are equal.
    if (held.st_dev != named.st_dev || held.st_ino != named.st_ino)
        return FileError{"cannot " + std::string(verb) + " " + name_ +
                         ": another file has taken its name"};
    // AT_EACCESS tests the effective user and group, the ones a real open would use, rather than
    // the real ones.
    if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
        return fileError(verb, name_, errno);
    return std::nullopt;
}

std::optional<FileError> VarFile::writeCase(int index, const RecordBytes& record) {
    if (fd_ < 0) return fileError("write", name_, EBADF);
    if (readOnly_) return FileError{"cannot write " + name_ + ": opened for reading only"};
    if (auto e = stillWritable("write")) return e;
    const auto s = size();
    // The descriptor is known to be open here, so an empty size means fstat failed and errno is
    // its error.
    if (!s) return fileError("write", name_, errno);
    // Never write into something that is not a whole number of records.
    if (!isVarFileSize(static_cast<std::uintmax_t>(*s)))
        return FileError{"cannot write " + name_ + ": not a VAR file any more"};
    if (index >= kMaxCases)
        return FileError{"cannot write " + name_ + ": a VAR file holds at most " +
                         std::to_string(kMaxCases) + " cases"};
    // An index equal to the count is allowed and appends. With 3 cases, 0 to 3 are accepted and 4
    // is refused as case 5.
    if (index < 0 || index > caseCount())
        return FileError{"cannot write " + name_ + ": no case " + std::to_string(index + 1)};
    if (const int planted = plantedFault(faults_, FileFaults::Op::Write))
        return fileError("write", name_, planted);
    const off_t at = static_cast<off_t>(index) * static_cast<off_t>(kRecordSize);
    std::size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = ::pwrite(fd_, record.data() + done, record.size() - done,
                                   at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved at once, because the ftruncate below may change errno.
            const int err = errno;
            // A partly appended record would make the file unreadable: cut it off again.
            if (index == static_cast<int>(*s / static_cast<std::int64_t>(kRecordSize))) {
                // Restores the size measured before the write. Only an append is undone this way;
                // a failed overwrite may leave the record partly new.
                if (::ftruncate(fd_, *s) != 0) {
                    // the write error is the one worth reporting
                }
            }
            return fileError("write", name_, err);
        }
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

std::optional<FileError> VarFile::truncate(int count) {
    if (fd_ < 0) return fileError("truncate", name_, EBADF);
    if (readOnly_) return FileError{"cannot truncate " + name_ + ": opened for reading only"};
    if (auto e = stillWritable("truncate")) return e;
    // The count is a number of records to keep, so the current count is valid and leaves the
    // length as it is.
    if (count < 0 || count > caseCount())
        return FileError{"cannot truncate " + name_ + ": no case " + std::to_string(count)};
    if (const int planted = plantedFault(faults_, FileFaults::Op::Write))
        return fileError("truncate", name_, planted);
    const off_t length = static_cast<off_t>(count) * static_cast<off_t>(kRecordSize);
    // An interrupted call is simply repeated, since setting the same length again has the same
    // result.
    while (::ftruncate(fd_, length) != 0)
        if (errno != EINTR) return fileError("truncate", name_, errno);
    return std::nullopt;
}

}  // namespace difmix
