/*
 * Runs showWelcome on the headless backend with scripted keys, each pushed with a delay that plays
 * the user's pause. The backend keeps a copy of the screen for each key read, so the number of
 * copies tells whether the second screen came up. What the function leaves behind is read from the
 * live screen and console instead. The last test needs no console and only measures the fixed
 * texts.
 */
#include "difmix/ui/welcome.h"

#include "difmix/ui/widgets/console_test_fixture.h"

namespace difmix {
namespace {

using Welcome = ConsoleTest;

TEST_F(Welcome, ShowsTheWelcomeScreenAndWaitsForOneKey) {
    // Two seconds is under the limit, so one key is enough.
    backend.pushChar('x', 2000);
    showWelcome(console);
    ASSERT_EQ(backend.screensAtKeys().size(), 1u);
    const TextScreen& shown = backend.screensAtKeys()[0];
    // The 71-character welcome line centred: (80 - 71) / 2 = 4 blanks before it, 5 after.
    EXPECT_EQ(shown.rowText(2),
              "    " +
                  std::string(" Welcome to DIFMIX, the initial dilution spreadsheet and "
                              "model manager ") +
                  "     ");
    // Column 4 is the last blank before the title and keeps the colours of the clearing; column 7
    // lies inside the title.
    EXPECT_EQ(shown.attrAt(4, 2), makeAttr(colour::kWhite, colour::kBlack));
    EXPECT_EQ(shown.attrAt(7, 2), makeAttr(colour::kWhite, colour::kBlue));
    EXPECT_EQ(shown.text(1, 6, 75),
              "DIFMIX is a program that serves as an interface between you, the user, and ");
    EXPECT_EQ(shown.attrAt(1, 6), makeAttr(colour::kWhite, colour::kBlack));
    // The tildes of the prompt string take no cell on the screen.
    EXPECT_EQ(shown.text(1, 24, 6), " <key>");
    EXPECT_EQ(backend.tones().size(), 1u);  // the prompt beeps
    // Afterwards the screen is blank in yellow on black.
    EXPECT_EQ(screen.toString(), std::string(25, '\n'));
    EXPECT_EQ(screen.attrAt(40, 12), makeAttr(colour::kYellow, colour::kBlack));
    EXPECT_EQ(console.currentFg(), colour::kYellow);
}

TEST_F(Welcome, APauseOfMoreThanFiveSecondsBringsTheSecondScreen) {
    struct Case {
        int pauseMs;
        std::size_t keys;
    };
    // The limit itself does not count as lingering: 5000 ms gives one key, one hundredth of a
    // second more gives two.
    for (const Case c : {Case{5000, 1}, Case{5010, 2}, Case{60000, 2}}) {
        HeadlessBackend b;
        b.setTime(23, 59, 57);  // the pause may cross midnight
        TextScreen s;
        Console con(s, b, dir.path());
        b.pushChar(' ', c.pauseMs);
        // Read only if the second screen appears.
        b.pushChar(' ');
        showWelcome(con);
        EXPECT_EQ(b.screensAtKeys().size(), c.keys) << c.pauseMs;
        if (c.keys == 2) {
            const TextScreen& second = b.screensAtKeys()[1];
            // 78 characters centred: one blank on either side.
            EXPECT_EQ(second.rowText(2),
                      " DIFMIX detected a pause longer than 5 sec, so maybe "
                      "you're new to the program. ");
            EXPECT_EQ(second.text(1, 6, 30), "OF IT WILL BE FILLED OUT BY YO");
            EXPECT_EQ(second.text(1, 24, 35), " <key> once again to start DIFMIX  ");
        }
    }
}

TEST(WelcomeText, EveryLineFitsTheScreen) {
    for (std::string_view line : kWelcomeLines) EXPECT_LE(line.size(), 80u) << line;
    for (std::string_view line : kNewUserLines) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_LE(kWelcomeTitle.size(), 80u);
}

}  // namespace
}  // namespace difmix
