// Faults planted in the case files (the VAR file, the setup and the backup) for the tests of what
// the program does when the disk is full or a drive fails: the next open, read or write of a
// given kind fails with a given error. A session's files consult one only when it is set, and
// nothing but tests sets one.
#pragma once

#include <array>
#include <cstddef>

namespace difmix {

class FileFaults {
  public:
    enum class Op : std::size_t {
        Open,   // opening a VAR file
        Read,   // reading a case record
        Write,  // writing a record, cutting the file, rewriting the setup, making or removing
                // the backup, putting the backup in the VAR file's place
    };

    // The operation of this kind after the next `skip` ones fails with `error` (an errno); one
    // fault per kind at a time.
    void fail(Op op, int error, int skip = 0) {
        Plan& p = plans_[static_cast<std::size_t>(op)];
        p.error = error;
        p.skip = skip;
    }

    // Asked by the files before each operation: the error it fails with, or 0.
    int next(Op op) {
        Plan& p = plans_[static_cast<std::size_t>(op)];
        if (p.error == 0) return 0;
        if (p.skip > 0) {
            --p.skip;
            return 0;
        }
        const int error = p.error;
        p.error = 0;
        return error;
    }

  private:
    struct Plan {
        int error = 0;
        int skip = 0;
    };
    std::array<Plan, 3> plans_{};
};

// What the files call: no faults unless some were planted.
inline int plantedFault(FileFaults* faults, FileFaults::Op op) {
    return faults != nullptr ? faults->next(op) : 0;
}

}  // namespace difmix
