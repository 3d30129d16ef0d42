// A DIFMIX session on the headless backend in a fresh folder, started and in its main loop,
// for tests that script keys and look at the screen, the cell table and the files.
#pragma once

#include <memory>
#include <string>

#include "difmix/cases/case_record.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/session.h"
#include "difmix/ui/startup.h"
#include "difmix/ui/widgets/console_test_fixture.h"

namespace difmix {

class LoopTest : public ::testing::Test {
  protected:
    // Start-up (past the welcome screen) and the first show case.
    void start() {
        session = std::make_unique<Session>(backend, dir.path());
        backend.pushChar('x');  // the welcome screen's key
        ASSERT_EQ(startUp(*session), std::nullopt);
        loop = std::make_unique<MainLoop>(*session);
        loop->start();
    }

    // Start-up with a VAR file of `n` cases titled "case 1" .. "case n", case 1 shown.
    void startWithCases(int n) {
        start();
        for (int i = 0; i < n; ++i) {
            cells().setTitle("case " + std::to_string(i + 1));
            ASSERT_EQ(
                session->files.writeCase(i, cells(), session->config, session->engine.previous()),
                std::nullopt);
        }
        ASSERT_TRUE(
            session->files.readCase(0, cells(), session->config, session->engine.previous()).ok());
        session->files.setCaseIndex(0);
        loop->start();
    }

    // Passes of the loop until the script is used up (or the loop ends).
    void run() {
        while (backend.keysLeft() > 0 && !loop->finished()) loop->pass();
    }

    // The text typed into the current cell, ended with Enter.
    void typeCell(CellNo cell, std::string_view text) {
        session->currentCell = cell;
        backend.pushText(text);
        backend.pushChar('\r');
        run();
    }

    CellTable& cells() { return session->cells; }
    std::filesystem::path file(std::string_view name) const { return dir.path() / name; }
    std::string bytes(std::string_view name) const { return readFileBytes(file(name)); }
    int records(std::string_view name) const {
        return static_cast<int>(bytes(name).size() / kRecordSize);
    }

    TempDir dir;
    HeadlessBackend backend;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainLoop> loop;
};

}  // namespace difmix
