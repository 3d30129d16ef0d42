// The summary file: its JSON read back by a real parser (names, nulls, code page 437 text,
// shortest round-trip numbers), and the file written whole or not at all.
#include "batchcommon/summary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "testing/temp_dir.h"

namespace batch {
namespace {

using nlohmann::json;

RunSummary twoCases() {
    RunSummary s;
    s.program = "riscol";
    s.udfName = "in.udf";
    s.reportName = "in.rep";
    CaseSummary ran;
    ran.number = 1;
    ran.title = "BAY \xF8 \"A\"\t";  // code page 437 degree sign, a quote and a tab
    ran.computations = 1;
    ran.trapDepth = 12.345678f;
    ran.dilutionAverage = 0.1f;
    ran.dilutionLevel = "trap";
    ran.surfaces = false;
    ran.froudeDensimetric = std::numeric_limits<float>::infinity();
    ran.messages = {"PLUMES MERGED", "COMPUTATIONS CEASE: PLUME SURFACES"};
    CaseSummary refused;
    refused.number = 2;
    refused.title = "ONE PORT";
    refused.status = CaseStatus::Refused;
    refused.reason = "MODEL REQUIRES TWO OR MORE PORTS";
    s.cases = {ran, refused};
    s.finished = false;
    s.stopReason = "standard input ended during a question";
    return s;
}

TEST(BatchSummary, JsonCarriesEveryFieldWithNullsWhereThereIsNoValue) {
    const json j = json::parse(summaryJson(twoCases()));
    EXPECT_EQ(j["program"], "riscol");
    EXPECT_EQ(j["summaryVersion"], 1);
    EXPECT_EQ(j["finished"], false);
    EXPECT_EQ(j["stopReason"], "standard input ended during a question");
    EXPECT_EQ(j["units"]["trapDepth"], "m below the water surface");
    ASSERT_EQ(j["cases"].size(), 2u);
    const json& ran = j["cases"][0];
    EXPECT_EQ(ran["title"], "BAY \u00B0 \"A\"\t");
    EXPECT_EQ(ran["status"], "ran");
    EXPECT_TRUE(ran["reason"].is_null());
    EXPECT_TRUE(ran["runTitle"].is_null());
    // The float reads back as itself: the shortest digits, not a double's expansion.
    EXPECT_EQ(ran["trapDepth"].get<float>(), 12.345678f);
    EXPECT_EQ(ran["dilutionAverage"].dump(), "0.1");
    EXPECT_TRUE(ran["froudeDensimetric"].is_null());  // not finite
    EXPECT_TRUE(ran["dilutionCentreline"].is_null());
    EXPECT_TRUE(ran["mergingDepth"].is_null());
    EXPECT_EQ(ran["surfaces"], false);
    EXPECT_EQ(ran["messages"][1], "COMPUTATIONS CEASE: PLUME SURFACES");
    const json& refused = j["cases"][1];
    EXPECT_EQ(refused["status"], "refused");
    EXPECT_EQ(refused["reason"], "MODEL REQUIRES TWO OR MORE PORTS");
    EXPECT_TRUE(refused["dilutionLevel"].is_null());
    EXPECT_TRUE(refused["surfaces"].is_null());
    EXPECT_TRUE(refused["messages"].empty());
    // Every case has the same names, so that a script needs no test for a missing key.
    EXPECT_EQ(ran.size(), refused.size());
}

TEST(BatchSummary, ReasonsAndMessagesLoseTheReportsBlanks) {
    EXPECT_EQ(messageText("  PLUME HITS SURFACE  "), "PLUME HITS SURFACE");
    EXPECT_EQ(joinedReason({" PORT DEPTH (  60.00 M) IS DEEPER THAN", "",
                            " THE PROFILE DEPTH (  50.00 M)."}),
              "PORT DEPTH (  60.00 M) IS DEEPER THAN THE PROFILE DEPTH (  50.00 M).");
}

TEST(BatchSummary, FileIsWrittenWholeAndRefusedWhereItWouldDoHarm) {
    suite::TempDir dir("summary");
    const std::string udfName = (dir / "in.udf").string();
    const std::string reportName = (dir / "in.rep").string();
    suite::writeFileBytes(udfName, "CASE\r\n");
    UdfFile udf;
    ASSERT_FALSE(udf.open(udfName));

    SummaryFile file;
    const std::string name = (dir / "out.json").string();
    ASSERT_FALSE(file.check(name, udf, reportName));
    suite::writeFileBytes(name, "old");
    ASSERT_EQ(file.write("{}\n"), 0);
    EXPECT_EQ(suite::readFileBytes(name), "{}\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u);  // the UDF and the summary: no temporary file left

    using Kind = FileProblem::Kind;
    EXPECT_EQ(file.check(udfName, udf, reportName).kind, Kind::SameAsUdf);
    EXPECT_EQ(file.check(reportName, udf, reportName).kind, Kind::SameAsReport);  // not yet there
    EXPECT_EQ(file.check((dir / "." / "in.rep").string(), udf, reportName).kind,
              Kind::SameAsReport);
    EXPECT_EQ(file.check(dir.path().string(), udf, reportName).reason(), "Is a directory");
    EXPECT_EQ(file.check((dir / "no" / "s.json").string(), udf, reportName).kind, Kind::System);
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(file.check(fifo, udf, reportName).kind, Kind::NotRegular);

    // The longest name a folder holds: the temporary name must not be longer than the
    // name itself, or the summary of a whole run is lost at its end.
    const std::string longest = (dir / (std::string(NAME_MAX - 5, 'a') + ".json")).string();
    ASSERT_FALSE(file.check(longest, udf, reportName));
    ASSERT_EQ(file.write("{}\n"), 0);
    EXPECT_EQ(suite::readFileBytes(longest), "{}\n");

    // A folder that vanished after the check: the write fails and leaves nothing.
    std::filesystem::create_directory(dir / "gone");
    ASSERT_FALSE(file.check((dir / "gone" / "s.json").string(), udf, reportName));
    std::filesystem::remove(dir / "gone");
    EXPECT_EQ(file.write("{}\n"), ENOENT);
}

}  // namespace
}  // namespace batch
