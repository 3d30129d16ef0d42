// Copying the characters of the screen into a text file: 25 lines of 80
// characters, converted from code page 437 to UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "difmix/platform/text_screen.h"

namespace difmix {

class Console;

inline constexpr std::string_view kDumpFileName = "dumpall";

// The 25 rows of 80 characters, each followed by a line end, as UTF-8.
std::string screenDumpText(const TextScreen& screen);

// Appends the dump to a file (created if missing); false when it cannot be written.
bool appendScreenDump(const TextScreen& screen, const std::filesystem::path& path);

// The "~" key at a wait or in a cell: the screen goes to "dumpall" in the working
// folder. When that fails the user hears the error tone and reads why on the
// message line; nothing else is lost.
void dumpScreenToFile(Console& console);

}  // namespace difmix
