// Reading the display kind and the optional colour file.
#include "difmix/ui/widgets/video.h"

#include <fstream>

namespace difmix {

std::optional<VideoFileBytes> readVideoFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    char bytes[3];
    // A short file is rejected whole; bytes after the third are never read.
    if (!in.read(bytes, 3)) return std::nullopt;
    return VideoFileBytes{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                          static_cast<std::uint8_t>(bytes[2])};
}

VideoSetup videoSetupFor(DisplayKind kind, const std::optional<VideoFileBytes>& file) {
    // A monochrome display ignores the file, even if one is passed in.
    if (kind == DisplayKind::Monochrome)
        return VideoSetup{DisplayKind::Monochrome, false, 7, 112, 15};
    VideoSetup v;  // the colour defaults
    if (file) {
        // Copied by name because the orders differ: the file has highlight second, VideoSetup has
        // reverse second.
        v.normal = file->normal;
        v.highlight = file->highlight;
        v.reverse = file->reverse;
    }
    return v;
}

VideoSetup setUpVideo(const TextScreen& screen, const std::filesystem::path& dir) {
    if (screen.displayKind() == DisplayKind::Monochrome)
        return videoSetupFor(DisplayKind::Monochrome, std::nullopt);
    // An unreadable file yields nothing here, which leaves the colour defaults standing.
    return videoSetupFor(DisplayKind::Colour, readVideoFile(dir / kVideoFileName));
}

}  // namespace difmix
