// Screen dumps into text files.
#include "difmix/ui/widgets/screen_dump.h"

#include <fstream>

#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

bool appendScreenDump(const TextScreen& screen, const std::filesystem::path& path) {
    // Append mode keeps earlier dumps, and binary mode writes the line ends exactly as the text
    // has them.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return false;
    const std::string text = screenDumpText(screen);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes buffered text, so a late write error, such as a full disk, is caught by the
    // test below.
    out.close();
    return !out.fail();
}

void dumpScreenToFile(Console& console) {
    if (appendScreenDump(console.screen(), console.workDir() / kDumpFileName)) return;
    console.errorTone();
    // No beep here, as the error tone has already sounded.
    showMessage(console, false, "Screen dump not written: cannot write dumpall");
}

}  // namespace difmix
