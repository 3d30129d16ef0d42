// The pipeline of the suite: cases typed in DIFMIX, written to "udf.in" by `difmix udf` and by
// the sheet's construct-Udf-file, and read by the real RISCOL and TREVA programs. Every field the
// batch programs print back from the file is compared with the DIFMIX cell it came from, formatted
// as their reports format it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cli/answer_dialogue.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/ui/construct_udf_file.h"
#include "difmix/ui/main_loop_test_fixture.h"
#include "difmix/ui/sheet_show_case.h"

#if defined(DIFMIX_EXE) && defined(RISCOL_EXE) && defined(TREVA_EXE)

namespace difmix {
namespace {

using namespace difmix::cli::testing;

// A four-port outfall in a two-row profile and a twenty-port diffuser in three rows.
const TypedCase kFourPorts{"FOUR PORT OUTFALL",
                           {{kQt, "0.5"},
                            {kNp, "4"},
                            {kSpc, "10"},
                            {kPdep, "20"},
                            {kRdia, "0.15"},
                            {kT, "20"},
                            {depthCell(2), "30"},
                            {currentCell(1), "0.2"},
                            {currentCell(2), "0.1"},
                            {salinityCell(1), "34"},
                            {tempCell(1), "14"},
                            {salinityCell(2), "35"},
                            {tempCell(2), "10"}},
                           {}};
const TypedCase kTwentyPorts{"TWENTY PORT DIFFUSER",
                             {{kQt, "0.5"},
                              {kNp, "20"},
                              {kSpc, "5"},
                              {kPdep, "30"},
                              {kRdia, "0.1"},
                              {kT, "20"},
                              {kHo, "0.5"},
                              {kHang, "75"},
                              {depthCell(2), "20"},
                              {depthCell(3), "40"},
                              {currentCell(1), "0.2"},
                              {currentCell(2), "0.15"},
                              {currentCell(3), "0.1"},
                              {salinityCell(1), "33"},
                              {salinityCell(2), "34"},
                              {salinityCell(3), "34.5"},
                              {tempCell(1), "15"},
                              {tempCell(2), "12"},
                              {tempCell(3), "10"}},
                             {}};

int shell(const fs::path& dir, const std::string& command) {
    const int raw = std::system(("cd '" + dir.string() + "' && " + command).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Fortran's F.d of a cell value as the batch programs hold it (single precision): the
// nearest, ties to even, as printf rounds.
std::string num(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(static_cast<float>(v)));
    return buf;
}

std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Whether a line of the report starts with these numbers (and ends with `last`, if given).
bool hasRow(const std::vector<std::string>& report, const std::vector<std::string>& first,
            const std::string& last = "") {
    for (const auto& l : report) {
        const auto t = tokens(l);
        if (t.size() < first.size() || !std::equal(first.begin(), first.end(), t.begin())) continue;
        if (last.empty() || t.back() == last) return true;
    }
    return false;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The lines of the report that follow `caseId`, up to the next case's identification.
std::vector<std::string> reportOf(const std::vector<std::string>& report, const std::string& id,
                                  std::string_view idLabel) {
    std::vector<std::string> out;
    bool inside = false;
    for (const auto& l : report) {
        if (l.find(idLabel) != std::string::npos) inside = l.find(id) != std::string::npos;
        if (inside) out.push_back(l);
    }
    return out;
}

// The number after "LABEL . . . ." (RISCOL) or "LABEL    =" (TREVA) in the first line that
// starts with the label.
std::string valueOf(const std::vector<std::string>& report, const std::string& label) {
    for (const auto& l : report) {
        const auto at = l.find(label);
        if (at == std::string::npos || l.find_first_not_of(' ') != at) continue;
        std::size_t i = at + label.size();
        while (i < l.size() && (l[i] == ' ' || l[i] == '.' || l[i] == '=')) ++i;
        const auto t = tokens(l.substr(i));
        return t.empty() ? std::string() : t.front();
    }
    return "(no line " + label + ")";
}

class UdfPipeline : public LoopTest {
  protected:
    // The case as DIFMIX derives it.
    CellTable derived(const TypedCase& c) {
        CellTable table;
        table.build();
        Config config;
        cli::AnswerDialogue dialogue;
        Engine engine(table, dialogue);
        const RecordBytes record = recordOf(c);
        EXPECT_EQ(cli::loadAndDerive(record, table, config, engine, kPdep), RecordStatus::Ok);
        return table;
    }

    void checkRiscol(const std::vector<std::string>& all, const TypedCase& c) {
        SCOPED_TRACE("RISCOL, " + c.title);
        const CellTable t = derived(c);
        const auto r = reportOf(all, c.title, "CASE I.D.");
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(valueOf(r, "TOTAL EFFLUENT FLOW"), num(t.value(kQt), 4));
        EXPECT_EQ(valueOf(r, "NUMBER OF PORTS"), t.text(kNp));
        // The plume diameter: the field holds the first nine characters of its text.
        EXPECT_EQ(valueOf(r, "PORT DIAMETER"),
                  num(*parseReal(removeBlanks(t.text(kDia).substr(0, 9))), 4));
        EXPECT_EQ(valueOf(r, "VERTICAL PORT ANGLE FROM HORIZONTAL"), num(t.value(kVang), 1));
        EXPECT_EQ(valueOf(r, "PORT DEPTH"), num(t.value(kPdep), 2));
        EXPECT_EQ(valueOf(r, "PORT SPACING"), num(t.value(kSpc), 3));
        EXPECT_EQ(valueOf(r, "INITIAL TEMPERATURE OF THE PLUME"), num(t.value(kT), 2));
        EXPECT_EQ(valueOf(r, "INITIAL SALINITY OF THE PLUME"), num(t.value(kS), 2));
        for (int row = 1; row <= kAmbientRows && !t.text(depthCell(row)).empty(); ++row) {
            // RISCOL computes the sigma-t itself; depth, salinity and temperature are the file's.
            EXPECT_TRUE(
                hasRow(r, {num(t.value(depthCell(row)), 2), num(t.value(salinityCell(row)), 2),
                           num(t.value(tempCell(row)), 2)}))
                << "row " << row;
        }
    }

    void checkTreva(const std::vector<std::string>& all, const TypedCase& c) {
        SCOPED_TRACE("TREVA, " + c.title);
        const CellTable t = derived(c);
        const auto r = reportOf(all, c.title, "CASE I.D.");
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(valueOf(r, "TOTAL EFFLUENT FLOW"), num(t.value(kQt), 4));
        EXPECT_EQ(valueOf(r, "NUMBER OF PORTS"), t.text(kNp));
        EXPECT_EQ(valueOf(r, "PORT SPACING"), num(t.value(kSpc), 3));
        EXPECT_EQ(valueOf(r, "HORIZONTAL ANGLE"), num(t.value(kHang), 1));
        EXPECT_EQ(valueOf(r, "PORT DEPTH"), num(t.value(kPdep), 2));
        EXPECT_EQ(valueOf(r, "INITIAL TEMPERATURE OF THE PLUME"), num(t.value(kT), 2));
        for (int row = 1; row <= kAmbientRows && !t.text(depthCell(row)).empty(); ++row) {
            // Depth, salinity, temperature and current from the file (the density is TREVA's).
            EXPECT_TRUE(hasRow(r,
                               {num(t.value(depthCell(row)), 2), num(t.value(salinityCell(row)), 2),
                                num(t.value(tempCell(row)), 2)},
                               num(t.value(currentCell(row)), 3)))
                << "row " << row;
        }
    }

    void runBatchPrograms(const std::string& udfName) {
        ASSERT_EQ(shell(dir.path(), std::string("'") + RISCOL_EXE + "' " + udfName +
                                        " riscol.out </dev/null >riscol.log 2>&1"),
                  0)
            << readBytes(dir.path() / "riscol.log");
        ASSERT_EQ(shell(dir.path(), std::string("'") + TREVA_EXE + "' " + udfName +
                                        " treva.out </dev/null >treva.log 2>&1"),
                  0)
            << readBytes(dir.path() / "treva.log");
        const auto riscol = lines(readBytes(dir.path() / "riscol.out"));
        const auto treva = lines(readBytes(dir.path() / "treva.out"));
        for (const TypedCase* c : {&kFourPorts, &kTwentyPorts}) {
            checkRiscol(riscol, *c);
            checkTreva(treva, *c);
        }
    }
};

TEST_F(UdfPipeline, DifmixUdfFeedsRiscolAndTrevaInAScript) {
    writeBytes(dir.path() / "cases.var", varFileOf({kFourPorts, kTwentyPorts}));
    ASSERT_EQ(shell(dir.path(),
                    std::string("env -u TERM '") + DIFMIX_EXE + "' udf cases.var --all > udf.in"),
              0);
    runBatchPrograms("udf.in");
}

TEST_F(UdfPipeline, TheSheetWritesTheSameFileForRiscolAndTreva) {
    writeBytes(dir.path() / "kqzstuff.var", varFileOf({kFourPorts, kTwentyPorts}));
    start();
    ASSERT_EQ(session->files.caseCount(), 2);
    backend.pushText("W2\r");  // write, up to case 2
    LoopState state;
    ASSERT_EQ(constructUdfFile(*session, state), After::ShowCase);
    const std::string sheet = readBytes(dir.path() / "udf.in");
    ASSERT_EQ(shell(dir.path(), std::string("env -u TERM '") + DIFMIX_EXE +
                                    "' udf kqzstuff.var --all -o script.udf"),
              0);
    EXPECT_EQ(sheet, readBytes(dir.path() / "script.udf"));
    runBatchPrograms("udf.in");
}

}  // namespace
}  // namespace difmix

#endif
