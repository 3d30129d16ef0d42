// The checked stream of a figure file: fopencookie over the file's descriptor.
#include "difmix/plot/checked_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "difmix/plot/figure_drawer.h"

namespace difmix::plot {

std::variant<std::unique_ptr<CheckedFile>, int> CheckedFile::open(const std::filesystem::path& file,
                                                                  Writer writer) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    std::unique_ptr<CheckedFile> f(new CheckedFile(fd, writer ? writer : ::write));
    const cookie_io_functions_t io{nullptr, &CheckedFile::write, nullptr, &CheckedFile::close};
    f->stream_ = ::fopencookie(f.get(), "w", io);
    if (!f->stream_) {
        const int error = errno;
        ::close(fd);
        f->closed_ = true;
        return error;
    }
    return f;
}

CheckedFile::CheckedFile(int fd, Writer writer) : fd_(fd), writer_(writer) {}

CheckedFile::~CheckedFile() {
    if (!closed_) finish();
}

int CheckedFile::finish() {
    // fclose flushes and calls `close` below, which closes the descriptor.
    if (!closed_ && std::fclose(stream_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
    closed_ = true;
    return error_;
}

std::string_view CheckedFile::tail() const {
    return {tail_.data(), tailSize_};
}

// A failed write gives 0, never -1: stdio takes the result of a cookie's write as a count, and
// on a direct write of a large block a negative one sends it reading past the caller's data.
ssize_t CheckedFile::write(void* self, const char* data, std::size_t size) {
    auto& f = *static_cast<CheckedFile*>(self);
    if (f.error_ != 0) return 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = f.writer_(f.fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            f.error_ = n < 0 ? errno : ENOSPC;
            return 0;
        }
        done += static_cast<std::size_t>(n);
    }
    // Keep the last bytes of the file.
    if (size >= f.tail_.size()) {
        std::memcpy(f.tail_.data(), data + size - f.tail_.size(), f.tail_.size());
        f.tailSize_ = f.tail_.size();
    } else {
        const std::size_t keep = std::min(f.tailSize_, f.tail_.size() - size);
        std::memmove(f.tail_.data(), f.tail_.data() + f.tailSize_ - keep, keep);
        std::memcpy(f.tail_.data() + keep, data, size);
        f.tailSize_ = keep + size;
    }
    return static_cast<ssize_t>(size);
}

int CheckedFile::close(void* self) {
    auto& f = *static_cast<CheckedFile*>(self);
    f.closed_ = true;
    if (::close(f.fd_) != 0 && f.error_ == 0) f.error_ = errno;
    return f.error_ == 0 ? 0 : -1;
}

bool endsWhole(FigureFormat format, std::string_view tail) {
    if (format == FigureFormat::Png)
        return tail.ends_with(std::string_view("IEND\xAE\x42\x60\x82"));
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
        tail.remove_suffix(1);
    return tail.ends_with(format == FigureFormat::Pdf ? "%%EOF" : "</svg>");
}

}  // namespace difmix::plot
