// What every dialogue of DIFMIX works on: the text screen, the backend, the
// working folder, the current colours, the video set-up and the notes history.
// One Console lives in the session and is passed by reference.
#pragma once

#include <filesystem>

#include "difmix/platform/backend.h"
#include "difmix/platform/text_screen.h"
#include "difmix/ui/widgets/notes_history.h"
#include "difmix/ui/widgets/video.h"

namespace difmix {

class Console {
  public:
    Console(TextScreen& screen, Backend& backend, std::filesystem::path workDir = ".");

    TextScreen& screen() { return screen_; }
    Backend& backend() { return backend_; }
    const std::filesystem::path& workDir() const { return workDir_; }

    // Set colours applies them and remembers them as current; apply colours only
    // applies them. Messages and menus go back to the current colours afterwards.
    void setColours(int fg, int bg);
    void applyColours(int fg, int bg) { screen_.setColours(fg, bg); }
    void restoreColours() { screen_.setColours(fg_, bg_); }
    int currentFg() const { return fg_; }
    int currentBg() const { return bg_; }

    void bell() { backend_.bell(); }
    void tone(int hz, int ms) { backend_.tone(hz, ms); }
    void errorTone() { backend_.errorTone(); }
    void messageBeep() { backend_.beep(); }

    // Reads the display kind and the video file again.
    void setUpVideo();
    const VideoSetup& video() const { return video_; }
    std::uint8_t attrOfLetter(char letter) const;  // 'N' normal, 'R' reverse, 'H' highlight

    NotesHistory& notes() { return notes_; }
    const NotesHistory& notes() const { return notes_; }

  private:
    TextScreen& screen_;
    Backend& backend_;
    std::filesystem::path workDir_;
    int fg_ = colour::kLightGrey;
    int bg_ = colour::kBlack;
    VideoSetup video_;
    NotesHistory notes_;
};

}  // namespace difmix
