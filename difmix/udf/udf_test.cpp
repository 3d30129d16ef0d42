// The UDF writer and reader on small hand-made cases: the exact lines written (columns counted
// by hand from the field rules), the reader's special rules one by one, and cases typed and
// derived in DIFMIX that go out to the file and come back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/engine/engine_test_support.h"
#include "difmix/udf/udf_reader.h"
#include "difmix/udf/udf_writer.h"

namespace difmix {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A cell as the user left it: a typed text, or a value the engine derived (text formatted).
void typed(CellTable& t, CellNo c, std::string_view text) {
    t.setText(c, text);
    t.setValue(c, parseReal(text).value_or(0.0));
    t.setCellState(c, CellState::Independent);
}
void derived(CellTable& t, CellNo c, double v) {
    t.setValue(c, v);
    t.setText(c, formatNumber(v, 10, 4));
    t.setCellState(c, CellState::Dependent);
}
void emptied(CellTable& t, CellNo c) {
    t.setText(c, "");
    t.clearValue(c);
    t.setCellState(c, CellState::Empty);
}

// The defaults (np 1, spc 1000, vang 0.0, conc 1.0, s 0.0, echi 100, dcay 0, hang 90,
// fard 0.0003, d1 0.0, a 0.10, ifrq 500) plus a small two-row case.
CellTable smallCase() {
    CellTable t;
    t.build();
    t.setTitle("Test outfall");
    typed(t, kQt, "0.5");
    typed(t, kNp, "4");
    typed(t, kDia, "0.15");
    typed(t, kPdep, "20");
    typed(t, kT, "20");
    derived(t, kDen, 0.5);
    derived(t, kDena, 25);
    typed(t, salinityCell(1), "34");
    typed(t, tempCell(1), "14");
    derived(t, densityCell(1), 25.6);
    typed(t, depthCell(2), "30");
    typed(t, salinityCell(2), "35");
    typed(t, tempCell(2), "10");
    typed(t, currentCell(2), "0.1");
    derived(t, densityCell(2), 27);
    return t;
}

TEST(UdfWriter, WritesEveryLineOfACaseInItsColumns) {
    const CellTable t = smallCase();
    EXPECT_THAT(
        linesOf(udfCaseText(t, Config{})),
        ElementsAre("Test outfall",
                    // 8 flags, 2 blanks, density flag 1 (da1 derived), switch 0 (N), far-field
                    // start 1 (O), 0 reversals, ifrq I10, ho empty.
                    " 0 0 0 0 0 0 0 0   1 0 1 0       500       0.0",
                    // qt, np as I10 without ".", dia, vang, pdep "20" with ".", a, conc.
                    "       0.5         4      0.15       0.0       20.      0.10       1.0",
                    // uw empty, hang, spc, dinc, dmax, fard, farv.
                    "       0.0       90.     1000.       0.0       0.0    0.0003       0.0",
                    // n, s, t, SG of den 0.5, echi, dcay, lighter than dena 25.
                    "         2       0.0       20.   1.00050      100.        0.  0",
                    "       0.0       34.       14.       0.0   1.02560       0.0",
                    "       30.       35.       10.       0.1   1.02700       0.0"));
}

TEST(UdfWriter, FieldRulesAtTheirEdges) {
    struct Case {
        const char* name;
        void (*change)(CellTable&);
        std::size_t line;  // 0-based
        std::string expected;
    };
    const Case cases[] = {
        // Without an effluent temperature the SG goes into the salinity field and t is 0.
        {"empty t", [](CellTable& t) { emptied(t, kT); }, 4,
         "         2   1.00050       0.0   1.00050      100.        0.  0"},
        // Heavier than the ambient at the port.
        {"heavier", [](CellTable& t) { derived(t, kDen, 26); }, 4,
         "         2       0.0       20.   1.02600      100.        0.  1"},
        // An empty salinity carries the row's SG in its column.
        {"empty salinity", [](CellTable& t) { emptied(t, salinityCell(2)); }, 6,
         "       30.   1.02700       10.       0.1   1.02700       0.0"},
        // Nine digits without a point: blank, the digits and "." (11 columns, np shifts).
        {"nine digits", [](CellTable& t) { typed(t, kQt, "123456789"); }, 2,
         " 123456789.         4      0.15       0.0       20.      0.10       1.0"},
        // Ten characters: only the first nine are written.
        {"ten characters", [](CellTable& t) { typed(t, kQt, "0.12345678"); }, 2,
         " 0.1234567         4      0.15       0.0       20.      0.10       1.0"},
        // An exponent is a real already; a typed density of da1 makes the flag 0; the V switch,
        // far-field start P and 3 reversals; ifrq 12.5 rounds half away from zero.
        {"flags",
         [](CellTable& t) {
             typed(t, densityCell(1), "25.6");
             typed(t, kIfrq, "12.5");
             typed(t, kHo, "1e-1");
         },
         1, " 0 0 0 0 0 0 0 0   0 1 3 3        13      1e-1"},
        // A line feed in a title (from a VAR file written elsewhere) must not split the line.
        {"line feed in the title", [](CellTable& t) { t.setTitle("Outfall\nB"); }, 0, "Outfall B"},
        // An empty depth ends the ambient rows even when rows below it have depths.
        {"gap in the depths",
         [](CellTable& t) {
             typed(t, depthCell(4), "50");
             emptied(t, depthCell(1));
         },
         4, "         0       0.0       20.   1.00050      100.        0.  0"},
    };
    for (const Case& c : cases) {
        CellTable t = smallCase();
        c.change(t);
        const Config config =
            std::string_view(c.name) == "flags" ? Config{'A', 'T', 'V', 'P', 3} : Config{};
        const auto lines = linesOf(udfCaseText(t, config));
        ASSERT_GT(lines.size(), c.line) << c.name;
        EXPECT_EQ(lines[c.line], c.expected) << c.name;
    }
}

// --- Reading ---------------------------------------------------------------------------------

// A screen case whose kept cells hold values of their own.
CellTable screenCase() {
    CellTable t;
    t.build();
    typed(t, kHo, "1.5");
    typed(t, kConc, "0.61");
    typed(t, kEchi, "250");
    typed(t, kDcay, "2");
    typed(t, kFarv, "0.05");
    typed(t, kDinc, "100");
    typed(t, kDmax, "5000");
    typed(t, kA, "0.2");
    typed(t, kIfrq, "50");
    typed(t, concCell(1), "3");
    typed(t, concCell(2), "4");
    typed(t, kDia, "9");
    typed(t, kUw, "9");
    typed(t, depthCell(5), "99");
    return t;
}

struct Read {
    CellTable cells;
    UdfImport import;
};

Read readText(const std::string& text) {
    Read r{screenCase(), {}};
    UdfInput input(text);
    r.import = importUdfCases(input, r.cells, [](int) { return std::nullopt; });
    return r;
}

std::string join(std::initializer_list<std::string_view> lines, std::string_view end = "\r\n") {
    std::string s;
    for (auto l : lines) (s += l) += end;
    return s;
}

void expectCell(const CellTable& t, CellNo c, std::string_view text, const char* what) {
    EXPECT_EQ(t.text(c), text) << what << ", cell " << kCatalogue[c].shortName;
    if (text.empty()) {
        EXPECT_EQ(t.state(c), CellState::Empty) << what << ", cell " << kCatalogue[c].shortName;
    } else {
        EXPECT_EQ(t.state(c), CellState::Independent)
            << what << ", cell " << kCatalogue[c].shortName;
        EXPECT_EQ(t.value(c), roundToReal48(*parseReal(text)))
            << what << ", cell " << kCatalogue[c].shortName;
    }
}

TEST(UdfReader, ReadsTheWrittenCaseAndKeepsTheCellsTheFileDoesNotBring) {
    const Read r = readText(udfCaseText(smallCase(), Config{}));
    ASSERT_TRUE(r.import.complete) << r.import.problem;
    EXPECT_EQ(r.import.casesRead, 1);
    const CellTable& t = r.cells;
    EXPECT_EQ(t.title(), "Test outfall");
    // Line 3: qt, np, then the plume diameter field into the port diameter, vang, pdep.
    expectCell(t, kQt, "0.5", "discharge");
    expectCell(t, kNp, "4", "discharge");
    expectCell(t, kRdia, "0.15", "discharge");
    expectCell(t, kVang, "0.0", "discharge");
    expectCell(t, kPdep, "20.", "discharge");
    // Line 4: uw's token goes to hang and is replaced by the next; spc.
    expectCell(t, kHang, "90.", "current");
    expectCell(t, kSpc, "1000.", "current");
    expectCell(t, kS, "0.0", "effluent");
    expectCell(t, kT, "20.", "effluent");
    expectCell(t, depthCell(1), "0.0", "row 1");
    expectCell(t, salinityCell(1), "34.", "row 1");
    expectCell(t, tempCell(1), "14.", "row 1");
    expectCell(t, currentCell(1), "1e-5", "row 1: a zero current");
    expectCell(t, depthCell(2), "30.", "row 2");
    expectCell(t, currentCell(2), "0.1", "row 2");
    // Not in the file: cleared, although the screen case had them.
    for (CellNo c : {kDia, kUw, kDen, densityCell(1), depthCell(5)})
        expectCell(t, c, "", "cleared");
    // Kept from the screen case although the file carries some of them.
    const std::pair<CellNo, std::string_view> kept[] = {
        {kHo, "1.5"},    {kConc, "0.61"},    {kEchi, "250"},    {kDcay, "2"},
        {kFarv, "0.05"}, {kDinc, "100"},     {kDmax, "5000"},   {kA, "0.2"},
        {kIfrq, "50"},   {concCell(1), "3"}, {concCell(2), "4"}};
    for (auto [c, text] : kept) expectCell(t, c, text, "kept");
}

TEST(UdfReader, SpecialRulesOfTheReader) {
    const std::string_view head1 = "title";
    const std::string_view flags = " 0 0 0 0 0 0 0 0";
    const std::string_view line3 = "0.5 4 0.15 0 20";
    const std::string_view line4 = "0.1 45 100";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<CellNo, std::string_view>> cells;
    };
    const Case cases[] = {
        // t = 0: s holds the effluent SG; den takes it as sigma-t (10:3, blanks removed).
        {"effluent SG",
         join({head1, flags, line3, line4, "0 1.0205 0 1.0205"}),
         {{kDen, "20.500"}, {kS, ""}, {kT, ""}}},
        // A row with temperature 0 gives its density from the SG; one with a temperature
        // keeps the number as its salinity.
        {"ambient SG",
         join({head1, flags, line3, line4, "2 0 20", "0 1.0256 0 0.2", "30 1.0270 10 0.1"}),
         {{densityCell(1), "25.600"},
          {salinityCell(1), ""},
          {tempCell(1), ""},
          {currentCell(1), "0.2"},
          {salinityCell(2), "1.0270"},
          {tempCell(2), "10"},
          {densityCell(2), ""}}},
        // Twelve lines: row 1 gets the first, rows 2..10 the last nine.
        {"twelve lines",
         join({head1, flags, line3, line4, "12 0 20", "0 30 10 .1", "1 30 10 .1", "2 30 10 .1",
               "3 30 10 .1", "4 30 10 .1", "5 30 10 .1", "6 30 10 .1", "7 30 10 .1", "8 30 10 .1",
               "9 30 10 .1", "10 30 10 .1", "11 30 10 .1"}),
         {{depthCell(1), "0"}, {depthCell(2), "3"}, {depthCell(3), "4"}, {depthCell(10), "11"}}},
        // Commas separate like blanks; LF alone ends a line.
        {"commas and LF",
         join({head1, flags, "0.5,4,,0.15,0,20", line4, "0"}, "\n"),
         {{kQt, "0.5"}, {kNp, "4"}, {kRdia, "0.15"}, {kVang, "0"}, {kPdep, "20"}}},
        // Flag 3 = 1: the optional line gives a and ifrq (its third token wins).
        {"optional line",
         join({head1, " 0 0 1", line3, line4, "0.25 10 20", "0"}),
         {{kA, "0.25"}, {kIfrq, "20"}}},
        // A third flag that is not exactly 1 announces nothing.
        {"flag 3 is 1.5",
         join({head1, " 0 0 1.5", line3, line4, "0"}),
         {{kA, "0.2"}, {kIfrq, "50"}}},
        // A token that is not a number, and a missing one, empty their cells.
        {"bad and missing tokens",
         join({head1, flags, "abc 4 0.15 1e 20", "0.1", "0 0"}),
         {{kQt, ""}, {kVang, ""}, {kHang, ""}, {kSpc, ""}, {kT, ""}, {kS, "0"}}},
        // t = 0 without a number for the gravity: no density from an empty cell.
        {"SG missing",
         join({head1, flags, line3, line4, "0 x 0"}),
         {{kDen, ""}, {kS, ""}, {kT, ""}}},
        // A token too long for the cell keeps its first ten characters.
        {"long token", join({head1, flags, "0.12345678901 4", line4, "0"}), {{kQt, "0.12345678"}}},
        // A number beyond the 6-byte Real is no number.
        {"beyond a Real", join({head1, flags, "1e39 4", line4, "0"}), {{kQt, ""}}},
    };
    for (const Case& c : cases) {
        const Read r = readText(c.text);
        EXPECT_TRUE(r.import.complete) << c.name << ": " << r.import.problem;
        for (auto [cell, text] : c.cells) {
            EXPECT_EQ(r.cells.text(cell), text) << c.name << ", " << kCatalogue[cell].shortName;
            if (!text.empty()) {
                EXPECT_EQ(r.cells.state(cell), CellState::Independent) << c.name;
            }
        }
    }
    // The density from an SG, to the digits the Real holds: 1.0205 * 1000 - 1000.
    const Read sg = readText(cases[0].text);
    EXPECT_NEAR(sg.cells.value(kDen), 20.5, 1e-9);
}

