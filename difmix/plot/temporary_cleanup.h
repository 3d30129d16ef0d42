// A figure's temporary file is removed when a signal ends the program while it is drawn
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, and SIGXFSZ when a write passes the file size limit),
// as the terminal is restored on them; the signal then takes the action it had before.
#pragma once

#include <filesystem>

namespace difmix::plot {

class TemporaryCleanup {
  public:
    // Watches nothing yet.
    TemporaryCleanup() = default;
    ~TemporaryCleanup() { release(); }
    TemporaryCleanup(const TemporaryCleanup&) = delete;
    TemporaryCleanup& operator=(const TemporaryCleanup&) = delete;
    // From now until destruction (or `release`) a fatal signal removes `file` first. One file
    // at a time: figures are drawn one after another.
    void watch(const std::filesystem::path& file);
    void release();

  private:
    bool armed_ = false;
};

}  // namespace difmix::plot
