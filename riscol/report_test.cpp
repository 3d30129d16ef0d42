// The model report's rows, event messages and summary for each way a plume can
// end, with and without trapping and merging.
#include "riscol/report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace riscol {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Distances count up from a port at 50 m, so depth 30 gives an elevation of 20 and depth 0 the
// full 50. The centerline dilution follows from the average: 30 / 1.77 prints as 16.9, and 10 /
// 1.77 as 5.65.
PlumePoint pointAtDepth(float depth, float ave) {
    PlumePoint p;
    p.time = 12.5f;
    p.s = 50.0f - depth;
    p.x = 1.25f;
    p.depth = depth;
    p.diameter = 3.0f;
    p.elevation = 50.0f - depth;
    p.theta = 88.4f;
    p.dilutionCl = ave / 1.77f;
    p.dilutionAve = ave;
    return p;
}

// A case ready to print. rc points at the udf and ambient members beside it, so a copied Fixture
// would still refer to the original's members; build a new one instead.
struct Fixture {
    UdfCase udf;
    AmbientProfile ambient;
    ReportCase rc;
    Fixture() {
        udf.number = 7;
        udf.id = "SUMMARY";
        // Depth, salinity and temperature. The 50 m line is the one whose printed density,
        // 1.02619, RowsAndEventMessages looks for.
        ambient.lines = {{0.0f, 30.0f, 20.0f}, {50.0f, 34.0f, 10.0f}};
        prepareProfile(ambient);
        rc.udf = &udf;
        rc.ambient = &ambient;
        // Must equal the 50 that pointAtDepth subtracts from, or the expected percentages of rise
        // no longer hold.
        rc.inputs.depth = 50.0f;
        rc.inputs.dia = 0.5f;
        rc.inputs.np = 4;
        rc.inputs.space = 3.0f;
    }
    // Prints into a string, so that a test can match whole lines, blanks and line ends included.
    std::string report(const PlumeRun& run) {
        std::ostringstream text;
        fixedio::PrintFile out(text);
        writeModelReport(out, rc, run);
        return text.str();
    }
};

TEST(RiscolModelReport, SummaryForEachEnding) {
    struct Case {
        const char* name;
        StopCode stop;
        bool trapped;
        // Empty when the plumes never merge; the loop then leaves the run's merge fields as
        // constructed.
        std::optional<MergeTiming> merge;
        std::vector<const char*> present;
        // Texts that must not appear anywhere in the report; a short piece such as "MERG" rules
        // out several messages at once.
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"trapped, velocity zero",
         StopCode::VelocityZero,
         true,
         std::nullopt,
         {"\n  COMPUTATIONS CEASE:  PLUME VELOCITY IS ZERO\n",
          "\n  TRAPPING LEVEL IS   30.00 M WITH CL DILUTION OF    16.9 AND AVE. DILUTION OF    "
          "30.0\n",
          "\n  TIME TO TRAP:    12.5 SEC.  PLUME DIA AT THE TRAPPING LEVEL:    3.00 M\n",
          "\n  HEIGHT OF RISE= 40.0 PERCENT OF DEPTH\n  LAST LINE ABOVE IS FOR MAXIMUM HEIGHT OF "
          "RISE.\n",
          "\n  AVERAGE DILUTION =   30.0\n"},
         {"PLUME HITS SURFACE", "NOT REACHED", "MERG"}},
        {"surfaces untrapped",
         StopCode::Surfaces,
         false,
         std::nullopt,
         {"\n  COMPUTATIONS CEASE: PLUME SURFACES\n", "\n  TRAPPING LEVEL IS NOT REACHED\n",
          "\n  AVERAGE DILUTION =   90.0\n  PLUME HITS SURFACE\n"
          "  HEIGHT OF RISE=100.0 PERCENT OF DEPTH\n"},
         {"LAST LINE ABOVE", "TIME TO TRAP"}},
        {"horizontal, merged with trapping",
         StopCode::Horizontal,
         true,
         MergeTiming::SameStep,
         {"\n  COMPUTATIONS CEASE:  PLUME TRAJECTORY IS HORIZONTAL\n",
          "\n  MERGING AND TRAPPING LEVEL IS:    30.00 M BELOW WATER SURFACE\n"},
         {"AFTER TRAPPING", "NOTE:"}},
        {"merged after trapping",
         StopCode::VelocityZero,
         true,
         MergeTiming::AfterTrapping,
         {"\n  PLUMES MERGED AT DEPTH   25.00 M, AFTER TRAPPING LEVEL REACHED.\n"},
         {"MERGING AND TRAPPING LEVEL", "NOTE:"}},
        {"merged before trapping",
         StopCode::Surfaces,
         false,
         MergeTiming::BeforeTrapping,
         {"\n  NOTE:  AVERAGE DILUTION WAS    20.0 WHEN PLUMES MERGED AT   25.00 M BELOW THE WATER "
          "SURFACE.\n  TRAPPING LEVEL NOT YET REACHED.  AVE. DILUTION SHOWN BELOW DOES NOT ACCOUNT "
          "FOR MERGING.\n  AVERAGE DILUTION =   90.0\n"},
         {"AFTER TRAPPING"}},
    };
    // A new Fixture and PlumeRun for each case keep a trap or merge point from carrying over into
    // the next.
    for (const auto& c : cases) {
        Fixture f;
        PlumeRun run;
        run.stop = c.stop;
        // The last point's dilution of 90 differs from the trap's 30, so the summary shows which
        // point it used. A trapped plume is expected to report the trap: 30.0 and (50 - 30) / 50 =
        // 40 percent, not the 60 percent of the last point at 20 m. An untrapped one that surfaces
        // reports 90.0 and 100 percent.
        run.last = pointAtDepth(c.stop == StopCode::Surfaces ? 0.0f : 20.0f, 90.0f);
        if (c.trapped) run.trap = pointAtDepth(30.0f, 30.0f);
        if (c.merge) {
            // SameStep reads the trap point, so such a case must have trapped set, and the trap
            // must be assigned first.
            run.merge = c.merge == MergeTiming::SameStep ? *run.trap : pointAtDepth(25.0f, 20.0f);
            run.mergeTiming = *c.merge;
        }
        const std::string text = f.report(run);
        // EXPECT rather than ASSERT lets the remaining texts and cases run after a mismatch; the
        // name tells which case it was.
        for (const char* p : c.present) EXPECT_THAT(text, HasSubstr(p)) << c.name;
        for (const char* a : c.absent) EXPECT_THAT(text, Not(HasSubstr(a))) << c.name;
    }
}

