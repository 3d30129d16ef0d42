// The configuration menu: each choice, the reversal question until it gets a digit, the
// configuration screen's lines, and copying the configuration to a range of cases.
#include "difmix/ui/configuration_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/main_loop_test_fixture.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr char kCtrlR = 18, kEsc = 27;

class ConfigurationMenuTest : public LoopTest {
  protected:
    // ^R, then `keys` (the first one typed ahead of the menu), then Esc to leave it.
    void configure(std::string_view keys) {
        backend.pushChar(kCtrlR);
        backend.pushText(keys);
        backend.pushChar(kEsc);
        run();
    }
    std::string helpLine() const { return session->screen.rowText(kHelpRow); }
    Config storedConfig(int index) {
        RecordBytes record{};
        EXPECT_EQ(session->files.varFile().readCase(index, record), std::nullopt);
        Config c;
        decodeTitle(std::string(record.begin() + 1, record.begin() + 1 + record[0]), c);
        return c;
    }
};

TEST_F(ConfigurationMenuTest, EachChoice) {
    struct Case {
        const char* keys;
        const char* letters;
    };
    const Case cases[] = {
        {"A", "NTNO0"},    {"AA", "ATNO0"},       {"B", "ARNO0"},       {"BB", "ATNO0"},
        {"\x02", "ARNO0"}, {"FM", "ATNM0"},       {"FP", "ATNP0"},      {"FMFX", "ATNO0"},
        {"R3\r", "ATNO3"}, {"R12\r3\r", "ATNO3"}, {"Rx\r0\r", "ATNO0"}, {"V", "ATVO0"},
    };
    for (const Case& c : cases) {
        start();
        configure(c.keys);
        EXPECT_EQ(session->config.letters(), c.letters) << c.keys;
        EXPECT_THAT(helpLine(), HasSubstr(std::string("Configuration:") + c.letters)) << c.keys;
    }
}

TEST_F(ConfigurationMenuTest, AKeyTypedAheadIsTheChoiceWithoutTheMenu) {
    // ^R and then A after `pause` ms: within the type-ahead time the menu is not shown when A
    // is read; later it is. Either way A is the choice, and Esc (after the menu) leaves.
    for (int pause : {0, 100, kTypeAheadMs - 1, kTypeAheadMs + 1, 2000}) {
        start();
        backend.pushChar(kCtrlR);
        backend.pushChar('A', pause);
        backend.pushChar(kEsc);
        run();
        const std::vector<TextScreen>& shown = backend.screensAtKeys();
        ASSERT_GE(shown.size(), 3u);
        const TextScreen& atA = shown[shown.size() - 2];
        const bool menuShown = atA.toString().find("Configuration Menu") != std::string::npos;
        EXPECT_EQ(menuShown, pause >= kTypeAheadMs) << pause;
        EXPECT_EQ(session->config.letters(), "NTNO0") << pause;
    }
}

TEST_F(ConfigurationMenuTest, ReversalQuestionRepeatsUntilADigit) {
    start();
    configure("R12\r3\r");
    // The question is on the message line for the keys of both answers.
    int asked = 0;
    for (const TextScreen& s : backend.screensAtKeys())
        if (s.rowText(kMessageRow).starts_with("Specify max reversals")) ++asked;
    EXPECT_EQ(asked, 5);  // "1", "2", Enter, then "3", Enter at the second asking
    EXPECT_EQ(session->config.reversals, 3);
}

TEST_F(ConfigurationMenuTest, VexlorOnAndOffAgainSaysItIsOff) {
    start();
    configure("VV");
    EXPECT_EQ(session->config.vexlor, 'N');
    EXPECT_THAT(session->screen.rowText(kVexlorRow), HasSubstr(kVexlorOffText));
}

TEST_F(ConfigurationMenuTest, ShowConfigurationLines) {
    Config c;
    EXPECT_THAT(
        configurationScreenLines(c),
        ElementsAre("A: Automatic ambient fill is ~on", "T: Brooks equation input ~transmitted",
                    "N: The VEXLOR flow categorization algorithm is ~inactive",
                    "O: TD farfield predictions begin at element ~overlap",
                    "   Farfield model initiation choices are:",
                    "   M: maximum rise; O: element overlap; P: pause criterion.",
                    "   Other criteria, such as surface interaction, will override these "
                    "choices.",
                    "", "0: Brunt-Vaisala reversals ~determined ~by ~TD as 1 or 2"));
    c = Config{'N', 'R', 'V', 'P', 4};
    const std::vector<std::string> lines = configurationScreenLines(c);
    EXPECT_EQ(lines[0], "N: Automatic ambient fill is ~off");
    EXPECT_EQ(lines[3], "P: TD farfield predictions begin at the ~pause criterion, if any.");
    EXPECT_EQ(lines[8], "4: Brunt-Vaisala reversals  = ~4");
}

TEST_F(ConfigurationMenuTest, TheScreenShowsTheSettingsInYellow) {
    start();
    configure("Sx");
    const TextScreen* shown = nullptr;
    for (const TextScreen& s : backend.screensAtKeys())
        if (s.rowText(2).find("DIFMIX Configuration") != std::string::npos) shown = &s;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rowText(4).substr(0, 31), "A: Automatic ambient fill is on");
    EXPECT_EQ(attrForeground(shown->attrAt(30, 4)), colour::kYellow);  // "on"
    EXPECT_EQ(attrForeground(shown->attrAt(1, 4)), colour::kWhite);
}

TEST_F(ConfigurationMenuTest, CopyToARangeOfCases) {
    startWithCases(5);
    // To case 2, set a configuration there, copy it up to case 5.
    session->files.setCaseIndex(1);
    ASSERT_TRUE(
        session->files.readCase(1, cells(), session->config, session->engine.previous()).ok());
    configure("FMR4\rE5\r");
    for (int i = 1; i < 5; ++i) EXPECT_EQ(storedConfig(i).letters(), "ATNM4") << i;
    EXPECT_EQ(storedConfig(0).letters(), "ATNO0");
    EXPECT_EQ(session->files.caseIndex(), 1);
    EXPECT_EQ(cells().title(), "case 2");
}

TEST_F(ConfigurationMenuTest, CopyBeyondTheLastCaseIsAnError) {
    startWithCases(5);
    session->files.setCaseIndex(1);
    ASSERT_TRUE(
        session->files.readCase(1, cells(), session->config, session->engine.previous()).ok());
    configure("FME7\rx");
    bool error = false;
    for (const TextScreen& s : backend.screensAtKeys())
        if (s.rowText(kMessageRow).starts_with("Error detected in case range. <key>")) error = true;
    EXPECT_TRUE(error);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(storedConfig(i).letters(), "ATNO0") << i;
}

}  // namespace
}  // namespace difmix
