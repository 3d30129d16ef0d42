// Appending to a text file and printing through the spooler.
#include "difmix/platform/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace difmix {

AppendFileSink::Opened AppendFileSink::open(const std::filesystem::path& path) {
    Opened result;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int e = errno;
        result.error = (e == EACCES || e == EISDIR || e == EPERM || e == EROFS)
                           ? OpenError::AccessDenied
                           : OpenError::Other;
        result.message = std::strerror(e);
        return result;
    }
    // A name that opens but is no regular file (a FIFO, a device) would block or vanish.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.error = OpenError::AccessDenied;
        result.message = "not a regular file";
        return result;
    }
    result.sink.reset(new AppendFileSink(fd, path));
    return result;
}

AppendFileSink::~AppendFileSink() {
    ::close(fd_);
}

void AppendFileSink::write(std::string_view text) {
    if (failed_) return;
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = std::string(std::strerror(errno));
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string PrinterSink::commandFromEnvironment() {
    const char* c = std::getenv("DIFMIX_PRINTER");
    return c && *c ? std::string(c) : std::string(kDefaultCommand);
}

std::optional<std::string> PrinterSink::flush() {
    if (pending_.empty()) return std::nullopt;
    const std::string text = std::exchange(pending_, {});
    bool printed = false;
    // A print command that ends early must not kill the program with SIGPIPE.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    // Whatever the command says would land on the terminal the sheet is drawn on.
    const std::string quiet = "exec >/dev/null 2>&1; " + command_;
    if (FILE* pipe = ::popen(quiet.c_str(), "w")) {
        const bool written = std::fwrite(text.data(), 1, text.size(), pipe) == text.size();
        const int status = ::pclose(pipe);
        printed = written && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    if (printed) return std::nullopt;
    AppendFileSink::Opened keep = AppendFileSink::open(keepFile_);
    if (keep.sink) keep.sink->write(text);
    const std::string kept = keep.sink && !keep.sink->failed()
                                 ? "output kept in " + keepFile_.filename().string()
                                 : "output lost: cannot write " + keepFile_.filename().string();
    return "Printer command " + command_ + " failed; " + kept + " ~<key~>";
}

}  // namespace difmix
