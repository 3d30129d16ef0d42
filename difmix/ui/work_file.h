// get-Work-file: switching to another VAR file of the working folder, chosen by name or by
// cycling through the "*.var" files with the down-arrow key.
#pragma once

#include <string>
#include <string_view>

#include "difmix/ui/case_files.h"
#include "difmix/ui/commands.h"

namespace difmix {

class Console;

// The prompt; character 0x19 is the down arrow of the PC character set.
inline const std::string kWorkFilePrompt =
    std::string("Input file name (or ~<") + '\x19' + "~> to select .VAR files): ";
inline constexpr std::string_view kWorkFileRetryNote = "Input file name: ";

// The command: writes the current case, asks for a name until a valid one is given, and opens
// that file (Esc keeps the file in use). ShowCase when a file is open again; a stop when a case
// file cannot be used.
After getWorkFile(const CaseFiles& cases, Console& console);

}  // namespace difmix
