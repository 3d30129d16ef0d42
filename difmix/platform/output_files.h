// The output destinations of a model run that are not the screen: a text file that grows with
// every run (opened for appending), and the printer, which is the system's print spooler: the
// text of a run is piped to a command (DIFMIX_PRINTER, by default lpr) when the run is done.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "difmix/base/output_sink.h"

namespace difmix {

// Appends to a text file. A write that fails is remembered (and later writes dropped); the
// caller asks failed() and ends the program with the error as for any unexpected I/O error.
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
    const std::filesystem::path& path() const { return path_; }

  private:
    AppendFileSink(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::filesystem::path path_;
    std::optional<std::string> failed_;
};

// The printer: collects the text of a run and hands it to the print command at flush().
class PrinterSink final : public OutputSink {
  public:
    static constexpr std::string_view kDefaultCommand = "lpr";
    static constexpr std::string_view kKeepFileName = "printer.out";

    // `command` runs through the shell; `keepFile` receives the text when it cannot be printed.
    PrinterSink(std::string command, std::filesystem::path keepFile)
        : command_(std::move(command)), keepFile_(std::move(keepFile)) {}
    // The command named by DIFMIX_PRINTER, or lpr.
    static std::string commandFromEnvironment();

    void write(std::string_view text) override { pending_.append(text); }
    // Pipes what was written since the last flush to the command. Nothing when it printed;
    // otherwise the message for the user: the text then went to the keep file instead, so
    // nothing is lost.
    std::optional<std::string> flush();

  private:
    std::string command_;
    std::filesystem::path keepFile_;
    std::string pending_;
};

}  // namespace difmix