TEST(UdfReader, TitlesAreCutAtSixtyCharacters) {
    const std::string title(70, 'x');
    const Read r = readText(join({title, " 0", "0.5", "0", "0"}));
    EXPECT_EQ(r.cells.title(), std::string(60, 'x'));
}

TEST(UdfReader, ReadsCaseAfterCaseAndStopsAtAnIncompleteOne) {
    const std::string one = udfCaseText(smallCase(), Config{});
    const Read three = readText(one + one + one + "\r\n\r\n");  // blank lines at the end
    EXPECT_TRUE(three.import.complete);
    EXPECT_EQ(three.import.casesRead, 3);

    // The file ends inside the third case's ambient lines (its last line is missing).
    const std::string cut = one + one + one.substr(0, one.size() - 62);
    const Read partial = readText(cut);
    EXPECT_FALSE(partial.import.complete);
    EXPECT_EQ(partial.import.casesRead, 2);
    EXPECT_EQ(partial.import.problem, "udf.in ends inside case 3");

    const Read badCount = readText(one + join({"t", " 0", "0.5", "0", "many"}));
    EXPECT_FALSE(badCount.import.complete);
    EXPECT_EQ(badCount.import.casesRead, 1);
    EXPECT_EQ(badCount.import.problem, "case 2 of udf.in has no number of ambient lines");

    // A store that fails stops the reading with its reason.
    CellTable t = screenCase();
    UdfInput input(one + one);
    const UdfImport failed =
        importUdfCases(input, t, [](int ordinal) -> std::optional<std::string> {
            if (ordinal == 1) return "cannot write kqzstuff.var: No space left on device";
            return std::nullopt;
        });
    EXPECT_EQ(failed.casesRead, 1);
    EXPECT_EQ(failed.problem, "cannot write kqzstuff.var: No space left on device");
}

