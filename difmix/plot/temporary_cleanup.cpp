// The signal path of the figure files. A handler can reach nothing but static storage, so the
// one path it removes lives here, written only while no handler may read it (the flag is
// clear) and read only through async-signal-safe calls (unlink, sigaction, raise).
#include "difmix/plot/temporary_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace difmix::plot {

namespace {

constexpr std::array<int, 5> kSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXFSZ};

struct Cleanup {
    std::array<char, PATH_MAX> path{};
    std::atomic<bool> armed{false};
    std::array<struct sigaction, kSignals.size()> previous{};
    std::once_flag installed;
};

Cleanup& cleanup() {
    static Cleanup c;  // the signal handler's only state
    return c;
}

extern "C" void removeAndRaise(int sig) {
    Cleanup& c = cleanup();
    if (c.armed.exchange(false)) ::unlink(c.path.data());
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (kSignals[i] == sig) ::sigaction(sig, &c.previous[i], nullptr);
    ::raise(sig);
}

// Signals the program was started to ignore stay ignored (then a write past the size limit
// fails with EFBIG, which the checked file reports).
void install(Cleanup& c) {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (::sigaction(kSignals[i], nullptr, &c.previous[i]) != 0 ||
            c.previous[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction act {};
        act.sa_handler = removeAndRaise;
        sigemptyset(&act.sa_mask);
        for (int s : kSignals) sigaddset(&act.sa_mask, s);
        ::sigaction(kSignals[i], &act, nullptr);
    }
}

}  // namespace

void TemporaryCleanup::watch(const std::filesystem::path& file) {
    release();
    Cleanup& c = cleanup();
    std::call_once(c.installed, [&] { install(c); });
    std::error_code ec;
    const std::string name = std::filesystem::absolute(file, ec).string();
    if (name.size() >= c.path.size()) return;  // too long to keep: left as before
    c.armed.store(false);
    std::memcpy(c.path.data(), name.c_str(), name.size() + 1);
    c.armed.store(true);
    armed_ = true;
}

void TemporaryCleanup::release() {
    if (armed_) cleanup().armed.store(false);
    armed_ = false;
}

}  // namespace difmix::plot
