// `difmix run` on its own: options and their errors, the columns, the JSON form, answers to the
// far field's questions, refused cases, several jobs, and a folder left as it was.
#include "difmix/cli/run_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "difmix/cases/setup_file.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/ui/run_test_cases.h"

namespace difmix::cli {
namespace {

using testing::countOf;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::runCli;

class RunCommandTest : public ::testing::Test {
  protected:
    // The three realistic cases `times` over, with `change` applied to each.
    void writeCases(int times = 1, void (*change)(difmix::TypedCase&) = nullptr) {
        std::string bytes;
        for (int t = 0; t < times; ++t)
            for (difmix::TypedCase& c : realisticCases()) {
                if (change) change(c);
                const RecordBytes r = encodeCase(c.cells, c.config, PreviousValues{});
                bytes.append(r.begin(), r.end());
            }
        testing::writeBytes(dir.path() / "kqzstuff.var", bytes);
    }
    testing::ScratchDir dir;
};

TEST_F(RunCommandTest, UsageErrors) {
    writeCases();
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    const Case cases[] = {
        {{"run", "--model", "vexlor"}, "--model must be td or nkg, not \"vexlor\""},
        {{"run", "--jobs", "0"}, "--jobs needs a number 1..256"},
        {{"run", "--columns", "pdep,zz"}, "--columns: \"zz\" is not an output variable"},
        {{"run", "--columns", "on"}, "--columns: \"on\" is not an output variable"},
        {{"run", "--format", "csv"}, "--format must be text or json"},
        {{"run", "--case", "1", "--all"}, "give only one of --case, --cases and --all"},
        {{"run", "--with-screens=yes"}, "--with-screens takes no value"},
        {{"run", "--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"run", "--case", "4"}, "kqzstuff.var holds 3 cases: there is no case 4"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        CommandIo io{dir.path(), out, err};
        EXPECT_EQ(runCommandLine(c.args, io), kFailureExit) << c.message;
        EXPECT_THAT(err.str(), HasSubstr(c.message));
        EXPECT_EQ(out.str(), "") << c.message;
    }
}

TEST_F(RunCommandTest, ColumnsFromTheOptionTheSetupOrTheDefault) {
    writeCases();
    const auto header = [&](std::initializer_list<std::string_view> args) {
        const testing::RunResult r = runCli(dir.path(), args);
        EXPECT_EQ(r.status, kSuccessExit) << r.err;
        return r.out.substr(r.out.find('\n') + 1,
                            r.out.find('\n', r.out.find('\n') + 1) - r.out.find('\n') - 1);
    };
    EXPECT_EQ(header({"run", "--case", "1"}), " plume dep plume dia poll conc  dilution   hor dis");
    EXPECT_EQ(header({"run", "--case", "1", "--columns", "x,dil,d1"}),
              "     depth  dilution   hor dis");
    // A setup that names this file and lists output variables.
    SetupData setup;
    setup.outputVariables = CellSet{kPdep, kCLco, kTime};
    testing::writeBytes(dir.path() / "setup", fullSetupText(setup));
    EXPECT_EQ(header({"run", "--case", "1"}), " plume dep   CL conc trvl time");
    EXPECT_EQ(header({"run", "--case", "1", "--columns", "dil"}), "  dilution");
    // A setup about another VAR file does not choose the columns of this one.
    setup.varFileName = "other.var";
    testing::writeBytes(dir.path() / "setup", fullSetupText(setup));
    EXPECT_EQ(header({"run", "kqzstuff.var", "--case", "1"}),
              " plume dep plume dia poll conc  dilution   hor dis");
}

TEST_F(RunCommandTest, JsonRowsEventsStopAndFarField) {
    writeCases();
    const testing::RunResult r = runCli(dir.path(), {"run", "--format", "json"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    EXPECT_TRUE(testing::JsonChecker::wellFormed(r.out)) << r.out;
    EXPECT_EQ(countOf(r.out, "\"status\": \"ran\""), 3);
    EXPECT_EQ(countOf(r.out, "\"stop\": \"reversals\""), 2);
    EXPECT_EQ(countOf(r.out, "\"stop\": \"surface\""), 1);
    EXPECT_THAT(r.out, HasSubstr("{\"step\": 0, \"values\": {\"pdep\": 30, \"dia\": 0.1"));
    EXPECT_THAT(r.out, HasSubstr("\"events\": [\"local maximum rise or fall\"]"));
    EXPECT_EQ(countOf(r.out, "\"farField\": {\"width\""), 3);
    EXPECT_THAT(r.out, HasSubstr("\"distance\": 500"));
}

TEST_F(RunCommandTest, AnswersForTheWastefieldQuestions) {
    writeCases(1, [](difmix::TypedCase& c) { c.config.brooksInput = 'R'; });
    {
        const testing::RunResult r =
            runCli(dir.path(), {"run", "--case", "1", "--answers", "25,140"});
        EXPECT_THAT(r.out, HasSubstr("\nInput wastefield width: 25\n"));
        EXPECT_THAT(r.out, HasSubstr("wastefield width of      25.00m"));
        // The first row is at the first multiple of far inc (100 m) beyond 140 m.
        const std::size_t row = r.out.find("sec   hrs\n");
        ASSERT_NE(row, std::string::npos);
        EXPECT_EQ(r.out.substr(row + 10 + 40, 10), "     200.0");
    }
    {
        // Without answers the transmitted values stand: W = 19 * 5 m + the final diameter.
        const testing::RunResult r = runCli(dir.path(), {"run", "--case", "1"});
        EXPECT_THAT(r.out, HasSubstr("\nInput wastefield width: 110."));
        EXPECT_THAT(r.out, HasSubstr("wastefield width of      110.1m"));
    }
}

TEST_F(RunCommandTest, ARefusedCaseGivesAnEmptyLineAndStatus2) {
    writeCases(1, [](difmix::TypedCase& c) {
        if (c.cells.title().starts_with("single")) {
            c.cells.setText(kPdep, "");
            c.cells.setCellState(kPdep, CellState::Empty);
        }
    });
    const testing::RunResult text = runCli(dir.path(), {"run", "--case", "2"});
    EXPECT_EQ(text.status, kFailureExit);
    EXPECT_EQ(text.out, "\n");
    const testing::RunResult json = runCli(dir.path(), {"run", "--format", "json"});
    EXPECT_EQ(json.status, kFailureExit);
    EXPECT_TRUE(testing::JsonChecker::wellFormed(json.out));
    EXPECT_THAT(json.out, HasSubstr("\"refused\": \"NO GO, incomplete effluent/ambient blocs.\""));
    EXPECT_EQ(countOf(json.out, "\"status\": \"ran\""), 2);
}

TEST_F(RunCommandTest, JobsWriteInCaseOrderByteForByte) {
    writeCases(5);  // 15 cases
    const testing::RunResult one = runCli(dir.path(), {"run"});
    ASSERT_EQ(one.status, kSuccessExit);
    EXPECT_EQ(countOf(one.out, "TD INITIAL"), 15);
    for (std::string_view jobs : {"2", "4", "15", "64"}) {
        EXPECT_EQ(runCli(dir.path(), {"run", "--jobs", jobs}).out, one.out) << jobs;
        EXPECT_EQ(runCli(dir.path(), {"run", "--jobs", jobs, "--format", "json"}).out,
                  runCli(dir.path(), {"run", "--format", "json"}).out)
            << jobs;
    }
}

TEST_F(RunCommandTest, TheFolderIsLeftAsItWas) {
    writeCases();
    const std::string before = testing::readBytes(dir.path() / "kqzstuff.var");
    runCli(dir.path(), {"run", "--with-screens", "--jobs", "3"});
    EXPECT_EQ(testing::readBytes(dir.path() / "kqzstuff.var"), before);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace difmix::cli