// --- DIFMIX -> udf.in -> DIFMIX ---------------------------------------------------------------

struct Realistic {
    const char* name;
    std::vector<std::pair<CellNo, std::string>> typed;
    std::vector<CellNo> cleared;
};

// Cases an engineer types: a 20-port diffuser in a three-row profile, a single port with an
// effluent density instead of s and t, and a deep outfall with a salinity-free row given by
// its density.
const Realistic kRealistic[] = {
    {"diffuser",
     {{kQt, "0.5"},
      {kNp, "20"},
      {kSpc, "5"},
      {kPdep, "30"},
      {kRdia, "0.1"},
      {kT, "20"},
      {kHo, "0.5"},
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
     {}},
    {"single port, density typed",
     {{kQt, "0.05"},
      {kPdep, "12.5"},
      {kRdia, "0.2"},
      {kVang, "30"},
      {kDen, "-2.5"},
      {depthCell(2), "15"},
      {currentCell(1), "0.05"},
      {currentCell(2), "0"},
      {salinityCell(1), "30"},
      {salinityCell(2), "31"},
      {tempCell(1), "18"},
      {tempCell(2), "16"}},
     {kS}},
    {"deep outfall, a row by density",
     {{kQt, "2.1"},
      {kNp, "48"},
      {kSpc, "7.5"},
      {kPdep, "60"},
      {kRdia, "0.12"},
      {kT, "25"},
      {kS, "1.2"},
      {kHang, "75"},
      {depthCell(2), "30"},
      {depthCell(3), "70"},
      {currentCell(1), "0.3"},
      {currentCell(2), "0.2"},
      {currentCell(3), "0.1"},
      {salinityCell(1), "35"},
      {tempCell(1), "20"},
      {densityCell(2), "26.1"},
      {salinityCell(3), "35.2"},
      {tempCell(3), "9"}},
     {}},
};

// The number a written field stands for: the cell text's first nine characters.
double fieldNumber(const CellTable& t, CellNo c) {
    return roundToReal48(parseReal(removeBlanks(t.text(c).substr(0, 9))).value_or(0.0));
}

TEST(UdfRoundTrip, DerivedCasesComeBackWithEveryCellTheFileCarries) {
    for (const Realistic& c : kRealistic) {
        EngineFixture screen(alternativesOf);
        screen.cells.setTitle(c.name);
        for (CellNo cell : c.cleared) screen.erase(cell);
        for (const auto& [cell, text] : c.typed) typed(screen.cells, cell, text);
        screen.engine.deriveAll();
        const CellTable& out = screen.cells;
        ASSERT_TRUE(out.isKnown(kDia) && out.isKnown(kDen)) << c.name;

        EngineFixture back(alternativesOf);
        back.cells = screenCase();
        UdfInput input(udfCaseText(out, Config{}));
        const UdfImport r = importUdfCases(input, back.cells, [](int) { return std::nullopt; });
        ASSERT_TRUE(r.complete) << c.name << ": " << r.problem;
        const CellTable& in = back.cells;
        EXPECT_EQ(in.title(), c.name);

        const std::pair<CellNo, CellNo> carried[] = {{kQt, kQt},     {kNp, kNp},     {kDia, kRdia},
                                                     {kVang, kVang}, {kPdep, kPdep}, {kHang, kHang},
                                                     {kSpc, kSpc}};
        for (auto [from, to] : carried)
            EXPECT_EQ(in.value(to), fieldNumber(out, from))
                << c.name << " " << kCatalogue[to].shortName;
        if (out.text(kT).empty()) {
            // The effluent density travels as an SG of five decimals.
            EXPECT_NEAR(in.value(kDen), out.value(kDen), 0.005) << c.name;
            EXPECT_EQ(in.state(kS), CellState::Empty) << c.name;
        } else {
            EXPECT_EQ(in.value(kS), fieldNumber(out, kS)) << c.name;
            EXPECT_EQ(in.value(kT), fieldNumber(out, kT)) << c.name;
        }
        int rows = 0;
        for (int row = 1; row <= kAmbientRows && !out.text(depthCell(row)).empty(); ++row) {
            ++rows;
            EXPECT_EQ(in.value(depthCell(row)), fieldNumber(out, depthCell(row))) << c.name;
            const double current = fieldNumber(out, currentCell(row));
            EXPECT_EQ(in.value(currentCell(row)), current == 0 ? roundToReal48(1e-5) : current)
                << c.name << " row " << row;
            if (out.text(tempCell(row)).empty()) {
                // No temperature: the row's density comes back from its SG (5 decimals).
                EXPECT_EQ(in.state(tempCell(row)), CellState::Empty) << c.name;
                EXPECT_NEAR(in.value(densityCell(row)), out.value(densityCell(row)), 0.005)
                    << c.name << " row " << row;
            } else if (out.text(salinityCell(row)).empty()) {
                // The row's SG in the salinity column, read as a salinity.
                EXPECT_NEAR(in.value(salinityCell(row)),
                            (out.value(densityCell(row)) + 1000) / 1000, 1e-5)
                    << c.name;
            } else {
                EXPECT_EQ(in.value(salinityCell(row)), fieldNumber(out, salinityCell(row)))
                    << c.name;
                EXPECT_EQ(in.value(tempCell(row)), fieldNumber(out, tempCell(row))) << c.name;
            }
        }
        EXPECT_GE(rows, 2) << c.name;
        EXPECT_EQ(in.state(depthCell(rows + 1)), CellState::Empty) << c.name;
        for (CellNo kept : {kHo, kConc, kEchi, kDcay, kFarv, kDinc, kDmax, kA, kIfrq})
            EXPECT_EQ(in.text(kept), screenCase().text(kept)) << c.name;
    }
}

}  // namespace
}  // namespace difmix
