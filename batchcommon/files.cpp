// Opening the UDF and the report with POSIX calls: non-blocking opens so that a FIFO cannot
// hang the program, fstat to refuse what is not a regular file and to compare the two files,
// and buffers that remember why a read or write failed.
#include "batchcommon/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace batch {
namespace {

// Refuses what is not a regular file; the descriptor is closed then.
FileProblem checkRegular(int fd, struct stat& st) {
    // The open descriptor is examined rather than the name, so the answer holds for the very file
    // that will be used. The caller takes device and inode from st, and closes fd itself when a
    // problem comes back.
    if (::fstat(fd, &st) != 0) return {FileProblem::Kind::System, errno};
    if (S_ISDIR(st.st_mode)) return {FileProblem::Kind::System, EISDIR};
    if (!S_ISREG(st.st_mode)) return {FileProblem::Kind::NotRegular, 0};
    return {};
}

// Setting the descriptor to -1 makes a second call harmless and tells the buffers that no file is
// open.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::string FileProblem::reason() const {
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::NotRegular:
            return "not a regular file";
        case Kind::SameAsUdf:
            return "is the UDF itself";
        case Kind::SameAsReport:
            return "is the report itself";
        case Kind::System:
            break;
    }
    return std::strerror(error);
}

UdfFile::~UdfFile() {
    closeFd(buf_.fd);
}

FileProblem UdfFile::open(const std::string& name) {
    closeFd(buf_.fd);
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before checkRegular
    // could refuse it.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {FileProblem::Kind::System, errno};
    struct stat st {};
    if (const FileProblem problem = checkRegular(fd, st)) {
        ::close(fd);
        return problem;
    }
    buf_.reset(fd);
    // A stream that reached the end of an earlier file still has its end and fail bits set, and
    // would read nothing from the new one.
    stream_.clear();
    device_ = st.st_dev;
    inode_ = st.st_ino;
    return {};
}

UdfFile::Buffer::int_type UdfFile::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fd < 0) return traits_type::eof();
    start += egptr() - eback();
    for (;;) {
        const ssize_t n = ::read(fd, data.data(), data.size());
        if (n > 0) {
            setg(data.data(), data.data(), data.data() + n);
            return traits_type::to_int_type(data[0]);
        }
        // A signal can interrupt a read before any byte arrives; that is neither an end nor a
        // failure, so the read is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        return traits_type::eof();
    }
}

UdfFile::Buffer::pos_type UdfFile::Buffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode which) {
    // tellg asks for offset 0 from the current position and seekg to a saved position goes through
    // seekpos, so going back to a mark needs no other direction.
    if (dir != std::ios_base::cur) return pos_type(off_type(-1));
    return seekpos(pos_type(start + (gptr() - eback()) + off), which);
}

UdfFile::Buffer::pos_type UdfFile::Buffer::seekpos(pos_type pos, std::ios_base::openmode which) {
    const off_type target = pos;
    if (fd < 0 || !(which & std::ios_base::in) || target < 0) return pos_type(off_type(-1));
    const off_type inBuffer = target - start;
    // A target within the block only moves the read pointer, without a system call. With start
    // 65536 and 1000 bytes held, target 66000 is byte 464 of the block.
    if (inBuffer >= 0 && inBuffer <= egptr() - eback()) {
        setg(eback(), eback() + inBuffer, egptr());
        return pos;
    }
    if (::lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) return pos_type(off_type(-1));
    start = static_cast<off_t>(target);
    // An empty get area makes the next read call underflow, which fills the block from the new
    // offset.
    setg(data.data(), data.data(), data.data());
    return pos;
}

ReportFile::~ReportFile() {
    // The buffered text must go out while the descriptor is still open. An error found here
    // reaches nobody, so a caller who needs to know calls finish() first.
    finish();
    closeFd(buf_.fd);
}

FileProblem ReportFile::create(const std::string& name, const UdfFile& udf) {
    closeFd(buf_.fd);
    // Not truncated yet: the file must first be shown to be neither special nor the UDF.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A FIFO without a reader answers ENXIO to a non-blocking open for writing.
        if (errno == ENXIO) return {FileProblem::Kind::NotRegular, 0};
        return {FileProblem::Kind::System, errno};
    }
    struct stat st {};
    FileProblem problem = checkRegular(fd, st);
    // Device and inode match even if the UDF is reached by another name or a link. This relies on
    // the UDF being open already, as isFile is false otherwise.
    if (!problem && udf.isFile(st.st_dev, st.st_ino)) {
        problem = {FileProblem::Kind::SameAsUdf, 0};
    }
    // Emptying the file comes after every check, so a refused file keeps its contents.
    if (!problem && ::ftruncate(fd, 0) != 0) problem = {FileProblem::Kind::System, errno};
    if (problem) {
        ::close(fd);
        return problem;
    }
    buf_.fd = fd;
    buf_.error = 0;
    return {};
}

bool ReportFile::Buffer::drain() {
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    // A write may take only part of the text: if 40000 of 65536 bytes go out, the next round sends
    // the other 25536. Once an error is held nothing more is written, so the first errno is the
    // one kept.
    while (left > 0 && error == 0 && fd >= 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The buffer is emptied after a failure too; the text is dropped then, but later output still
    // has room.
    setp(data.data(), data.data() + data.size());
    return error == 0;
}

ReportFile::Buffer::int_type ReportFile::Buffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // When c is the end marker there is no character to store, and returning it unchanged would
    // look like a failure.
    return traits_type::not_eof(c);
}

int ReportFile::finish() {
    stream_.flush();
    // A stream already in a failed state may ignore flush(), so the buffer is drained directly as
    // well; after a good flush there is nothing left to write.
    buf_.drain();
    return buf_.error;
}

std::string cannotWrite(std::string_view program, std::string_view name, int error) {
    std::string line(program);
    line += ": cannot write ";
    line += name;
    line += ": ";
    // With no errno recorded, the general input/output error is shown, as the text for 0 would
    // speak of success.
    line += std::strerror(error != 0 ? error : EIO);
    return line;
}

}  // namespace batch
