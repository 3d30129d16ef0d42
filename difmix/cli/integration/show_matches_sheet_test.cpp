// A VAR file written by the interactive program (its main loop scripted on the headless
// backend) and listed by `difmix show`: every case must list the texts and states the
// spreadsheet shows when it goes to that case.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "difmix/base/keys.h"
#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cli/answer_dialogue.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/cli/command_line.h"
#include "difmix/cli/show_report.h"
#include "difmix/ui/main_loop_test_fixture.h"
#include "difmix/ui/sheet_show_case.h"

namespace difmix {
namespace {

struct Listed {
    std::string state;
    std::string text;
    std::string value;
};
using Listing = std::map<std::pair<int, int>, Listed>;  // (case, cell)

class ShowMatchesSheet : public LoopTest {
  protected:
    void clearCell(CellNo cell) {
        session->currentCell = cell;
        backend.pushChar(keych::kBackspace);
        backend.pushKey(ctrlKey('Q'));
        backend.pushKey(ctrlKey('Y'));
        backend.pushChar('\r');
        run();
    }
    void key(Key k) {
        backend.pushKey(k);
        run();
    }

    // `difmix show --format csv` on the folder, read back by (case, cell).
    Listing listing(std::string& text) {
        std::ostringstream out, err;
        cli::CommandIo io{dir.path(), out, err};
        const std::vector<std::string_view> args{"show", "--format", "csv"};
        EXPECT_EQ(cli::runCommandLine(args, io), cli::kSuccessExit) << err.str();
        Listing l;
        std::istringstream rows(out.str());
        std::string row;
        std::getline(rows, row);  // the header
        while (std::getline(rows, row)) {
            const auto f = cli::testing::csvFields(row);
            if (f.size() != 8) {
                ADD_FAILURE() << row;
                continue;
            }
            l[{std::stoi(f[0]), std::stoi(f[1])}] = {f[4], f[5], f[6]};
        }
        std::ostringstream textOut;
        cli::CommandIo textIo{dir.path(), textOut, err};
        const std::vector<std::string_view> textArgs{"show"};
        cli::runCommandLine(textArgs, textIo);
        text = textOut.str();
        return l;
    }

