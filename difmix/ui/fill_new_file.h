// fill-New-file: copies chosen cases of the VAR file in use into a new VAR file, in the order
// the user lists them ("12 3..9 14"). The VAR file in use does not change.
#pragma once

#include <string_view>
#include <vector>

#include "difmix/ui/case_files.h"
#include "difmix/ui/commands.h"

namespace difmix {

class Console;

inline constexpr std::string_view kNewFilePrompt = "New file name (or ~<esc~> to cancel command): ";
inline constexpr std::string_view kListIntro1 =
    "An empty line will appear to use to enter the string of case numbers ~<key~>";
inline constexpr std::string_view kListIntro2 =
    "Enter the record numbers of the record to keep, followed by <enter> ~<key~>";
inline constexpr std::string_view kListIntro3 =
    "Use spaces as separator, .. to indicate a range, e.g. 12 3..9 14 ~<key~>";

// The case numbers (1-based) a list names, in order: single numbers and ranges "a..b"
// (ascending; nothing when b < a), rounded to whole numbers, those outside 1..caseCount left
// out. Items that are not numbers are skipped.
std::vector<int> parseCaseList(std::string_view list, int caseCount);

// Whether `name` may be used for a file typed at a prompt: a plain file name in the working
// folder (no folder part, no control characters, not "." or "..").
bool isPlainFileName(std::string_view name);

// The command on the case files, asking on the message side. ShowCase when cases were copied
// (or at least the new file was made) and the current case has been read again; Nothing when
// cancelled; a stop when a case file cannot be read or written (a half-made new file is
// removed).
After fillNewFile(const CaseFiles& cases, Console& console);

}  // namespace difmix
