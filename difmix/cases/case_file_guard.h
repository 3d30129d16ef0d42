// The files that text appended to them would ruin: the VAR file in use, any other file of whole
// case records, the setup and the backup. A command that appends text (a UDF, a run's output)
// refuses them, whatever name leads there: the files are compared as files (device and inode),
// so a link, a second name or a path through another folder is recognised too.
#pragma once

#include <filesystem>

namespace difmix {

enum class CaseFileKind {
    None,          // not one of them (or no file there yet)
    VarFileInUse,  // the VAR file the command reads
    CaseRecords,   // another file of whole case records
    Setup,         // the setup file of the working folder
    Backup,        // the backup of the VAR file in the working folder
};

// What the file at `target` is, for a command in the folder `dir` that reads `varFile`. Where
// no file is yet, the names of the setup and the backup in `dir` still count: text created
// there would be read as one of them.
// A file of case records is a regular file whose size is a whole, non-zero number of records
// and whose first record holds a NUL byte, which no text file does.
CaseFileKind caseFileAt(const std::filesystem::path& target, const std::filesystem::path& varFile,
                        const std::filesystem::path& dir);

}  // namespace difmix
