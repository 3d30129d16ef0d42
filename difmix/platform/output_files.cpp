// Appending to a text file and printing through the spooler.
#include "difmix/platform/output_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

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
    return jobs_.start(command_, text);
}

namespace {

// An unnamed file holding `text`, read position at its start; -1 when none can be made.
int unnamedTextFile(std::string_view text) {
    const char* tmp = std::getenv("TMPDIR");
    std::string name =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/difmix-print-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    for (std::string_view rest = text; !rest.empty();) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Starts the shell on `command` with `input` as its standard input and its output thrown away
// (whatever it says would land on the terminal the sheet is drawn on), in a process group of its
// own, so that a hangup of the terminal does not cut a print short. 0 when it cannot be started.
pid_t startCommand(const std::string& command, int input) {
    const std::string quiet = "exec >/dev/null 2>&1; " + command;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    // The shell's own signal dispositions, not the ones the sheet set for itself.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string sh = "/bin/sh", dashC = "-c", script = quiet;
    char* argv[] = {sh.data(), dashC.data(), script.data(), nullptr};
    pid_t pid = 0;
    const int e = ::posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return e == 0 ? pid : 0;
}

}  // namespace

PrintJobs::~PrintJobs() {
    for (const Job& job : jobs_) ::close(job.text);
}

std::string PrintJobs::keep(const std::string& command, int text) {
    AppendFileSink::Opened keepFile = AppendFileSink::open(keepFile_);
    bool kept = keepFile.sink != nullptr;
    if (kept) {
        std::vector<char> buffer(1 << 16);
        for (off_t at = 0;;) {
            const ssize_t n = text < 0 ? 0 : ::pread(text, buffer.data(), buffer.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) kept = false;
            if (n <= 0) break;
            keepFile.sink->write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            at += n;
        }
        kept = kept && !keepFile.sink->failed();
    }
    const std::string where = kept ? "output kept in " + keepFile_.filename().string()
                                   : "output lost: cannot write " + keepFile_.filename().string();
    return "Printer command " + command + " failed; " + where + " ~<key~>";
}

std::optional<std::string> PrintJobs::start(const std::string& command, std::string_view text) {
    const int fd = unnamedTextFile(text);
    const pid_t pid = fd < 0 ? 0 : startCommand(command, fd);
    if (pid > 0) {
        jobs_.push_back({pid, fd, static_cast<std::int64_t>(text.size()), command});
        return std::nullopt;
    }
    if (fd >= 0) ::close(fd);
    // Without a file or a command there is only the keep file: straight to it.
    AppendFileSink::Opened keepFile = AppendFileSink::open(keepFile_);
    if (keepFile.sink) keepFile.sink->write(text);
    const bool kept = keepFile.sink && !keepFile.sink->failed();
    return "Printer command " + command + " failed; " +
           (kept ? "output kept in " + keepFile_.filename().string()
                 : "output lost: cannot write " + keepFile_.filename().string()) +
           " ~<key~>";
}

std::size_t PrintJobs::running() const {
    std::size_t n = 0;
    for (const Job& job : jobs_) {
        siginfo_t info{};
        // A look that leaves the ended command to be collected by ended().
        if (::waitid(P_PID, static_cast<id_t>(job.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == 0)
            ++n;
    }
    return n;
}

std::vector<std::string> PrintJobs::ended() {
    std::vector<std::string> messages;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        int status = 0;
        const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        // The command shares the file's read position: one that stopped reading early (a
        // spooler that gave up) has not printed the whole text, whatever its status says.
        const off_t read = ::lseek(it->text, 0, SEEK_CUR);
        const bool printed =
            done == it->pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && read >= it->size;
        if (!printed) messages.push_back(keep(it->command, it->text));
        ::close(it->text);
        it = jobs_.erase(it);
    }
    return messages;
}

}  // namespace difmix
