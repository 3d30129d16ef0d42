// What a model run does when its destination lets it down: a file that takes no more text stops
// the run with the error on the message line and the sheet goes on; a print command that is
// slow, stuck or failing never holds up the sheet, and a failure is told when it is known.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "difmix/run/realistic_cases_test_support.h"
#include "difmix/ui/main_loop_test_fixture.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {
namespace {

constexpr char kCtrlL = 12, kCtrlU = 21;

class RunDestination : public LoopTest {
  protected:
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
    void runTo(std::string_view range, std::string_view destination) {
        backend.pushChar(kCtrlU);
        backend.pushText(range);
        backend.pushChar('\r');
        backend.pushText(destination);
        backend.pushChar('\r');
    }
    bool messageShown(std::string_view text) {
        for (const TextScreen& s : backend.screensAtKeys())
            if (s.rowText(kMessageRow).starts_with(text)) return true;
        return false;
    }
    // Waits (at most ten seconds, so that a broken test cannot hang) until no print command runs.
    void waitForPrintJobs() {
        for (int i = 0; i < 1000 && session->destination.printJobsRunning() > 0; ++i)
            ::usleep(10000);
        ASSERT_EQ(session->destination.printJobsRunning(), 0U);
    }
};

// A file that has reached the largest size the process may write: every append to it fails with
// "File too large", as on a full disk.
class FullFile {
  public:
    explicit FullFile(const std::filesystem::path& path) {
        std::ofstream(path, std::ios::binary) << std::string(kLimit, 'x');
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = kLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    }
    ~FullFile() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    static constexpr std::size_t kLimit = 1 << 16;  // more than the case files need

  private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

TEST_F(RunDestination, AFileThatTakesNoMoreStopsTheRunAndTheSheetGoesOn) {
    startWithRealisticCases();
    {
        const FullFile full(file("out.txt"));
        runTo("3", "out.txt");
        backend.pushChar('x');  // the message
        run();
        EXPECT_TRUE(messageShown("cannot write out.txt: File too large <key>"));
        EXPECT_FALSE(loop->finished());
        EXPECT_EQ(session->files.caseIndex(), 0);  // the first case of the range is back
        EXPECT_EQ(cells().title(), "20-port diffuser, stratified current");
        // The run stopped at the first case's sheet: no model ran into the lost file.
        EXPECT_FALSE(messageShown("TD running"));

        // The help's copy of its screen into the destination meets the same end.
        session->currentCell = kQ;
        backend.pushChar(kCtrlL);
        backend.pushChar('%');  // at the help's last wait
        backend.pushChar('x');  // the message
        run();
        EXPECT_FALSE(loop->finished());
    }
    int shown = 0;
    for (const TextScreen& s : backend.screensAtKeys())
        shown += s.rowText(kMessageRow).starts_with("cannot write out.txt: File too large") ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(std::filesystem::file_size(file("out.txt")), FullFile::kLimit);

    // With room again the next run writes the file.
    runTo("1", "out.txt");
    run();
    EXPECT_GT(std::filesystem::file_size(file("out.txt")), FullFile::kLimit);
}

TEST_F(RunDestination, TheSheetIsBackBeforeThePrinterHasPrinted) {
    // The print command waits for the test to let it go, as a stuck spooler would.
    const std::filesystem::path gate = file("gate");
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    ::setenv(
        "DIFMIX_PRINTER",
        ("read go < '" + gate.string() + "'; cat > '" + file("printed").string() + "'").c_str(), 1);
    startWithRealisticCases();
    runTo("1", "prn");
    run();
    ::unsetenv("DIFMIX_PRINTER");
    EXPECT_FALSE(loop->finished());
    EXPECT_EQ(session->destination.printJobsRunning(), 1U);
    EXPECT_FALSE(std::filesystem::exists(file("printed")));
    std::ofstream(gate) << "go\n";
    waitForPrintJobs();
    const std::string printed = bytes("printed");
    EXPECT_THAT(printed, ::testing::HasSubstr("20-port diffuser"));
    EXPECT_THAT(printed, ::testing::EndsWith("\n\f"));
    EXPECT_FALSE(std::filesystem::exists(file("printer.out")));
}

TEST_F(RunDestination, AFailedPrintIsToldOnTheMessageLineAndKept) {
    ::setenv("DIFMIX_PRINTER", "exit 3", 1);
    startWithRealisticCases();
    runTo("1", "prn");
    run();
    ::unsetenv("DIFMIX_PRINTER");
    waitForPrintJobs();
    backend.pushChar('x');   // the message, as the next edit starts
    backend.pushChar('\r');  // and that edit
    run();
    EXPECT_TRUE(messageShown("Printer command exit 3 failed; output kept in printer.out <key>"));
    // Once the key is in, the message line is the cell's status again while the edit goes on:
    // a "<key>" left there would ask for a key that would land in the cell.
    const std::vector<TextScreen>& screens = backend.screensAtKeys();
    ASSERT_GE(screens.size(), 2U);
    EXPECT_TRUE(screens[screens.size() - 2].rowText(kMessageRow).starts_with("Printer command"));
    EXPECT_THAT(screens.back().rowText(kMessageRow), ::testing::HasSubstr(" m range"));
    EXPECT_THAT(bytes("printer.out"), ::testing::HasSubstr("20-port diffuser"));
    EXPECT_FALSE(loop->finished());
}

}  // namespace
}  // namespace difmix
