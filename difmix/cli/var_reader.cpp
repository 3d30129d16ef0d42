// Read-only VAR file access with pread at record offsets.
#include "difmix/cli/var_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace difmix::cli {

VarReader::~VarReader() {
    if (fd_ >= 0) ::close(fd_);
}

VarReader::Status VarReader::open(const std::filesystem::path& path, const std::string& shownName) {
    name_ = shownName;
    // Non-blocking, so that a name that turns out to be a FIFO or a device cannot hang the
    // command before it is refused as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error_ = fileError("open", shownName, errno);
        return Status::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error_ = fileError("open", shownName, errno);
        ::close(fd);
        return Status::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = {"cannot open " + shownName + ": " +
                  (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file")};
        ::close(fd);
        return Status::Failed;
    }
    fd_ = fd;
    size_ = static_cast<std::uintmax_t>(st.st_size);
    if (!isVarFileSize(size_)) return Status::NotVarFile;
    const std::uintmax_t records = size_ / kRecordSize;
    // Record indexes are 16-bit: records beyond the last index cannot be reached.
    count_ =
        records > static_cast<std::uintmax_t>(kMaxCases) ? kMaxCases : static_cast<int>(records);
    return Status::Opened;
}

std::optional<FileError> VarReader::readCase(int index, RecordBytes& record) const {
    if (fd_ < 0 || index < 0 || index >= count_) return fileError("read", name_, EINVAL);
    const off_t offset = static_cast<off_t>(index) * static_cast<off_t>(kRecordSize);
    std::size_t done = 0;
    while (done < kRecordSize) {
        const ssize_t n = ::pread(fd_, record.data() + done, kRecordSize - done,
                                  offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fileError("read", name_, errno);
        }
        // The file shrank under us: the record is not there any more.
        if (n == 0)
            return FileError{"cannot read " + name_ + ": the file ends inside case " +
                             std::to_string(index + 1)};
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

}  // namespace difmix::cli
