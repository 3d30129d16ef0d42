// The "setup" file: the small text file through which DIFMIX remembers, between runs, the VAR
// file in use, the current case and cell and the output variables.
//
//   line 1   VAR file name (up to 20 characters)
//   line 2   current case number, 1-based
//   line 3   short name of the current cell (up to 10 characters)
//   line 4.. short names of the output variables in ascending order (up to 77 characters each)
//   last     "end table"
//
// While DIFMIX runs the file holds only the VAR file name and "a" (not a number), so a start
// after an abnormal end opens case 1; the full form is written at an orderly exit.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "difmix/cases/cell_set.h"
#include "difmix/cases/var_file.h"
#include "difmix/cases/variable_catalogue.h"

namespace difmix {

inline constexpr std::string_view kSetupFileName = "setup";
// The new setup is written under this name and then renamed over the old one.
inline constexpr std::string_view kSetupTempFileName = "setup.new";
inline constexpr std::string_view kDefaultVarFileName = "kqzstuff.var";
inline constexpr std::size_t kMaxFileName = 20;

struct SetupData {
    std::string varFileName{kDefaultVarFileName};
    int caseIndex = 0;           // 0-based
    CellNo currentCell = kPdep;  // the cell the cursor starts on
    CellSet outputVariables;     // variables 0..108 named in the file
};

// What a setup file says. Lines end in LF or CR LF. A case number that is not a number or is
// below 1 gives case index 0; a cell line that names no cell 1..102 gives cell 87. Output
// lines are read until "end table"; a last line that ends the file without "end table" is not
// used, and lines that name no variable are skipped. An empty VAR file name, or one holding a
// control character, cannot name a file and gives the default name; blanks around the name
// are dropped.
SetupData parseSetup(std::string_view contents);

// The setup file in `dir`, or nothing if it cannot be opened (then start-up uses "kqzstuff.var",
// case 1 and cell pdep).
std::optional<SetupData> readSetup(const std::filesystem::path& dir);
// Line 1 of the setup file in `dir` as parseSetup reads it, or nothing without a setup file.
std::optional<std::string> readSetupVarFileName(const std::filesystem::path& dir);

// The two-line form written while DIFMIX runs.
std::string runningSetupText(std::string_view varFileName);
// The full form: the name, case index + 1, the current cell's short name ("qt" for a cell
// outside 1..102), the output variables' short names in ascending order and "end table".
std::string fullSetupText(const SetupData& data);

// Replaces the setup file in `dir` with `text`, written to a temporary name first and renamed,
// so that a crash never leaves half a file. A setup that is a symbolic link stays one: the file
// it leads to is replaced.
std::optional<FileError> writeSetup(const std::filesystem::path& dir, std::string_view text);

}  // namespace difmix
