// Model runs from the sheet: the range and destination questions, the loop over the cases with
// the sheet dumped into a file destination, the refusals, and the case shown again afterwards.
#include "difmix/ui/run_dispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "difmix/run/realistic_cases_test_support.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/main_loop_test_fixture.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kCtrlU = 21, kCtrlB = 2, kEsc = 27;

int count(const std::string& text, std::string_view what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class RunDispatchTest : public LoopTest {
  protected:
    // The three realistic cases, case 1 shown.
    void startWithRealisticCases() {
        start();
        std::vector<TypedCase> cases = realisticCases();
        for (std::size_t i = 0; i < cases.size(); ++i)
            ASSERT_EQ(session->files.writeCase(static_cast<int>(i), cases[i].cells, cases[i].config,
                                               session->engine.previous()),
                      std::nullopt);
        ASSERT_TRUE(
            session->files.readCase(0, cells(), session->config, session->engine.previous()).ok());
        session->files.setCaseIndex(0);
        loop->start();
    }
    // ^U (or ^B), the range answer and the destination answer.
    void runCommand(char command, std::string_view range, std::string_view destination) {
        backend.pushChar(command);
        backend.pushText(range);
        backend.pushChar('\r');
        backend.pushText(destination);
        backend.pushChar('\r');
    }
    bool messageShown(std::string_view text, int row = kMessageRow) {
        for (const TextScreen& s : backend.screensAtKeys())
            if (s.rowText(row).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(RunDispatch, DestinationNames) {
    struct Case {
        const char* answer;
        const char* name;
    };
    // "prn" and "console" in any letter case; a file name as typed ("td1.out" and "TD1.OUT" are
    // two files here).
    for (const Case& c :
         {Case{"console", ""}, Case{"\"console\"", ""}, Case{"Console", ""}, Case{"CONSOLE", ""},
          Case{"\"CoNsOlE\"", ""}, Case{"prn", "PRN"}, Case{"\"prn\"", "PRN"}, Case{"Prn", "PRN"},
          Case{"\"PRN\"", "PRN"}, Case{"out.txt", "out.txt"}, Case{"Td1.Out", "Td1.Out"},
          Case{"prn.txt", "prn.txt"}})
        EXPECT_EQ(OutputDestination::nameOf(c.answer), c.name) << c.answer;
}

TEST_F(RunDispatchTest, AFileGetsEachCaseWithItsSheet) {
    startWithRealisticCases();
    runCommand(kCtrlU, "3", "run.txt");
    run();
    const std::string out = bytes("run.txt");
    EXPECT_EQ(count(out, "QTM-K PROGRAM DIFMIX"), 3);  // one sheet per case
    EXPECT_EQ(count(out, "TD INITIAL DILUTION CALCULATION (nonlinear mode)"), 2);
    EXPECT_EQ(count(out, "TD INITIAL DILUTION CALCULATION (linear mode)"), 1);
    EXPECT_EQ(count(out, "FARFIELD CALCULATION"), 3);
    for (const char* title : {"20-port diffuser", "single vertical port", "10-port diffuser"})
        EXPECT_THAT(out, HasSubstr(title));
    // The sheet comes before its table.
    EXPECT_LT(out.find("20-port diffuser"), out.find("TD INITIAL"));
    EXPECT_EQ(session->files.caseIndex(), 0);
    EXPECT_EQ(cells().title(), "20-port diffuser, stratified current");
    // A second run appends, and the runs leave the stored cases as they were (the current
    // case is written before each run, as the sheet shows it).
    const std::string varBefore = bytes("kqzstuff.var");
    runCommand(kCtrlU, "3", "run.txt");
    run();
    EXPECT_EQ(count(bytes("run.txt"), "QTM-K PROGRAM DIFMIX"), 6);
    EXPECT_EQ(bytes("kqzstuff.var"), varBefore);
}

TEST_F(RunDispatchTest, TheScreenShowsTheTableAndWaits) {
    startWithRealisticCases();
    runCommand(kCtrlU, "1", "console");
    // The wait after the case; the pause keeps the key from interrupting the run itself.
    backend.pushChar('x', 100000);
    run();
    bool tableShown = false, waited = false;
    for (const TextScreen& s : backend.screensAtKeys()) {
        for (int row = 1; row <= 22; ++row)
            if (s.rowText(row).find("FARFIELD CALCULATION") != std::string::npos) tableShown = true;
        if (s.rowText(kHelpRow).starts_with(" <key>")) waited = true;  // on the bottom row
    }
    EXPECT_TRUE(tableShown);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(session->destination.isScreen());
}

TEST_F(RunDispatchTest, RangeBelowTheCurrentCaseRunsItAlone) {
    startWithRealisticCases();
    session->files.setCaseIndex(1);
    ASSERT_TRUE(
        session->files.readCase(1, cells(), session->config, session->engine.previous()).ok());
    backend.pushChar(kCtrlU);
    backend.pushText("1\r");
    backend.pushChar('x');  // the invalid-range message waits
    backend.pushText("one.txt\r");
    run();
    EXPECT_TRUE(messageShown("Inputted case # invalid, reset <key>"));
    const std::string out = bytes("one.txt");
    EXPECT_EQ(count(out, "TD INITIAL"), 1);
    EXPECT_THAT(out, HasSubstr("single vertical port"));
    EXPECT_EQ(session->files.caseIndex(), 1);
}

TEST_F(RunDispatchTest, EscAtTheDestinationRunsNothingButWritesTheCase) {
    startWithRealisticCases();
    cells().setTitle("retitled before the run");
    backend.pushChar(kCtrlU);
    backend.pushChar('\r');
    backend.pushChar(kEsc);
    run();
    RecordBytes record{};
    ASSERT_EQ(session->files.varFile().readCase(0, record), std::nullopt);
    Config config;
    EXPECT_EQ(decodeTitle(std::string(record.begin() + 1, record.begin() + 1 + record[0]), config),
              "retitled before the run");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_THAT(e.path().filename().string(), Not(HasSubstr(".TXT")));
}

TEST_F(RunDispatchTest, AnIncompleteCaseIsRefusedAndTheRangeGoesOn) {
    startWithRealisticCases();
    // Case 1 without its port depth: nothing can be derived at the port.
    session->currentCell = kPdep;
    backend.pushChar(16);  // ^P on a cell that is not derived: a harmless key to end the edit
    cells().setText(kPdep, "");
    cells().clearValue(kPdep);
    cells().setCellState(kPdep, CellState::Empty);
    runCommand(kCtrlU, "2", "two.txt");
    backend.pushChar('x');  // the refusal waits
    run();
    EXPECT_TRUE(messageShown("NO GO, incomplete effluent/ambient blocs. <key>"));
    const std::string out = bytes("two.txt");
    EXPECT_EQ(count(out, "QTM-K PROGRAM DIFMIX"), 2);
    EXPECT_EQ(count(out, "TD INITIAL"), 1);  // case 2 only
}

TEST_F(RunDispatchTest, ADirectoryIsAccessDeniedAndAskedAgain) {
    startWithRealisticCases();
    std::filesystem::create_directory(file("outdir"));
    runCommand(kCtrlU, "1", "outdir");
    backend.pushChar('x');  // the access-denied message
    backend.pushText("ok.txt");
    backend.pushChar('\r');
    run();
    EXPECT_TRUE(messageShown("File access denied; directory name? <key>"));
    EXPECT_EQ(count(bytes("ok.txt"), "TD INITIAL"), 1);
}

TEST_F(RunDispatchTest, NoCaseFileIsEverADestination) {
    // Each name reaches a file that appended text would ruin, by a spelling or a link of its
    // own: the setup and the backup are refused as files, not as names.
    struct Case {
        const char* name;
        const char* ruined;
    };
    int refusals = 0;
    for (const Case& c : {Case{"other.var", "other.var"}, Case{"data", "kqzstuff.var"},
                          Case{"cfg", "setup"}, Case{"SETUP", "setup"}, Case{"bak", "oldexn.va"}}) {
        SCOPED_TRACE(c.name);
        loop.reset();
        session.reset();  // the folder is one session's at a time
        startWithRealisticCases();
        std::filesystem::remove(file(c.name));
        if (std::string_view(c.name) == "other.var")
            std::filesystem::copy_file(file("kqzstuff.var"), file("other.var"));
        else
            std::filesystem::create_symlink(c.ruined, file(c.name));
        const std::string before = bytes(c.ruined);
        runCommand(kCtrlU, "1", c.name);
        backend.pushChar('x');  // the access-denied message
        backend.pushText("ok.txt");
        backend.pushChar('\r');
        run();
        int shown = 0;  // the screens of every round so far
        for (const TextScreen& screen : backend.screensAtKeys())
            shown += screen.rowText(kMessageRow).starts_with("File access denied;") ? 1 : 0;
        EXPECT_EQ(shown, ++refusals);
        // Nothing appended (the VAR file in use takes its own case back before every run).
        const std::string after = bytes(c.ruined);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.find(kBanner), std::string::npos);
        EXPECT_EQ(count(bytes("ok.txt"), "TD INITIAL"), 1);
        std::filesystem::remove(file("ok.txt"));
    }
}

TEST_F(RunDispatchTest, NoFileTheSessionRemovesAtItsEndIsADestination) {
    // The folder lock goes when the session ends and the setup's new text replaces the setup
    // at Save: a run written into either would vanish with it.
    int refusals = 0;
    for (const char* name : {"difmix.lck", "./difmix.lck", "setup.new", "./setup.new"}) {
        SCOPED_TRACE(name);
        loop.reset();
        session.reset();
        startWithRealisticCases();
        ASSERT_TRUE(std::filesystem::exists(file("difmix.lck")));
        runCommand(kCtrlU, "1", name);
        backend.pushChar('x');  // the access-denied message
        backend.pushText("ok.txt");
        backend.pushChar('\r');
        run();
        int shown = 0;
        for (const TextScreen& screen : backend.screensAtKeys())
            shown += screen.rowText(kMessageRow).starts_with("File access denied;") ? 1 : 0;
        EXPECT_EQ(shown, ++refusals);
        EXPECT_EQ(std::filesystem::file_size(file("difmix.lck")), 0U);
        EXPECT_FALSE(std::filesystem::exists(file("setup.new")));
        EXPECT_EQ(count(bytes("ok.txt"), "TD INITIAL"), 1);
        std::filesystem::remove(file("ok.txt"));
    }
}

TEST_F(RunDispatchTest, NkgRunsTheMultiportCasesAndRefusesTheSinglePort) {
    startWithRealisticCases();
    runCommand(kCtrlB, "3", "nkg.txt");
    backend.pushChar('x');  // the refusal of case 2 waits for a key
    run();
    EXPECT_TRUE(messageShown("Use NKG for multiple port diffusers <key>"));
    const std::string out = bytes("nkg.txt");
    EXPECT_EQ(count(out, "QTM-K PROGRAM DIFMIX"), 3);
    EXPECT_EQ(count(out, "                                   NKG\n"), 2);
    EXPECT_THAT(out, HasSubstr(" Case:  1: 20-port diffuser, stratified current\n"));
    EXPECT_THAT(out, HasSubstr(" Case:  3: 10-port diffuser, typed densities\n"));
    EXPECT_THAT(out, Not(HasSubstr(" Case:  2:")));
    EXPECT_EQ(count(out, "FARFIELD CALCULATION"), 2);
    EXPECT_EQ(session->files.caseIndex(), 0);
}

TEST_F(RunDispatchTest, NkgOnTheScreenNotesThatTheNearFieldDoesNotDecay) {
    start();
    std::vector<TypedCase> cases = realisticCases();
    typeInto(cases[0].cells, kDcay, 2);
    ASSERT_EQ(
        session->files.writeCase(0, cases[0].cells, cases[0].config, session->engine.previous()),
        std::nullopt);
    ASSERT_TRUE(
        session->files.readCase(0, cells(), session->config, session->engine.previous()).ok());
    loop->start();
    runCommand(kCtrlB, "1", "console");
    backend.pushChar(' ');  // "<key> for farfield prediction"
    backend.pushChar(' ');  // the note after the case
    run();
    EXPECT_TRUE(messageShown("<key> for farfield prediction"));
    // The wait after a case is on the bottom row, below the message line.
    EXPECT_TRUE(
        messageShown("Farfield result will not reflect decay in the near-field.  <key>", kHelpRow));
}

TEST_F(RunDispatchTest, AKeyDuringTheRunAndQStopTheRange) {
    startWithRealisticCases();
    runCommand(kCtrlU, "3", "q.txt");
    backend.pushChar('k');  // pressed while case 1 runs
    backend.pushChar('q');  // the answer to the quit question
    run();
    EXPECT_TRUE(messageShown("Quit (or <esc>), all others to continue"));
    const std::string out = bytes("q.txt");
    EXPECT_EQ(count(out, "TD INITIAL"), 1);  // cases 2 and 3 are not run
    EXPECT_THAT(out, Not(HasSubstr("FARFIELD")));
    EXPECT_EQ(session->files.caseIndex(), 0);
}

}  // namespace
}  // namespace difmix
