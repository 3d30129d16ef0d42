// The console's colour and video state.
#include "difmix/ui/widgets/console.h"

#include <utility>

namespace difmix {

Console::Console(TextScreen& screen, Backend& backend, std::filesystem::path workDir)
    : screen_(screen), backend_(backend), workDir_(std::move(workDir)) {
    // The set-up must read the member workDir_, as the parameter has been moved from by now.
    backend_.attach(screen_);
    setUpVideo();
}

void Console::setColours(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
    screen_.setColours(fg, bg);
}

// The qualifier is needed: a plain setUpVideo would find this member, not the free function.
void Console::setUpVideo() {
    video_ = difmix::setUpVideo(screen_, workDir_);
}

// Letters other than 'R' and 'H', lower case included, give normal.
std::uint8_t Console::attrOfLetter(char letter) const {
    switch (letter) {
        case 'R':
            return video_.reverse;
        case 'H':
            return video_.highlight;
        default:
            return video_.normal;
    }
}

}  // namespace difmix
