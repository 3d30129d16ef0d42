// The file and printer destinations: appending across opens, names that cannot be written, and
// a print command that fails without losing the text.
#include "difmix/platform/output_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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

TEST_F(OutputFilesTest, APrinterCommandReceivesTheRun) {
    const fs::path printed = dir_ / "printed";
    PrinterSink printer("cat > '" + printed.string() + "'", dir_ / "printer.out");
    printer.line("TD INITIAL DILUTION CALCULATION (linear mode)");
    printer.write("\f");
    EXPECT_EQ(printer.flush(), std::nullopt);
    EXPECT_EQ(read(printed), "TD INITIAL DILUTION CALCULATION (linear mode)\n\f");
    EXPECT_FALSE(fs::exists(dir_ / "printer.out"));
    EXPECT_EQ(printer.flush(), std::nullopt);  // nothing new: no second job
}

TEST_F(OutputFilesTest, AFailedPrintKeepsTheText) {
    // A command that fails, one that does not exist, and one that stops reading early (head
    // exits 0, but most of the text never reached it).
    for (const char* command : {"exit 3", "/nonexistent/lpr", "head -c 1 >/dev/null"}) {
        fs::remove(dir_ / "printer.out");
        PrinterSink printer(command, dir_ / "printer.out");
        const std::string big(1 << 20, 'x');  // more than a pipe holds
        printer.write(big);
        const std::optional<std::string> message = printer.flush();
        ASSERT_TRUE(message) << command;
        EXPECT_EQ(*message, "Printer command " + std::string(command) +
                                " failed; output kept in printer.out ~<key~>")
            << command;
        EXPECT_EQ(read(dir_ / "printer.out"), big) << command;
    }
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
