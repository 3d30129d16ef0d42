// One DIFMIX at a time in a working folder. Two sessions on the same files would each write
// back their own copy of a case over the other's edits, and the second one's backup would not
// be the state the first one opened. The lock is an advisory record lock on an empty file,
// "difmix.lck", held from start-up to the end of the session; the system drops it when the
// process ends in any way, so a crash never leaves the folder locked.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace difmix {

inline constexpr std::string_view kLockFileName = "difmix.lck";

class FolderLock {
  public:
    enum class Status {
        Locked,  // this process holds the folder
        InUse,   // another process holds it: holder names it
        Failed,  // the lock file cannot be made or locked: error says why
    };
    struct Result {
        Status status = Status::Failed;
        pid_t holder = 0;
        std::string error;
    };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock() { release(); }

    // Takes the lock of `dir` (empty for the current folder) without waiting. Taking it again
    // while it is held changes nothing.
    Result acquire(const std::filesystem::path& dir);
    // Removes the lock file and gives the lock up.
    void release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace difmix
