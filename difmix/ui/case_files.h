// The case files of a session as the sheet's commands use them: the VAR file in use (with the
// setup and the backup behind it) and the tables a case record is built from and read into.
// An error on these files is one the program cannot go on from: it comes back as a stop.
#pragma once

#include <optional>

#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/cases/previous_values.h"
#include "difmix/cases/workspace.h"
#include "difmix/ui/stop.h"

namespace difmix {

class Console;

struct CaseFiles {
    Workspace& files;
    CellTable& cells;
    Config& config;
    PreviousValues& previous;
};

// The stop for an outcome that is not Ok: a corrupted record or a file that is in use shows its
// messages, each waiting for a key, and stops with kStoppedExitCode; an I/O error stops with its
// one line.
Stop stopFor(const FileOutcome& outcome, Console& console);

// Writes the table as the current case; says on the message line when typed cells did not fit
// into the record.
std::optional<Stop> writeCurrentCase(const CaseFiles& cases, Console& console);

// Reads case `index` into the table and makes it the current case. Like loading any record it
// neither restores the cell states nor re-derives: the caller shows the case.
std::optional<Stop> loadCase(const CaseFiles& cases, Console& console, int index);

}  // namespace difmix
