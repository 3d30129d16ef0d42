// For tests: another process that holds the lock of a folder, as a running DIFMIX does, until
// the test lets it end in one of the ways a session can end.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "difmix/cases/folder_lock.h"

namespace difmix {

class LockHolder {
  public:
    enum class End { Release, ExitHolding, Killed };

    LockHolder(const std::filesystem::path& dir, End end) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            FolderLock lock;
            const char ok = lock.acquire(dir).status == FolderLock::Status::Locked ? 'y' : 'n';
            if (::write(ready[1], &ok, 1) != 1) ::_exit(3);
            char c;
            while (::read(go[0], &c, 1) > 0) {
            }
            if (end == End::Killed) ::kill(::getpid(), SIGKILL);
            if (end == End::Release) lock.release();
            ::_exit(0);  // no destructors: ExitHolding ends with the lock still taken
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char ok = 'n';
        if (pid_ < 0 || ::read(ready[0], &ok, 1) != 1 || ok != 'y')
            ADD_FAILURE() << "the holder took no lock";
        ::close(ready[0]);
    }
    ~LockHolder() { end(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    pid_t pid() const { return pid_; }
    // Lets the holder end and waits for it.
    void end() {
        if (go_ >= 0) ::close(go_);
        go_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int go_ = -1;
};

}  // namespace difmix
