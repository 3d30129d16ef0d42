// Writing the VAR files of the commands that make or change cases. A file is never written in
// place: the whole new content goes to a fresh file beside it, is flushed to the disk and then
// renamed over the old name (or linked to a name that must be new), so that a command that
// fails or is interrupted leaves the old file as it was, and the new one is there complete.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "difmix/cases/case_record.h"
#include "difmix/cases/folder_lock.h"

namespace difmix::cli {

// The path the user named, taken from `dir` when it is relative.
std::filesystem::path inFolder(const std::filesystem::path& dir, const std::string& name);

// The records of an existing VAR file, read whole; the message when it cannot be read or is
// not a VAR file.
std::optional<std::string> readVarBytes(const std::filesystem::path& path,
                                        const std::string& shownName, std::string& bytes);

// Puts `bytes` under `path`. With `mustBeNew` a file already there is refused; otherwise it is
// replaced, keeping its permissions (a name that is a symbolic link has the file it leads to
// replaced). The message when it cannot be done; then nothing has changed.
std::optional<std::string> writeWholeFile(const std::filesystem::path& path,
                                          const std::string& shownName, std::string_view bytes,
                                          bool mustBeNew);

// Takes the lock of the folder an existing VAR file is in, so that no sheet works on the files
// there while they are rewritten; the message when a sheet holds it.
std::optional<std::string> lockFolderOf(const std::filesystem::path& path, FolderLock& lock);

}  // namespace difmix::cli
