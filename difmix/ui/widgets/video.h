// The video set-up: which kind of display DIFMIX is on and the three attributes
// (normal, reverse, highlight) that boxes and menus are drawn with. On a colour
// display the user may choose them in a three-byte file "video,dfg".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "difmix/platform/text_screen.h"

namespace difmix {

inline constexpr std::string_view kVideoFileName = "video,dfg";

struct VideoSetup {
    DisplayKind kind = DisplayKind::Colour;
    bool snowFree = true;  // colour adapters waited for the retrace before each write
    std::uint8_t normal = 3;
    std::uint8_t reverse = 31;
    std::uint8_t highlight = 15;
    friend bool operator==(const VideoSetup&, const VideoSetup&) = default;
};

// The three bytes of a video file, in the file's order normal, highlight, reverse;
// nothing when the file cannot be read or is shorter than three bytes.
struct VideoFileBytes {
    std::uint8_t normal, highlight, reverse;
};
std::optional<VideoFileBytes> readVideoFile(const std::filesystem::path& path);

// Monochrome: 7, 112, 15. Colour: the file's bytes if it could be read, else 3, 31, 15.
VideoSetup videoSetupFor(DisplayKind kind, const std::optional<VideoFileBytes>& file);

// The set-up for the screen's display kind, reading the video file in `dir` for colour.
VideoSetup setUpVideo(const TextScreen& screen, const std::filesystem::path& dir);

}  // namespace difmix
