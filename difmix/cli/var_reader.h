// Read-only access to the records of a VAR file, for commands that only look at cases. The
// file is opened for reading alone, so nothing done here can change it, and a file on
// read-only media or without write permission can still be shown.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "difmix/model/case_record.h"
#include "difmix/model/var_file.h"

namespace difmix::cli {

class VarReader {
  public:
    enum class Status {
        Opened,
        Failed,      // missing, unreadable or not a regular file: see error()
        NotVarFile,  // its size is not a whole number of records
    };

    VarReader() = default;
    VarReader(const VarReader&) = delete;
    VarReader& operator=(const VarReader&) = delete;
    ~VarReader();

    // `shownName` is the name used in messages (the one the user gave).
    Status open(const std::filesystem::path& path, const std::string& shownName);
    const FileError& error() const { return error_; }
    // Size of the file when it opened, in bytes.
    std::uintmax_t size() const { return size_; }
    // Whole records in the file when it was opened.
    int caseCount() const { return count_; }

    // Reads record `index` (0-based, below caseCount()).
    std::optional<FileError> readCase(int index, RecordBytes& record) const;

  private:
    int fd_ = -1;
    std::string name_;
    std::uintmax_t size_ = 0;
    int count_ = 0;
    FileError error_;
};

}  // namespace difmix::cli
