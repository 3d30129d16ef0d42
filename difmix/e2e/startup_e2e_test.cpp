// DIFMIX started for real in a terminal: the welcome screen, the files it
// creates, Save and Discard, raw keys, signals and a terminal that is too small.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <vector>

#include "tmux_driver.h"

namespace difmix::e2e {
namespace {

constexpr std::size_t kRecord = 1132;

TEST(DifmixEndToEnd, FirstStartSaveThenSecondStartDiscard) {
    ScratchDir work("work");
    const fs::path var = work.path() / "kqzstuff.var";
    const fs::path setup = work.path() / "setup";
    const fs::path backup = work.path() / "oldexn.va";
    std::string saved;
    {
        TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        EXPECT_TRUE(difmix.waitFor(" <key>"));
        EXPECT_TRUE(fs::is_empty(work.path()));  // nothing is written before the key
        difmix.send("x", true);
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
        EXPECT_TRUE(difmix.waitFor(" tot flow   # ports port flow   spacing"));
        // The first labels of row 3 at columns 2, 12, 22 and 32; the default spacing 1000
        // right-aligned in its field, columns 31..40 of row 4.
        const std::string row3 = difmix.row(3);
        ASSERT_GE(row3.size(), 40u) << difmix.screen();
        EXPECT_EQ(row3.substr(1, 9), " tot flow");
        EXPECT_EQ(row3.substr(11, 9), "  # ports");
        EXPECT_EQ(row3.substr(21, 9), "port flow");
        EXPECT_EQ(row3.substr(31, 9), "  spacing");
        const std::string row4 = difmix.row(4);
        ASSERT_GE(row4.size(), 40u) << difmix.screen();
        EXPECT_EQ(row4.substr(30, 10), "      1000");
        EXPECT_EQ(fs::file_size(var), kRecord);
        EXPECT_EQ(readFile(setup), "kqzstuff.var\na\n");
        EXPECT_EQ(readFile(backup), readFile(var));

        difmix.send("Escape");
        ASSERT_TRUE(
            difmix.waitFor("Save (also <spacebar>), Discard work, or <esc> to return to DIFMIX"));
        difmix.send("S", true);
        EXPECT_EQ(difmix.waitExit(), 0);
        EXPECT_FALSE(difmix.alternateScreenOn());  // the terminal is back as it was
        EXPECT_FALSE(fs::exists(backup));
        const std::string full = readFile(setup);
        EXPECT_TRUE(full.starts_with("kqzstuff.var\n1\npdep\n")) << full;
        EXPECT_TRUE(full.ends_with("\nend table\n")) << full;
        saved = readFile(var);
        EXPECT_EQ(saved.size(), kRecord);
    }
    {
        TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        difmix.send("x", true);
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
        ASSERT_TRUE(fs::exists(backup));
        // Work done in this session: the VAR file has grown by a case.
        std::ofstream(var, std::ios::binary | std::ios::app) << std::string(kRecord, '\0');
        ASSERT_EQ(fs::file_size(var), 2 * kRecord);
        const std::string setupBefore = readFile(setup);

        difmix.send("Escape");
        ASSERT_TRUE(difmix.waitFor("Discard work"));
        difmix.send("D", true);
        ASSERT_TRUE(difmix.waitFor("Work will be lost with <key>, <esc> to cancel"));
        difmix.send("x", true);
        EXPECT_EQ(difmix.waitExit(), 0);
        EXPECT_EQ(readFile(var), saved);  // back as it was opened
        EXPECT_FALSE(fs::exists(backup));
        EXPECT_EQ(readFile(setup), setupBefore);
    }
}

TEST(DifmixEndToEnd, ControlKeysArriveAsKeysAndTheTildeDumpsTheScreen) {
    ScratchDir work("work");
    TmuxDifmix difmix(work.path());
    ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
    difmix.send("C-c");  // in raw mode ^C is a key like any other
    ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
    difmix.send("C-z");  // the surface-discharge screen refuses a case without its cells
    ASSERT_TRUE(difmix.waitFor("Make tot flow, spacing")) << difmix.screen();
    difmix.send("x", true);
    ASSERT_TRUE(difmix.waitFor("and, a non-surface")) << difmix.screen();
    difmix.send("x", true);
    ASSERT_TRUE(difmix.waitFor("which must satisfy")) << difmix.screen();
    difmix.send("~", true);  // the screen dump, as UTF-8 text, answers the last message
    const fs::path dump = work.path() / "dumpall";
    // The file appears when it is opened and is whole once its 25 lines are written.
    std::string text;
    for (int i = 0; i < 100 && std::count(text.begin(), text.end(), '\n') < 25; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        text = readFile(dump);
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
    EXPECT_NE(text.find(" tot flow   # ports"), std::string::npos);
    difmix.send("Escape");
    ASSERT_TRUE(difmix.waitFor("Discard work"));
    difmix.send("Space");
    EXPECT_EQ(difmix.waitExit(), 0);  // ^Z did not stop the program
}

TEST(DifmixEndToEnd, BytesThatAreNoCharacterAreDroppedAndTheKeyboardGoesOn) {
    struct Case {
        const char* name;
        const char* hexBytes;  // sent at the welcome screen
        bool thenX;            // then "x", when the bytes give no key
    };
    const Case cases[] = {
        {"a byte that starts no character", "ff", true},
        {"a lead byte followed by a plain key, which still counts", "e2 41", false},
        {"a lead byte with nothing after it", "c3", true},
        {"a character the PC cannot show", "e2 82 ac", true},  // the euro sign
        {"a character of two bytes is one key", "c3 a9", false},
        {"a character of three bytes is one key", "e2 89 88", false},
    };
    for (const Case& c : cases) {
        ScratchDir work("work");
        TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor(" <key>")) << difmix.screen();
        difmix.sendBytes(c.hexBytes);
        if (c.thenX) difmix.send("x", true);
        EXPECT_TRUE(difmix.waitFor("Case:   1 of   1")) << c.name << "\n" << difmix.screen();
        difmix.send("Escape");
        ASSERT_TRUE(difmix.waitFor("Discard work")) << c.name;
        difmix.send("S", true);
        EXPECT_EQ(difmix.waitExit(), 0) << c.name;
    }
}

bool hasWord(const std::vector<std::string>& words, std::string_view w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

// Every signal that ends the program, the fatal ones included, gives the terminal back as it
// was: normal screen, echo and line editing on.
TEST(DifmixEndToEnd, SignalsRestoreTheTerminalAndLeaveTheBackup) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        ScratchDir work("work");
        TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        difmix.send("x", true);
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
        EXPECT_TRUE(difmix.alternateScreenOn());
        EXPECT_TRUE(hasWord(difmix.terminalModes(), "-echo"));
        const std::optional<pid_t> pid = difmix.pid();
        ASSERT_TRUE(pid);
        ASSERT_EQ(::kill(*pid, sig), 0);
        const std::optional<int> status = difmix.waitExit();
        ASSERT_TRUE(status) << sig;
        // The address sanitizer of a test build reports the memory faults itself (status 1).
        const bool sanitizerReport =
            *status == 1 && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE);
        if (!sanitizerReport) {
            EXPECT_EQ(*status, 128 + sig) << sig;
        }
        EXPECT_FALSE(difmix.alternateScreenOn()) << sig;
        const std::vector<std::string> modes = difmix.terminalModes();
        EXPECT_TRUE(hasWord(modes, "echo")) << sig;
        EXPECT_TRUE(hasWord(modes, "icanon")) << sig;
        EXPECT_TRUE(hasWord(modes, "isig")) << sig;
        // An abnormal end leaves the backup and the short setup for the next start.
        EXPECT_TRUE(fs::exists(work.path() / "oldexn.va")) << sig;
        EXPECT_EQ(readFile(work.path() / "setup"), "kqzstuff.var\na\n") << sig;
    }
}

