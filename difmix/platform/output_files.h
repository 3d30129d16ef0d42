// The output destinations of a model run that are not the screen: a text file that grows with
// every run (opened for appending), and the printer, which is the system's print spooler: the
// text of a run is handed to a command (DIFMIX_PRINTER, by default lpr) when the run is done,
// and the command prints it in the background.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/base/output_sink.h"

namespace difmix {

// Appends to a text file. A write that fails is remembered (and later writes dropped) until the
// caller, who asks failed() and tells the user, clears it.
class AppendFileSink final : public OutputSink {
  public:
    enum class OpenError { None, AccessDenied, Other };
    struct Opened {
        std::unique_ptr<AppendFileSink> sink;
        OpenError error = OpenError::None;
        std::string message;  // strerror of the failure
    };
    // Opens `path` for appending, creating it when missing. A directory, or a name the user may
    // not write, is AccessDenied.
    static Opened open(const std::filesystem::path& path);

    ~AppendFileSink() override;
    AppendFileSink(const AppendFileSink&) = delete;
    AppendFileSink& operator=(const AppendFileSink&) = delete;

    void write(std::string_view text) override;
    // The error text of the first failed write, if any.
    const std::optional<std::string>& failed() const { return failed_; }
    void clearFailure() { failed_.reset(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    AppendFileSink(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::filesystem::path path_;
    std::optional<std::string> failed_;
};

// Print jobs: each is the print command started in the background on a text of its own, held
// in an unnamed temporary file that is the command's standard input. Nothing here waits for a
// command: a slow or stuck spooler costs its own print and nothing else. A job printed when its
// command exits 0 having read the whole text; otherwise the text goes to the keep file, so that
// nothing is lost, and the user is told.
class PrintJobs {
  public:
    // `keepFile` receives the texts that could not be printed.
    explicit PrintJobs(std::filesystem::path keepFile) : keepFile_(std::move(keepFile)) {}
    // Commands still running are left to finish on their own.
    ~PrintJobs();
    PrintJobs(const PrintJobs&) = delete;
    PrintJobs& operator=(const PrintJobs&) = delete;

    // Starts `command` (through the shell) on `text`. Nothing when it started; otherwise the
    // message for the user (the text is then in the keep file).
    std::optional<std::string> start(const std::string& command, std::string_view text);
    // The messages of the jobs that ended without printing since the last call, in the order
    // they were started.
    std::vector<std::string> ended();
    // How many commands are still running (those that have ended wait for ended()).
    std::size_t running() const;

  private:
    struct Job {
        int pid;
        int text;  // the temporary file, shared with the command (its read position too)
        std::int64_t size;
        std::string command;
    };
    // The text goes to the keep file; the message says where it is.
    std::string keep(const std::string& command, int text);

    std::filesystem::path keepFile_;
    std::vector<Job> jobs_;
};

// The printer: collects the text of a run and hands it to the print command at flush().
class PrinterSink final : public OutputSink {
  public:
    static constexpr std::string_view kDefaultCommand = "lpr";
    static constexpr std::string_view kKeepFileName = "printer.out";

    // `command` runs through the shell as one of `jobs`.
    PrinterSink(std::string command, PrintJobs& jobs) : command_(std::move(command)), jobs_(jobs) {}
    // The command named by DIFMIX_PRINTER, or lpr.
    static std::string commandFromEnvironment();

    void write(std::string_view text) override { pending_.append(text); }
    // Starts the command on what was written since the last flush, without waiting for it.
    // Nothing when it started (or there was nothing new); otherwise the message for the user:
    // the text then went to the keep file instead.
    std::optional<std::string> flush();

  private:
    std::string command_;
    PrintJobs& jobs_;
    std::string pending_;
};

}  // namespace difmix
