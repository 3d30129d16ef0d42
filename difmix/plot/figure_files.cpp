// Names of figure files: the format from the extension, the per-case name and the temporary
// file a figure is drawn into before it is renamed.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "difmix/base/text_util.h"
#include "difmix/plot/figure_book.h"

namespace difmix::plot {

// The extension includes its dot. A name without one gives an empty string, which matches nothing.
std::optional<FigureFormat> figureFormatOf(const std::filesystem::path& file) {
    const std::string ext = upperCase(file.extension().string());
    if (ext == ".SVG") return FigureFormat::Svg;
    if (ext == ".PNG") return FigureFormat::Png;
    if (ext == ".PDF") return FigureFormat::Pdf;
    return std::nullopt;
}

// Only the last extension is split off, so "a.b.svg" with 3 gives "a.b-3.svg"; the folder is kept.
std::filesystem::path caseFileName(const std::filesystem::path& file, int number) {
    std::filesystem::path named = file;
    named.replace_filename(file.stem().string() + "-" + std::to_string(number) +
                           file.extension().string());
    return named;
}

std::variant<std::filesystem::path, std::string> createTemporaryBeside(
    const std::filesystem::path& file, const std::filesystem::path& shown,
    TemporaryCleanup& cleanup) {
    const std::string base = ".difmix-figure-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::filesystem::path temp = file;
        temp.replace_filename(base + std::to_string(attempt) + ".tmp");
        // Watched before it is made: a signal is taken as the call that makes it returns. A
        // name already taken is one a dead process of the same number left.
        cleanup.watch(temp);
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return temp;
        }
        const int error = errno;
        cleanup.release();
        if (error != EEXIST) return "cannot write " + shown.string() + ": " + std::strerror(error);
    }
    return "cannot write " + shown.string() + ": no free temporary name";
}

}  // namespace difmix::plot