    // What the sheet shows for every cell of the case on screen now.
    void expectSheetShows(const Listing& listed, int caseNumber) {
        SCOPED_TRACE("case " + std::to_string(caseNumber));
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const auto cell = static_cast<CellNo>(c);
            const auto it = listed.find({caseNumber, c});
            ASSERT_NE(it, listed.end()) << "cell " << c;
            const CellDescriptor& d = cells().descriptor(cell);
            const std::string field = session->screen.text(d.column - 1, d.row, 10);
            const std::string& text = it->second.text;
            EXPECT_EQ(pad(' ', 10 - static_cast<int>(text.size())) + text, field) << "cell " << c;
            EXPECT_EQ(it->second.state, cli::stateName(cells().state(cell))) << "cell " << c;
            // The spreadsheet shows only the text: the value must be the one behind it.
            if (cells().state(cell) == CellState::Dependent ||
                cells().state(cell) == CellState::Independent) {
                EXPECT_EQ(it->second.value, cli::fullPrecision(cells().value(cell)))
                    << "cell " << c;
            } else {
                EXPECT_EQ(it->second.value, "") << "cell " << c;
            }
        }
    }
};

TEST_F(ShowMatchesSheet, EveryCaseListsWhatTheSpreadsheetShows) {
    // Case 1: a diffuser in a two-layer sea, typed cell by cell.
    start();
    const std::pair<CellNo, std::string_view> typed[] = {
        {kQt, "0.5"},         {kNp, "4"},
        {kSpc, "10"},         {kPdep, "20"},
        {kRdia, "0.15"},      {kT, "20"},
        {depthCell(2), "30"}, {salinityCell(1), "34"},
        {tempCell(1), "14"},  {salinityCell(2), "35"},
        {tempCell(2), "10"},
    };
    for (const auto& [cell, text] : typed) typeCell(cell, text);
    ASSERT_EQ(cells().state(kQ), CellState::Dependent);

    // Case 2: PgUp past the last case copies it; then more flow through more ports.
    key(extendedKey(scan::kPgUp));
    typeCell(kQt, "1");
    typeCell(kNp, "10");

    // Case 3: the effluent temperature found from its density. Fresh water of sigma-t -0.05
    // has two temperatures; the user takes the colder one (A).
    key(extendedKey(scan::kPgUp));
    clearCell(kT);
    session->currentCell = kDen;
    backend.pushText("-0.05");
    backend.pushChar('\r');
    backend.pushChar('a');
    run();
    ASSERT_EQ(cells().state(kT), CellState::Dependent);
    ASSERT_LT(cells().value(kT), 4.0);

    // Save and quit.
    backend.pushChar(keych::kEsc);
    backend.pushChar('s');
    run();
    ASSERT_TRUE(loop->finished());
    ASSERT_EQ(records("kqzstuff.var"), 3);

    std::string text;
    const Listing listed = listing(text);
    ASSERT_EQ(listed.size(), 3u * 102);
    // The root chosen at the keyboard came back with the case: no question was asked.
    EXPECT_EQ(cli::testing::countOf(text, "question"), 0) << text;
    EXPECT_EQ(listed.at({3, kT}).text, "    0.6985");

    // A new run of the spreadsheet on the same folder goes to each case in turn.
    loop.reset();
    session.reset();
    start();
    key(extendedKey(scan::kHome));
    expectSheetShows(listed, 1);
    key(extendedKey(scan::kPgUp));
    expectSheetShows(listed, 2);
    key(extendedKey(scan::kPgUp));
    expectSheetShows(listed, 3);
}

// Digits chosen with cell-Precision: a dependent cell 1..60 keeps its precision in the case
// record, one beyond 60 does not. `show` lists each case with the digits the spreadsheet shows
// when it is started on that case; only a precision chosen earlier in the same sitting and
// kept by the sheet while it goes on to the next case is not known to it.
TEST_F(ShowMatchesSheet, DigitsAreThoseOfTheSpreadsheetStartedOnTheCase) {
    start();
    const std::pair<CellNo, std::string_view> typed[] = {
        {kQt, "0.5"},         {kNp, "4"},
        {kSpc, "10"},         {kPdep, "20"},
        {kRdia, "0.15"},      {kT, "20"},
        {depthCell(2), "30"}, {salinityCell(1), "34"},
        {tempCell(1), "14"},  {salinityCell(2), "35"},
        {tempCell(2), "10"},
    };
    for (const auto& [cell, text] : typed) typeCell(cell, text);
    const auto morePrecision = [&](CellNo cell) {
        ASSERT_EQ(cells().state(cell), CellState::Dependent) << int{cell};
        session->currentCell = cell;
        key(ctrlKey('P'));
        ASSERT_EQ(cells().precision(cell), kDefaultPrecision + 1) << int{cell};
    };
    morePrecision(kQ);
    morePrecision(kFr);
    const double fr1 = cells().value(kFr);
    key(extendedKey(scan::kPgUp));
    typeCell(kQt, "1");
    typeCell(kNp, "10");
    const double fr2 = cells().value(kFr);
    ASSERT_NE(fr1, fr2);
    backend.pushChar(keych::kEsc);
    backend.pushChar('s');
    run();
    ASSERT_TRUE(loop->finished());

    std::string text;
    const Listing listed = listing(text);
    ASSERT_EQ(listed.size(), 2u * 102);
    EXPECT_EQ(listed.at({1, kQ}).text, "   0.12500");
    EXPECT_EQ(listed.at({2, kQ}).text, "   0.10000");
    EXPECT_EQ(listed.at({1, kFr}).text, formatNumber(fr1, 10, kDefaultPrecision));
    EXPECT_EQ(listed.at({2, kFr}).text, formatNumber(fr2, 10, kDefaultPrecision));

    // Started again (on case 2, where it was left), then case 1: the same texts.
    loop.reset();
    session.reset();
    start();
    expectSheetShows(listed, 2);
    key(extendedKey(scan::kHome));
    expectSheetShows(listed, 1);

    // More digits for Fr in case 1 stay with the sheet when it goes to case 2, but not with the
    // record: case 2 as listed has the digits of a fresh start.
    morePrecision(kFr);
    key(extendedKey(scan::kPgUp));
    const CellDescriptor& fr = cells().descriptor(kFr);
    EXPECT_EQ(session->screen.text(fr.column - 1, fr.row, 10),
              formatNumber(fr2, 10, kDefaultPrecision + 1));
    EXPECT_NE(formatNumber(fr2, 10, kDefaultPrecision + 1), listed.at({2, kFr}).text);
}

// The loading sequence itself, against the spreadsheet's show case on the same record, with
// a current cell that is typed, derived, empty or the title.
TEST_F(ShowMatchesSheet, LoadingACaseDerivesWhatShowCaseDerives) {
    start();
    typeCell(kQt, "2");
    typeCell(kNp, "8");
    typeCell(kPdep, "35");
    clearCell(kVang);
    typeCell(kVel, "3");
    // u = -sqrt(3^2 - 1^2): the user changes the sign when asked.
    session->currentCell = kV;
    backend.pushText("1");
    backend.pushChar('\r');
    backend.pushChar('c');
    run();
    ASSERT_EQ(cells().state(kU), CellState::Dependent);
    ASSERT_NEAR(cells().value(kU), -std::sqrt(8.0), 1e-9);
    cells().setTitle("a titled case");
    const RecordBytes record = encodeCase(cells(), session->config, session->engine.previous());

    for (CellNo current : {kQt, kQ, kHo, kU, kOn}) {
        SCOPED_TRACE("current cell " + std::to_string(current));
        // The spreadsheet: the record read into its table, then show case.
        Config config;
        ASSERT_EQ(decodeCase(record, cells(), config, session->engine.previous()),
                  RecordStatus::Ok);
        session->currentCell = current;
        showCase(*session, loop->state());
        // The command line on the same bytes.
        CellTable table;
        table.build();
        cli::AnswerDialogue dialogue;
        Engine engine(table, dialogue);
        Config cliConfig;
        ASSERT_EQ(
            cli::loadAndDerive(record, table, cliConfig, engine, current, loop->state().keyCode),
            RecordStatus::Ok);
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const auto cell = static_cast<CellNo>(c);
            EXPECT_EQ(table.state(cell), cells().state(cell)) << "cell " << c;
            EXPECT_EQ(table.text(cell), cells().text(cell)) << "cell " << c;
            if (table.state(cell) >= CellState::Dependent) {
                EXPECT_EQ(table.value(cell), cells().value(cell)) << "cell " << c;
            }
        }
        EXPECT_TRUE(table.independent() == cells().independent());
        EXPECT_TRUE(table.known() == cells().known());
        EXPECT_EQ(engine.previous()[kU], session->engine.previous()[kU]);
    }
}

}  // namespace
}  // namespace difmix