// Two sessions on one folder would each write back their own copy of a case: the second one
// is told who works there and ends before it touches a file.
TEST(DifmixEndToEnd, ASecondDifmixInTheSameFolderStopsBeforeTouchingAFile) {
    ScratchDir work("work");
    TmuxDifmix first(work.path());
    ASSERT_TRUE(first.waitFor("Welcome to DIFMIX")) << first.screen();
    first.send("x", true);
    ASSERT_TRUE(first.waitFor("Case:   1 of   1")) << first.screen();
    const std::optional<pid_t> pid = first.pid();
    ASSERT_TRUE(pid);
    const auto setupTime = fs::last_write_time(work.path() / "setup");
    const std::string var = readFile(work.path() / "kqzstuff.var");
    const std::string backup = readFile(work.path() / "oldexn.va");
    {
        TmuxDifmix second(work.path());
        ASSERT_TRUE(second.waitFor("Welcome to DIFMIX")) << second.screen();
        second.send("x", true);
        ASSERT_TRUE(second.waitFor("This folder is in use by another DIFMIX (process " +
                                   std::to_string(*pid) + ")  <key>"))
            << second.screen();
        second.send("x", true);
        EXPECT_EQ(second.waitExit(), 1);
    }
    EXPECT_EQ(fs::last_write_time(work.path() / "setup"), setupTime);
    EXPECT_EQ(readFile(work.path() / "setup"), "kqzstuff.var\na\n");
    EXPECT_TRUE(readFile(work.path() / "kqzstuff.var") == var);
    EXPECT_TRUE(readFile(work.path() / "oldexn.va") == backup);

    first.send("Escape");
    ASSERT_TRUE(first.waitFor("Discard work")) << first.screen();
    first.send("S", true);
    EXPECT_EQ(first.waitExit(), 0);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(work.path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kqzstuff.var", "setup"}));  // the lock is gone
}

TEST(DifmixEndToEnd, AnIoErrorEndsWithOneLineAndStatus2AfterTheTerminalIsRestored) {
    ScratchDir work("work");
    fs::create_directory(work.path() / "kqzstuff.var");  // cannot be opened as a file
    // The last Save's case, cell and output variables outlive the failed start.
    const std::string setup = "kqzstuff.var\n3\nqt\npdep\ndil\nend table\n";
    std::ofstream(work.path() / "setup") << setup;
    TmuxDifmix difmix(work.path());
    ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
    difmix.send("x", true);
    EXPECT_EQ(difmix.waitExit(), 2);
    EXPECT_FALSE(difmix.alternateScreenOn());
    const std::string shown = difmix.screen();
    EXPECT_NE(shown.find("difmix: cannot open"), std::string::npos) << shown;
    EXPECT_NE(shown.find("kqzstuff.var: Is a directory"), std::string::npos) << shown;
    EXPECT_EQ(readFile(work.path() / "setup"), setup);
}

TEST(DifmixEndToEnd, ColoursReachTheTerminalBrightAsBoldWhereThereAreOnlyEight) {
    struct Case {
        const char* term;
        const char* yellowOnMagenta;  // the " tot flow" label
    };
    for (const Case c : {Case{"tmux-256color", "\x1b[93m\x1b[45m tot flow"},
                         Case{"screen", "\x1b[1m\x1b[33m\x1b[45m tot flow"}}) {
        ScratchDir work("work");
        TmuxDifmix difmix(work.path(), {.term = c.term});
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        EXPECT_NE(difmix.screenWithColours().find("\x1b[44m Welcome to DIFMIX"), std::string::npos)
            << c.term;
        difmix.send("x", true);
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
        EXPECT_NE(difmix.screenWithColours().find(c.yellowOnMagenta), std::string::npos)
            << c.term << "\n"
            << difmix.screenWithColours();
    }
}

TEST(DifmixEndToEnd, TheWelcomeBeepRingsTheBellUnlessQuiet) {
    for (bool quiet : {false, true}) {
        ScratchDir work("work");
        TmuxDifmix difmix(work.path(), {.quiet = quiet});
        ASSERT_TRUE(difmix.waitFor(" <key>")) << difmix.screen();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(difmix.bellRang(), !quiet) << "quiet " << quiet;
    }
}

TEST(DifmixEndToEnd, ATooSmallTerminalGetsANoticeUntilItIsEnlarged) {
    ScratchDir work("work");
    TmuxDifmix difmix(work.path(), {.cols = 70, .rows = 20});
    ASSERT_TRUE(difmix.waitFor("DIFMIX needs a terminal of at least 80 x 25 characters."))
        << difmix.screen();
    EXPECT_TRUE(difmix.waitFor("This one is 70 x 20"));
    difmix.resize(80, 25);
    ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
    difmix.send("x", true);
    EXPECT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
}

}  // namespace
}  // namespace difmix::e2e