TEST(RiscolModelReport, RowsAndEventMessages) {
    Fixture f;
    PlumeRun run;
    run.stop = StopCode::Surfaces;
    const PlumePoint p = pointAtDepth(40.0f, 10.0f);
    // All rows share one point, so a single expected row serves for each event, and only the row
    // kind can change what is printed around it.
    run.rows = {{RowKind::Start, p},
                {RowKind::MergedAndTrapped, p},
                {RowKind::BlockedAndMerged, p},
                {RowKind::Blocked, p},
                {RowKind::Final, p}};
    run.last = p;
    // In order: time, s, x, depth, diameter, elevation, theta, centerline and average dilution.
    // The Start row leaves out the first, the fifth and the last two.
    const std::string row =
        "      12.50     10.00      1.25     40.00      3.00     10.00      88.4      5.65     "
        "10.00\n";
    const std::string text = f.report(run);
    EXPECT_THAT(text,
                HasSubstr("\n  CASE NO.  7 WITHIN THE UDF, UNITS: MKS, INITIAL CONDITIONS....\n"));
    // The first line: no time, diameter or dilutions yet.
    EXPECT_THAT(text, HasSubstr("(DEG)\n" + std::string(16, ' ') + "10.00      1.25     40.00" +
                                std::string(15, ' ') +
                                "10.00"
                                "      88.4\n"));
    // The event message stands above its row, and the warning about merging directly below it.
    EXPECT_THAT(text, HasSubstr("\n  PLUMES MERGED AND TRAPPED AT THE SAME TIME.\n" + row +
                                "  FOLLOWING CALCULATIONS DO NOT ACCOUNT FOR MERGING, A SINGLE "
                                "PLUME IS ASSUMED.\n"));
    EXPECT_THAT(text,
                HasSubstr("\n  BLOCKING ZONE REACHED AND PLUMES MERGED AT THE SAME TIME.\n" + row));
    EXPECT_THAT(text,
                HasSubstr("\n  BLOCKING ZONE REACHED, PARAMETERS AT THAT TIME WERE:\n" + row));
    // The bottom line of the density profile: depth, then density to five decimals.
    EXPECT_THAT(text, HasSubstr("\n " + std::string(26, ' ') + " 50.00    1.02619\n"));
    EXPECT_THAT(text, HasSubstr("\n PORT SPACING  . . . . . . . . . . . . .     3.000 M\n"));
}

}  // namespace
}  // namespace riscol
