// The file and printer destinations: appending across opens, names that cannot be written, and
// a print command that fails without losing the text.
#include "difmix/platform/output_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace difmix {
namespace {

namespace fs = std::filesystem;

class OutputFilesTest : public ::testing::Test {
  protected:
    std::string read(const fs::path& p) const { return suite::readFileBytes(p); }
    suite::TempDir scratch_{"difmix_output_files"};
    fs::path dir_ = scratch_.path();
};

TEST_F(OutputFilesTest, AFileGrowsWithEveryOpen) {
    const fs::path p = dir_ / "out.txt";
    for (const char* run : {"first", "second"}) {
        AppendFileSink::Opened o = AppendFileSink::open(p);
        ASSERT_TRUE(o.sink);
        o.sink->line(run);
        EXPECT_FALSE(o.sink->failed());
    }
    EXPECT_EQ(read(p), "first\nsecond\n");
}

TEST_F(OutputFilesTest, ADirectoryIsAccessDenied) {
    const AppendFileSink::Opened o = AppendFileSink::open(dir_);
    EXPECT_FALSE(o.sink);
    EXPECT_EQ(o.error, AppendFileSink::OpenError::AccessDenied);
}

TEST_F(OutputFilesTest, AMissingFolderIsAnotherFailure) {
    const AppendFileSink::Opened o = AppendFileSink::open(dir_ / "none" / "out.txt");
    EXPECT_FALSE(o.sink);
    EXPECT_EQ(o.error, AppendFileSink::OpenError::Other);
}

// The messages of the jobs once every command has ended (the commands here end at once; the
// bound only keeps a broken test from hanging).
std::vector<std::string> endedJobs(PrintJobs& jobs) {
    std::vector<std::string> messages;
    for (int i = 0; i < 1000; ++i) {
        for (std::string& m : jobs.ended()) messages.push_back(std::move(m));
        if (jobs.running() == 0) break;
        ::usleep(10000);
    }
    return messages;
}

TEST_F(OutputFilesTest, APrinterCommandReceivesTheRun) {
    const fs::path printed = dir_ / "printed";
    PrintJobs jobs(dir_ / "printer.out");
    PrinterSink printer("cat > '" + printed.string() + "'", jobs);
    printer.line("TD INITIAL DILUTION CALCULATION (linear mode)");
    printer.write("\f");
    EXPECT_EQ(printer.flush(), std::nullopt);
    EXPECT_EQ(endedJobs(jobs), std::vector<std::string>{});
    EXPECT_EQ(read(printed), "TD INITIAL DILUTION CALCULATION (linear mode)\n\f");
    EXPECT_FALSE(fs::exists(dir_ / "printer.out"));
    EXPECT_EQ(printer.flush(), std::nullopt);  // nothing new: no second job
    EXPECT_EQ(jobs.running(), 0U);
}

TEST_F(OutputFilesTest, AFailedPrintKeepsTheText) {
    // A command that fails, one that does not exist, and one that stops reading early (head
    // exits 0, but most of the text never reached it).
    for (const char* command : {"exit 3", "/nonexistent/lpr", "head -c 1 >/dev/null"}) {
        fs::remove(dir_ / "printer.out");
        PrintJobs jobs(dir_ / "printer.out");
        PrinterSink printer(command, jobs);
        const std::string big(1 << 20, 'x');  // more than a pipe holds
        printer.write(big);
        EXPECT_EQ(printer.flush(), std::nullopt) << command;  // started; the outcome comes later
        const std::vector<std::string> messages = endedJobs(jobs);
        ASSERT_EQ(messages.size(), 1U) << command;
        EXPECT_EQ(messages[0], "Printer command " + std::string(command) +
                                   " failed; output kept in printer.out ~<key~>")
            << command;
        EXPECT_EQ(read(dir_ / "printer.out"), big) << command;
    }
}

TEST_F(OutputFilesTest, AStuckSpoolerHoldsUpNothingButItsOwnPrint) {
    // The command waits until the test lets it go: flush must be back before that, and the job
    // is still there to be asked about.
    const fs::path gate = dir_ / "gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    const fs::path printed = dir_ / "printed";
    PrintJobs jobs(dir_ / "printer.out");
    PrinterSink printer("read go < '" + gate.string() + "'; cat > '" + printed.string() + "'",
                        jobs);
    printer.line("first case");
    EXPECT_EQ(printer.flush(), std::nullopt);
    EXPECT_EQ(jobs.running(), 1U);
    EXPECT_EQ(jobs.ended(), std::vector<std::string>{});
    std::ofstream(gate) << "go\n";  // opening the FIFO waits for the command to read it
    EXPECT_EQ(endedJobs(jobs), std::vector<std::string>{});
    EXPECT_EQ(read(printed), "first case\n");
}

TEST(PrinterCommand, DefaultsToLpr) {
    ::unsetenv("DIFMIX_PRINTER");
    EXPECT_EQ(PrinterSink::commandFromEnvironment(), "lpr");
    ::setenv("DIFMIX_PRINTER", "lp -d office", 1);
    EXPECT_EQ(PrinterSink::commandFromEnvironment(), "lp -d office");
    ::unsetenv("DIFMIX_PRINTER");
}

}  // namespace
}  // namespace difmix
