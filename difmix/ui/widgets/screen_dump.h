// Copying the characters of the screen into a text file: 25 lines of 80
// characters, converted from code page 437 to UTF-8 (`screenDumpText`, of the platform).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "difmix/platform/text_screen.h"

namespace difmix {

class Console;

inline constexpr std::string_view kDumpFileName = "dumpall";

// Appends the dump to a file (created if missing); false when it cannot be written.
bool appendScreenDump(const TextScreen& screen, const std::filesystem::path& path);

// The "~" key at a wait or in a cell: the screen goes to "dumpall" in the working
// folder. When that fails the user hears the error tone and reads why on the
// message line; nothing else is lost.
void dumpScreenToFile(Console& console);

}  // namespace difmix
