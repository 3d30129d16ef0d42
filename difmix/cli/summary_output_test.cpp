// The summary's CSV, read back by the CSV reader and checked field by field, and its text.
#include "difmix/cli/summary_output.h"

#include <gtest/gtest.h>

#include <map>

#include "difmix/cli/csv_table.h"

namespace difmix::cli {
namespace {

// Checks both output forms against one fixture of two cases with two models each. The CSV test
// writes the summary, parses it again with readCsv and looks fields up by column name, so quoting,
// row width and the pairing of names with values are tested together. The text test searches for
// fragments, and a third test covers number formatting alone. This request is shared by the
// fixture and the tests: the fixture's points follow its order of distances and repeat its
// criterion of 50, so they must be changed together.
const SummaryRequest kRequest{{100, 30.48}, 50};

std::vector<CaseSummaries> fixture() {
    ModelSummary td;
    td.model = "td";
    td.status = SummaryStatus::Ran;
    td.dilutionKind = "average";
    td.quotedEvent = "trap";
    // The order is depth, height, x, dilution. The dilution 45.125 shows the two roundings: it
    // stays whole in the CSV and becomes 45.13 in the text.
    td.events.trap = PlumePoint{21.5, 8.5, 12.25, 45.125};
    td.events.stop = PlumePoint{19, 11, 20, 61};
    td.farFieldStart = PlumePoint{19, 11, 20, 61};
    // One far point with both laws and concentrations, and one beyond the range that has only a
    // note, so filled and empty columns are both covered.
    td.at = {{100, AtRegion::Far, 70.5, 66.25, 1.5, 1.75, ""},
             {30.48, AtRegion::Beyond, {}, {}, {}, {}, "beyond far dis"}};
    td.criterion = CriterionPoint{50, 15.5, 15.5, AtRegion::Near, ""};
    // The comma inside the second warning makes the joined field need quoting in the CSV.
    td.warnings = {"one", "two, with a comma"};

    // The counterpart of the first model: nkg values but no events, near points without
    // concentrations, and a criterion that has only a note.
    ModelSummary nkg;
    nkg.model = "nkg";
    nkg.status = SummaryStatus::Ran;
    nkg.dilutionKind = "flux-average";
    nkg.nkg = NkgValues{12.5, 5, 8, 40, 80, 92, 'A'};
    nkg.at = {{100, AtRegion::Near, 92, 92, {}, {}, ""},
              {30.48, AtRegion::Near, {}, {}, {}, {}, "inside the mixing region"}};
    nkg.criterion = CriterionPoint{50, {}, {}, {}, "not reached within far dis"};

    ModelSummary refused = refusedSummary("nkg", "Use NKG for multiple port diffusers", kRequest);
    // Has only a status and a reason, with no points for the requested distances, so its row must
    // be filled out with empty fields.
    ModelSummary stopped;
    stopped.model = "td";
    stopped.status = SummaryStatus::Stopped;
    stopped.reason = "TD stopped after 100000 steps";

    // The quotes in the first title test escaping, and the missing second input must come back as
    // an empty field.
    return {{1, "Case \"one\"", {30, std::nullopt}, {td, nkg}},
            {2, "second", {25.5, 0.1}, {refused, stopped}}};
}

TEST(SummaryCsv, HeaderAndRowsFieldByField) {
    const std::vector<SummaryInputColumn> inputs = {{"pdep", "m"}, {"dia", "m"}};
    const std::string csv = summaryCsv(kRequest, inputs, fixture());
    const auto read = readCsv(csv);
    // The message is evaluated only on failure, when `read` does hold a string; the assertion must
    // stop the test, as the table is fetched next.
    ASSERT_TRUE(std::holds_alternative<CsvTable>(read)) << std::get<std::string>(read);
    const CsvTable& t = std::get<CsvTable>(read);
    // Two cases with two models each, in the order td, nkg, refused, stopped.
    ASSERT_EQ(t.rows.size(), 4u);
    // The row lambda below indexes every row by the header's positions and relies on equal widths.
    for (const CsvRow& r : t.rows) EXPECT_EQ(r.fields.size(), t.header.size());
    // Five fixed columns followed by the two inputs.
    const std::vector<std::string> first(t.header.begin(), t.header.begin() + 7);
    EXPECT_EQ(first, (std::vector<std::string>{"case", "title", "model", "status", "reason",
                                               "pdep[m]", "dia[m]"}));
    // Each row as a map from the header's names.
    auto row = [&](std::size_t i) {
        std::map<std::string, std::string> m;
        for (std::size_t k = 0; k < t.header.size(); ++k) m[t.header[k]] = t.rows[i].fields[k];
        return m;
    };
    const std::map<std::string, std::string> td = row(0), nkg = row(1), refused = row(2),
                                             stopped = row(3);
    const std::pair<const char*, const char*> tdFields[] = {
        {"case", "1"},
        {"title", "Case \"one\""},
        {"model", "td"},
        {"status", "ran"},
        {"reason", ""},
        {"pdep[m]", "30"},
        {"dia[m]", ""},
        {"dilutionKind", "average"},
        {"quotedEvent", "trap"},
        {"events.trap.depth[m]", "21.5"},
        {"events.trap.height[m]", "8.5"},
        {"events.trap.x[m]", "12.25"},
        {"events.trap.dilution", "45.125"},
        {"events.merging.dilution", ""},
        {"events.stop.x[m]", "20"},
        {"farFieldStart.x[m]", "20"},
        {"farFieldStart.dilution", "61"},
        {"nkg.Sm", ""},
        {"at.100.region", "far"},
        {"at.100.dilution43", "70.5"},
        {"at.100.dilutionEddy", "66.25"},
        {"at.100.concentration43", "1.5"},
        {"at.100.concentrationEddy", "1.75"},
        {"at.30.48.region", "beyond"},
        {"at.30.48.dilution43", ""},
        {"at.30.48.note", "beyond far dis"},
        {"criterion.dilution", "50"},
        {"criterion.distance[m]", "15.5"},
        {"criterion.region", "near"},
        {"warnings", "one; two, with a comma"},
    };
    for (auto [name, value] : tdFields) {
        // Asserted first so that a renamed column is reported by name, before at() would throw.
        ASSERT_TRUE(td.contains(name)) << name;
        EXPECT_EQ(td.at(name), value) << name;
    }
    const std::pair<const char*, const char*> nkgFields[] = {
        {"model", "nkg"},
        {"dilutionKind", "flux-average"},
        {"events.trap.x[m]", ""},
        {"nkg.ze[m]", "12.5"},
        {"nkg.xi[m]", "40"},
        {"nkg.Sm", "80"},
        {"nkg.Sfa", "92"},
        {"nkg.regime", "A"},
        {"at.100.region", "near"},
        {"at.100.dilution43", "92"},
        {"at.30.48.note", "inside the mixing region"},
        {"criterion.distance[m]", ""},
        {"criterion.note", "not reached within far dis"},
    };
    // Here a missing column makes at() throw, which also fails the test.
    for (auto [name, value] : nkgFields) EXPECT_EQ(nkg.at(name), value) << name;
    EXPECT_EQ(refused.at("status"), "refused");
    EXPECT_EQ(refused.at("reason"), "Use NKG for multiple port diffusers");
    EXPECT_EQ(refused.at("pdep[m]"), "25.5");
    EXPECT_EQ(refused.at("dia[m]"), "0.1");
    EXPECT_EQ(refused.at("at.100.dilution43"), "");
    EXPECT_EQ(stopped.at("status"), "stopped");
    EXPECT_EQ(stopped.at("reason"), "TD stopped after 100000 steps");
    EXPECT_EQ(stopped.at("criterion.dilution"), "50");  // what was asked, on every row
    // The batch programs' columns, with the units of their summary.
    for (const char* name :
         {"riscol.trapDepth[m]", "riscol.riseHeightPercent[%]", "riscol.dilutionCentreline",
          "treva.dilutionAverage", "treva.froudeTovanek"})
        EXPECT_TRUE(td.contains(name)) << name;
}

TEST(SummaryCsv, NumbersInShortestRoundTripForm) {
    // Compared exactly, not within a tolerance: the digits must restore the same double, even for
    // 1/3, which has no finite decimal form, and for the tiny 1e-300.
    for (double v : {0.1, 1.0 / 3, 1e-300, 123456789.125, -2.5})
        EXPECT_EQ(std::stod(shortestNumber(v)), v);
    EXPECT_EQ(shortestNumber(0.1), "0.1");
    EXPECT_EQ(atKey(30.48), "at.30.48");
}

// Covers the wording that replaces a number as well as the numbers: notes for a distance or
// criterion without a result, and the reason for a refusal. The fragments fix the rounding too,
// such as 70.5 printed as 70.50.
TEST(SummaryText, SaysWhichDilutionAndTheTextsForNoNumber) {
    const std::string text = summaryText(kRequest, fixture());
    // Only presence is checked, so the order of the lines is not tested; a failure prints the
    // whole text after the missing fragment.
    for (const char* expected :
         {"Case 1: Case \"one\"", "td: ran, average dilution",
          "  trap: dilution 45.13 at x 12.25 m, depth 21.50 m, 8.500 m above the port  (the event "
          "a permit quotes)",
          "  at 100 m (far): dilution 70.50 (4/3 law), 66.25 (const eddy), conc 1.500 / 1.750",
          "  at 30.48 m (beyond): beyond far dis", "nkg: ran, flux-average dilution",
          "Sm 80.00 (minimum), Sfa 92.00 (flux-average), regime A",
          "  at 30.48 m (near): inside the mixing region",
          "  dilution 50: not reached within far dis",
          "nkg: refused (Use NKG for multiple port diffusers)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
}  // namespace difmix::cli
