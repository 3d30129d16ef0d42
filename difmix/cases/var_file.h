// A VAR file: cases as fixed 1132-byte records, no header; case n (1-based, as the user sees
// it) is record n - 1. Records are read and written in place at their offset; a new case is
// appended at the end. A file whose size is not a whole number of records is not a VAR file
// and is never written to. Commands that only look at cases open it read-only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "difmix/cases/case_record.h"
#include "difmix/cases/file_faults.h"

namespace difmix {

// An unexpected file error, worded for the one line the program ends with:
// "cannot write kqzstuff.var: No space left on device".
struct FileError {
    std::string message;
};

// "cannot <verb> <name>: <strerror(errno)>".
FileError fileError(std::string_view verb, const std::filesystem::path& name, int err);

// Record indexes are 16-bit signed numbers: at most 32768 cases (indexes 0..32767).
inline constexpr int kMaxCases = 32768;

class VarFile {
  public:
    enum class OpenStatus {
        Opened,
        Missing,     // the file does not exist (and was not to be created)
        NotVarFile,  // its size is not a multiple of 1132: left untouched
        Failed,      // any other error; see error()
    };

    VarFile() = default;
    VarFile(const VarFile&) = delete;
    VarFile& operator=(const VarFile&) = delete;
    VarFile(VarFile&& other) noexcept;
    VarFile& operator=(VarFile&& other) noexcept;
    ~VarFile();

    // Opens `path` for reading and writing; with `create`, a missing file is created empty.
    OpenStatus open(const std::filesystem::path& path, bool create);
    // Opens `path` for reading alone: writeCase and truncate are refused, so nothing done
    // through this object can change the file, and a file on read-only media or without write
    // permission can still be read. Anything but a regular file (a directory, a FIFO, a
    // device) is Failed, "cannot open NAME: not a regular file" (or "Is a directory"), and
    // never blocks the open. `shownName` is the name messages use (the one the user gave);
    // empty, the path.
    OpenStatus openReadOnly(const std::filesystem::path& path, std::string shownName = {});
    void close();
    bool isOpen() const { return fd_ >= 0; }
    bool isReadOnly() const { return readOnly_; }
    const std::filesystem::path& path() const { return path_; }
    // The message of the last open that was Failed or Missing.
    const FileError& error() const { return error_; }

    // Number of whole records in the file (0 when closed).
    int caseCount() const;

    // Reads record `index` (0 <= index < caseCount(), index < kMaxCases).
    std::optional<FileError> readCase(int index, RecordBytes& record) const;
    // Writes record `index` in place, or appends it when index == caseCount(). Refused with an
    // error when the file's name no longer leads to it (removed or replaced since the open) or
    // it may no longer be written, for any other index, for index >= kMaxCases (a caller that
    // appends should check caseCount() < kMaxCases first), or when the file's size is no longer a
    // whole number of records.
    std::optional<FileError> writeCase(int index, const RecordBytes& record);

    // Cuts the file after its first `caseCount` records (0 empties it); refused for a count
    // below 0 or above caseCount().
    std::optional<FileError> truncate(int caseCount);

    // Faults the opens, reads and writes of this file consult (tests only); null for none.
    void setFaults(FileFaults* faults) { faults_ = faults; }
    FileFaults* faults() const { return faults_; }

  private:
    std::optional<std::int64_t> size() const;
    // Before a write: the name must still lead to the file held open, and that file must still
    // be writable. Records written into a file that was removed or replaced under the running
    // program would vanish with it, unseen; a file the user has made read-only is not to be
    // changed, although the open descriptor still could.
    std::optional<FileError> stillWritable(std::string_view verb) const;

    int fd_ = -1;
    bool readOnly_ = false;
    std::filesystem::path path_;
    std::string name_;  // the file's name in messages
    FileError error_;
    FileFaults* faults_ = nullptr;
};

// Size of a file in bytes, or nothing if it cannot be examined (missing, no permission).
std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path);
// Whether a file of this size holds whole records.
inline bool isVarFileSize(std::uintmax_t size) {
    return size % kRecordSize == 0;
}

}  // namespace difmix
