// The files of a DIFMIX session in its working folder: the VAR file in use, the setup file and
// the backup "oldexn.va". This is the file side of start-up, switching VAR files, moving
// cases, Save-and-quit and Discard-and-quit; it never draws. Each operation returns what the
// user must be told, and the caller shows it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/cases/case_record.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/cases/folder_lock.h"
#include "difmix/cases/previous_values.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"

namespace difmix {

inline constexpr std::string_view kBackupFileName = "oldexn.va";
inline constexpr std::string_view kNotVarFileMessage = "Probably not a VAR file  ~<key~>";
inline constexpr std::string_view kInvalidFileNameMessage = "Invalid file name ~<key~>";

// Said to a second DIFMIX started in a folder that process `holder` works in.
std::string folderInUseMessage(pid_t holder);

struct FileOutcome {
    enum class Kind {
        Ok,
        NotVarFile,  // the VAR file's size is not whole records: nothing was written
        Corrupted,   // a record without a terminator: the program ends after the messages
        InUse,       // another DIFMIX works in the folder: nothing was touched; the program ends
        Failed,      // an unexpected I/O error: the program ends with messages[0] on one line
    };
    Kind kind = Kind::Ok;
    // To be shown in order, each waiting for a key (for Failed: the one error line).
    std::vector<std::string> messages;

    bool ok() const { return kind == Kind::Ok; }
};

class Workspace {
  public:
    explicit Workspace(std::filesystem::path dir = ".");

    // Start-up, after the welcome screen: reads "setup" (its VAR file name, case, current
    // cell and output variables; defaults "kqzstuff.var", case 1, cell pdep without one),
    // opens the VAR file (creating it when it is missing), then rewrites the setup in the
    // running two-line form, fills a new or empty file with the default case, builds the cell
    // table, reads the case (case 1 when the file has fewer), copies the VAR file to "oldexn.va"
    // and leaves only the independent cells filled. Outcomes:
    //   Ok          the case is in the table; draw it and start the main loop on startCell().
    // The folder is locked first, for the whole session.
    //   InUse       {folderInUseMessage(pid)}; no file was changed; the program ends.
    //   NotVarFile  {kNotVarFileMessage}; no file was changed; the program ends.
    //   Corrupted   {kCorruptedMessage, kTerminateMessage}; the program ends.
    //   Failed      {"cannot ... : reason"}; the program ends with status 2.
    FileOutcome startUp(CellTable& table, Config& config, PreviousValues& previous);

    // Whether a name typed at get-Work-file may become the VAR file.
    enum class NameCheck {
        Existing,    // an existing VAR file
        New,         // no such file, but one can be created there: a new VAR file
        NotVarFile,  // exists, but its size is not whole records: show kNotVarFileMessage
        Invalid,     // empty, the setup or backup file, or cannot be created: show
                     // kInvalidFileNameMessage
    };
    NameCheck checkVarFileName(std::string_view name) const;
    // The names of the "*.var" files of the folder, in name order, for the selection key.
    std::vector<std::string> varFileNames() const;

    // Switching to a name that checkVarFileName accepted, after the current case was written
    // and the VAR file closed: opens or creates the file, rewrites the setup file with the new
    // name, keeps the case index if the file has that many cases (else case 1), starts from the
    // default output variables and copies the backup. Outcomes as for startUp.
    FileOutcome switchTo(std::string_view name, CellTable& table, Config& config,
                         PreviousValues& previous);

    // Writes the case in the table as case `index` (0-based; index == caseCount() appends).
    // lastWriteReport() then says whether anything did not fit into the record.
    std::optional<FileError> writeCase(int index, const CellTable& table, const Config& config,
                                       const PreviousValues& previous);
    std::optional<FileError> writeCurrentCase(const CellTable& table, const Config& config,
                                              const PreviousValues& previous) {
        return writeCase(caseIndex_, table, config, previous);
    }
    // Reads case `index` into the table (Ok, Corrupted or Failed). Like loading any record it
    // neither restores the cell sets nor re-derives: the caller shows the case.
    FileOutcome readCase(int index, CellTable& table, Config& config, PreviousValues& previous);
    const RecordWriteReport& lastWriteReport() const { return lastWrite_; }

    int caseCount() const { return var_.caseCount(); }
    int caseIndex() const { return caseIndex_; }
    void setCaseIndex(int index) { caseIndex_ = index; }
    const std::string& varFileName() const { return varFileName_; }
    // The cell the main loop starts on, as the setup file said.
    CellNo startCell() const { return startCell_; }
    void closeVarFile() { var_.close(); }
    VarFile& varFile() { return var_; }

    // Save and quit: writes the current case, closes the VAR file, rewrites "setup" in its full
    // form (the name on its line 1, the case, `currentCell`, the output variables) and deletes
    // "oldexn.va".
    std::optional<FileError> saveAndQuit(const CellTable& table, const Config& config,
                                         const PreviousValues& previous, CellNo currentCell);
    // Discard and quit: closes the VAR file and puts "oldexn.va" in its place, so the file is
    // as it was when it was opened. The setup file is left alone. Without a backup the VAR file
    // is left as it is and the error says so.
    std::optional<FileError> discardAndQuit();

    // The working folder (empty for the current folder).
    const std::filesystem::path& dir() const { return dir_; }

    // Faults planted in the VAR file, the setup and the backup (tests only); null for none.
    void setFaults(FileFaults* faults) {
        faults_ = faults;
        var_.setFaults(faults);
    }
    FileFaults* faults() const { return faults_; }

  private:
    FileOutcome openVar(CellTable& table, Config& config, PreviousValues& previous);
    bool isReservedName(std::string_view name) const;

    std::filesystem::path dir_;
    std::string varFileName_{kDefaultVarFileName};
    int caseIndex_ = 0;
    CellNo startCell_ = kPdep;
    FolderLock lock_;
    VarFile var_;
    RecordWriteReport lastWrite_;
    FileFaults* faults_ = nullptr;
};

// Copies a whole file to a new file `to`, replacing (never writing through) what had that name.
std::optional<FileError> copyWholeFile(const std::filesystem::path& from,
                                       const std::filesystem::path& to);

}  // namespace difmix
