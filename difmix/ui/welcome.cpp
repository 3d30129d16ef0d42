// The two welcome screens.
#include "difmix/ui/welcome.h"

#include <string>

#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {
constexpr int kDaySeconds = 24 * 3600;

// The hundredths are kept as a fraction, so a pause of 5.01 seconds already counts as longer than
// 5.
double secondsNow(Backend& b) {
    const TimeOfDay t = b.timeOfDay();
    return t.secondsSinceMidnight() + t.hundredths / 100.0;
}

// An odd blank left over goes to the right, since the halving cuts: 78 characters start in column
// 2. Text too wide for the screen starts in column 1.
void writeCentred(TextScreen& s, int row, std::string_view text) {
    const int col = 1 + (kScreenCols - static_cast<int>(text.size())) / 2;
    s.write(col < 1 ? 1 : col, row, text);
}

template <std::size_t N>
void writeLines(TextScreen& s, int firstRow, const std::array<std::string_view, N>& lines) {
    int row = firstRow;
    for (std::string_view line : lines) s.write(1, row++, line);
}
}  // namespace

void showWelcome(Console& console) {
    TextScreen& s = console.screen();
    Backend& b = console.backend();
    const double start = secondsNow(b);

    s.fullWindow();
    console.setColours(colour::kWhite, colour::kBlack);
    s.clrScr();
    console.applyColours(colour::kWhite, colour::kBlue);
    writeCentred(s, 2, kWelcomeTitle);
    console.applyColours(colour::kWhite, colour::kBlack);
    writeLines(s, 4, kWelcomeLines);
    waitMessage(console, true, " ~<key~>");

    // Both readings count from midnight. From 23:59:57 to 00:00:02 the difference is 2 - 86397 =
    // -86395, and adding 86400 gives the true 5 seconds.
    double waited = secondsNow(b) - start;
    if (waited < 0) waited += kDaySeconds;  // the clock passed midnight
    if (waited > kNewUserPauseSeconds) {
        s.clrScr();
        writeCentred(s, 2, kNewUserTitle);
        writeLines(s, 4, kNewUserLines);
        waitMessage(console, true, " ~<key~> once again to start DIFMIX");
    }
    // Set, not just applied: yellow on black stays current for restoreColours after this returns.
    console.setColours(colour::kYellow, colour::kBlack);
    s.clrScr();
}

}  // namespace difmix
