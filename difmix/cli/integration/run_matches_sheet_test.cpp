// `difmix run` against the sheet's own run: three realistic cases run with ^U into a disk
// file, and the same VAR file run headless with --with-screens, must give the same bytes; and
// with --jobs the same bytes again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "difmix/cases/setup_file.h"
#include "difmix/cli/command_line.h"
#include "difmix/run/realistic_cases_test_support.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

// A clock that stands still, so that every sheet of the run shows the same moment (the
// derivation's notes would otherwise move the headless clock on by half a second each).
class StoppedClock final : public HeadlessBackend {
  public:
    TimeOfDay timeOfDay() override { return TimeOfDay{10, 0, 0, 0}; }
};

class RunMatchesSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sheet's clock and the headless run's fixed clock show the same moment.
        backend.setDate(Date{1994, 3, 11, 5});
        std::tm tm{};
        tm.tm_year = 94;
        tm.tm_mon = 2;
        tm.tm_mday = 11;
        tm.tm_hour = 10;
        ::setenv("SOURCE_DATE_EPOCH", std::to_string(::timegm(&tm)).c_str(), 1);
        session = std::make_unique<Session>(backend, dir.path());
        backend.pushChar('x');  // the welcome screen
        ASSERT_EQ(startUp(*session), std::nullopt);
        loop = std::make_unique<MainLoop>(*session);
        std::vector<TypedCase> cases = realisticCases();
        for (std::size_t i = 0; i < cases.size(); ++i)
            ASSERT_EQ(session->files.writeCase(static_cast<int>(i), cases[i].cells, cases[i].config,
                                               session->engine.previous()),
                      std::nullopt);
        ASSERT_TRUE(
            session->files.readCase(0, session->cells, session->config, session->engine.previous())
                .ok());
        session->files.setCaseIndex(0);
        loop->start();
    }
    void TearDown() override { ::unsetenv("SOURCE_DATE_EPOCH"); }

    void run() {
        while (backend.keysLeft() > 0 && !loop->finished()) loop->pass();
    }

    std::string headless(std::vector<std::string_view> args, int expected = 0) {
        std::ostringstream out, err;
        cli::CommandIo io{dir.path(), out, err};
        EXPECT_EQ(cli::runCommandLine(args, io), expected) << err.str();
        return out.str();
    }

    TempDir dir;
    StoppedClock backend;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainLoop> loop;
};

TEST_F(RunMatchesSheet, AFileDestinationAndRunWithScreensAgree) {
    // The status line in each sheet is that of the current cell; the headless run takes the
    // cell the setup file names, so the cursor stands there.
    loop->start();
    const std::optional<SetupData> setup = readSetup(dir.path());
    ASSERT_TRUE(setup);
    session->currentCell = setup->currentCell;
    backend.pushChar(21);  // ^U
    backend.pushText("3\r");
    backend.pushText("sheet.txt\r");
    run();
    const std::string sheet = readFileBytes(dir.path() / "sheet.txt");
    ASSERT_NE(sheet.find("FARFIELD CALCULATION"), std::string::npos);

    EXPECT_EQ(headless({"run", "kqzstuff.var", "--with-screens"}), sheet);
    EXPECT_EQ(headless({"run", "kqzstuff.var", "--with-screens", "--jobs", "3"}), sheet);
    // Without the screens: the same file with each sheet taken out.
    std::string tables = sheet;
    for (std::size_t at = tables.find(" Mar 11, 1994"); at != std::string::npos;
         at = tables.find(" Mar 11, 1994")) {
        std::size_t end = at;
        for (int line = 0; line < 25; ++line) end = tables.find('\n', end) + 1;
        tables.erase(at, end - at);
    }
    EXPECT_EQ(headless({"run", "kqzstuff.var", "--cases", "1..3"}), tables);
}

}  // namespace
}  // namespace difmix
