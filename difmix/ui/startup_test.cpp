/*
 * Runs start-up, the quit dialogue and whole runs against a real temporary folder and a headless
 * backend, then checks the files left on disk and the text on the screen. Keys are queued before
 * the call that reads them, and the backend keeps a copy of the screen for each key read, so an
 * index into screensAtKeys is the count of keys read before it. Each start-up uses up one key at
 * the welcome screen, which makes index 0 the welcome screen in the tests that start there.
 */
#include "difmix/ui/startup.h"

#include "difmix/cases/case_record.h"
#include "difmix/ui/quit_dialogue.h"
#include "difmix/ui/session.h"
#include "difmix/ui/widgets/console_test_fixture.h"

namespace difmix {
namespace {

// The folder and the backend belong to the fixture and not to a session, so a test can open a
// second session on the files the first one left.
class StartUp : public ::testing::Test {
  protected:
    std::filesystem::path file(std::string_view name) const { return dir.path() / name; }
    bool exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

    TempDir dir;
    HeadlessBackend backend;
};

TEST_F(StartUp, FirstStartCreatesTheFilesAndSaveLeavesTheFullSetupAndNoBackup) {
    Session session(backend, dir.path());
    backend.pushChar('x');
    ASSERT_EQ(startUp(session), std::nullopt);
    // Starting in an empty folder writes exactly one record, the default case.
    EXPECT_EQ(readFileBytes(file("kqzstuff.var")).size(), kRecordSize);
    EXPECT_EQ(readFileBytes(file("setup")), "kqzstuff.var\na\n");
    // While the session is open the backup equals the VAR file as opened; Save removes it further
    // down.
    EXPECT_EQ(readFileBytes(file("oldexn.va")), readFileBytes(file("kqzstuff.var")));
    EXPECT_EQ(session.currentCell, kPdep);
    EXPECT_EQ(session.cells.text(kNp), "1");  // the default case

    backend.pushChar('s');
    EXPECT_EQ(quitDialogue(session.caseFiles(), session.console, session.currentCell), After::Quit);
    EXPECT_FALSE(exists("oldexn.va"));
    EXPECT_EQ(readFileBytes(file("setup")),
              "kqzstuff.var\n1\npdep\npdep\ndia\nechi\ndil\nx\nend table\n");
}

TEST_F(StartUp, DiscardPutsTheVarFileBackAsItWasOpened) {
    {
        // The inner scope ends the first session before the second one opens the same folder.
        Session first(backend, dir.path());
        backend.pushChar('x');
        ASSERT_EQ(startUp(first), std::nullopt);
        backend.pushChar(' ');  // Save with the space bar
        ASSERT_EQ(quitDialogue(first.caseFiles(), first.console, first.currentCell), After::Quit);
    }
    // Taken after the first session's Save, so this is the content the second session opens and
    // Discard has to bring back.
    const std::string saved = readFileBytes(file("kqzstuff.var"));
    Session second(backend, dir.path());
    backend.pushChar('x');
    ASSERT_EQ(startUp(second), std::nullopt);
    // Work done since: a second case appended.
    ASSERT_EQ(second.files.writeCase(1, second.cells, second.config, second.engine.previous()),
              std::nullopt);
    ASSERT_EQ(readFileBytes(file("kqzstuff.var")).size(), 2 * kRecordSize);
    backend.pushChar('d');
    backend.pushChar('x');  // any key but Esc confirms
    EXPECT_EQ(quitDialogue(second.caseFiles(), second.console, second.currentCell), After::Quit);
    EXPECT_EQ(readFileBytes(file("kqzstuff.var")), saved);
    EXPECT_FALSE(exists("oldexn.va"));
    EXPECT_EQ(readFileBytes(file("setup")), "kqzstuff.var\na\n");  // not rewritten
}

TEST_F(StartUp, QuitDialogueKeys) {
    struct Case {
        const char* keys;
        QuitChoice want;
    };
    // Discard takes a second key to confirm, so "dx" discards while "d" followed by Esc returns.
    // Keys that are no choice, such as "q", return at once.
    const Case cases[] = {
        {"S", QuitChoice::Save},      {"s", QuitChoice::Save},      {" ", QuitChoice::Save},
        {"dx", QuitChoice::Discard},  {"D\r", QuitChoice::Discard}, {"d\x1b", QuitChoice::Return},
        {"\x1b", QuitChoice::Return}, {"q", QuitChoice::Return},    {"~", QuitChoice::Return},
    };
    TextScreen screen;
    Console console(screen, backend, dir.path());
    for (const Case& c : cases) {
        backend.pushText(c.keys);
        EXPECT_EQ(askQuit(console), c.want) << c.keys;
        // Shows that each choice reads exactly its own keys; a leftover key would answer the next
        // case's question.
        EXPECT_EQ(backend.keysLeft(), 0u) << c.keys;
    }
    EXPECT_TRUE(exists("dumpall"));  // "~" at the question copied the screen
    const TextScreen& asked = backend.screensAtKeys().at(0);
    EXPECT_EQ(asked.text(1, 24, 66),
              "Save (also <spacebar>), Discard work, or <esc> to return to DIFMIX");
    // The first three cases read one key each, indexes 0 to 2. The "d" of "dx" is index 3, so
    // index 4 is the screen at the confirming key.
    EXPECT_EQ(backend.screensAtKeys().at(4).text(1, 24, 43),
              "Work will be lost with <key>, <esc> to canc");
}

TEST_F(StartUp, AFileThatIsNotAVarFileIsLeftAloneAndTheProgramStops) {
    writeFileBytes(file("kqzstuff.var"), std::string(1000, 'z'));
    Session session(backend, dir.path());
    backend.pushChar('x');
    backend.pushChar('x');
    // The message is empty because the reason was already shown on the message line, at the second
    // of the two keys.
    EXPECT_EQ(runDifmix(session), (Stop{kStoppedExitCode, ""}));
    EXPECT_EQ(readFileBytes(file("kqzstuff.var")), std::string(1000, 'z'));
    EXPECT_FALSE(exists("oldexn.va"));
    EXPECT_EQ(backend.screensAtKeys().at(1).text(1, 24, 30), "Probably not a VAR file  <key>");
    // The program ends on a cleared screen in yellow on black.
    EXPECT_EQ(session.screen.toString(), std::string(25, '\n'));
    EXPECT_EQ(session.screen.attrAt(1, 1), makeAttr(colour::kYellow, colour::kBlack));
}

TEST_F(StartUp, ACorruptedCaseIsReportedTwiceAndTheProgramStops) {
    // No entry of this record holds the list terminator 103.
    writeFileBytes(file("kqzstuff.var"), std::string(kRecordSize, '\x01'));
    Session session(backend, dir.path());
    // One key for the welcome screen and one for each of the two messages, which are therefore at
    // indexes 1 and 2.
    backend.pushText("xyz");
    EXPECT_EQ(runDifmix(session), (Stop{kStoppedExitCode, ""}));
    ASSERT_EQ(backend.screensAtKeys().size(), 3u);
    EXPECT_EQ(backend.screensAtKeys()[1].text(1, 24, 53),
              "Probable corrupted data file, check setup, and files.");
    EXPECT_EQ(backend.screensAtKeys()[2].text(1, 24, 46),
              "SETUP should be deleted; program to terminate!");
    EXPECT_EQ(readFileBytes(file("kqzstuff.var")), std::string(kRecordSize, '\x01'));
}

}  // namespace
}  // namespace difmix
