// The readers of an ensemble's record and casts, the current a record line gives a case, and
// the statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "difmix/cli/cast_series.h"
#include "difmix/cli/current_record.h"
#include "difmix/cli/ensemble_case.h"
#include "difmix/cli/ensemble_stats.h"
#include "difmix/cli/iso_time.h"

namespace difmix::cli {
namespace {

// Reads a whole record: the lines, or the first error.
struct ReadAll {
    std::vector<CurrentLine> lines;
    std::vector<double> depths;
    std::string error;
};

// An error from open leaves lines and depths empty, while an error from a later line keeps the
// lines read before it, so a test can look at both.
ReadAll readAll(const std::string& text) {
    std::istringstream in(text);
    CurrentRecord record;
    ReadAll all;
    if (auto problem = CurrentRecord::open(in, record)) {
        all.error = *problem;
        return all;
    }
    all.depths = record.binDepths();
    for (;;) {
        CurrentLine line;
        const RecordRead r = record.next(line);
        // End and Error both finish the loop; only a real line falls through to be stored.
        if (r.kind == RecordRead::Kind::End) return all;
        if (r.kind == RecordRead::Kind::Error) {
            all.error = r.error;
            return all;
        }
        all.lines.push_back(line);
    }
}

// The header names the 15 m bin before the 5 m one, so the expected order shows that speeds and
// directions are rearranged together with the depths. The record also has CR LF line ends, a
// temperature column and an empty line.
TEST(CurrentRecord, ReadsBinsShallowestFirstAndMarksGaps) {
    const ReadAll all = readAll(
        "time,temp,speed@15,direction@15,speed@5,direction@5\r\n"
        "2024-01-01T00:00:00Z,12,0.6,90,0.2,80\r\n"
        "\r\n"
        "2024-01-01T01:00:00Z,12,,90,0.2,80\r\n"
        "2024-01-01T02:00:00Z,12,0.5,270,0.1,260\r\n");
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.depths, (std::vector<double>{5, 15}));
    ASSERT_EQ(all.lines.size(), 3u);
    EXPECT_EQ(all.lines[0].speeds, (std::vector<double>{0.2, 0.6}));
    EXPECT_EQ(all.lines[0].directions, (std::vector<double>{80, 90}));
    EXPECT_FALSE(all.lines[0].gap);
    // One empty speed is enough to make the whole line a gap, although its direction and the other
    // bin are filled in.
    EXPECT_TRUE(all.lines[1].gap);
    EXPECT_EQ(all.lines[1].line, 4);
    EXPECT_EQ(all.lines[2].seconds - all.lines[0].seconds, 7200);
}

// Each expected text is only the beginning of the message, so wording after it may change without
// breaking the test. An empty text means that the record must be read without error.
TEST(CurrentRecord, NamesTheLineAndColumnOfEachError) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"speed,direction\n0.1,90\n", "line 1: no column time"},
        {"time,speed,direction\n", ""},  // no lines: the command refuses it, not the reader
        {"time,speed,direction\nyesterday,0.1,90\n",
         "line 2, column time: \"yesterday\" is not an ISO 8601 date-time"},
        {"time,speed,direction\n2024-02-30T00:00,0.1,90\n",
         "line 2, column time: \"2024-02-30T00:00\" is not an ISO 8601"},
        {"time,speed,direction\n2024-01-01T02:00,0.1,90\n2024-01-01T01:00,0.1,90\n",
         "line 3, column time: 2024-01-01T01:00 is before the time before it: times must "
         "increase"},
        {"time,speed,direction\n2024-01-01T02:00,0.1,90\n2024-01-01T02:00,0.1,90\n",
         "line 3, column time: 2024-01-01T02:00 repeats the time before it"},
        {"time,speed,direction\n2024-01-01T02:00,0.1,361\n",
         "line 2, column direction: direction 361 is outside 0..360 degrees"},
        {"time,speed,direction\n2024-01-01T02:00,0.1,-5\n",
         "line 2, column direction: direction -5 is outside 0..360 degrees"},
        {"time,speed,direction\n2024-01-01T02:00,fast,90\n",
         "line 2, column speed: \"fast\" is not a number"},
        {"time,speed,direction\n2024-01-01T02:00,-0.1,90\n",
         "line 2, column speed: speed -0.1 is below 0"},
        {"time,speed@top,direction@top\n", "line 1, column speed@top: the depth of a bin is not"},
        {"time,speed@5,direction@6\n", "line 1, column speed@5: no column direction@5"},
        {"time,speed,direction,speed@5,direction@5\n",
         "line 1: both speed and speed@DEPTH columns"},
        {"time,temp\n", "line 1: no columns speed and direction"},
        {"time,speed,direction\n2024-01-01T02:00,0.1\n", "line 2: 2 fields where the header has 3"},
        {"time,speed,direction\n2024-01-01T02:00,\"0.1,90\n",
         "line 2: a quoted field has no closing quote"},
        {"time,speed,direction\n2024-01-01T02:00,0\x01,90\n", "line 2: a control character"},
    };
    for (const Case& c : cases) {
        const ReadAll all = readAll(c.text);
        // The empty text needs its own check, because every message begins with an empty string
        // and the comparison below would pass on any error.
        if (std::string(c.error).empty()) {
            EXPECT_EQ(all.error, "") << c.text;
            continue;
        }
        // rfind with position 0 can only match at the start, so this asks whether the message
        // begins with the expected text.
        EXPECT_EQ(all.error.rfind(c.error, 0), 0u) << c.text << "\ngave: " << all.error;
    }
}

TEST(IsoDateTime, ReadsTheFormsExportsWrite) {
    // 54 x 365 + 13 = 19723 days since 1970-01-01.
    const double t0 = 19723.0 * 86400;  // 2024-01-01 00:00 UTC: 54 years and 13 leap days
    EXPECT_EQ(parseIsoDateTime("2024-01-01T00:00:00Z"), t0);
    // A time without a zone is taken as UTC, and a space may stand in place of the T.
    EXPECT_EQ(parseIsoDateTime("2024-01-01 13:30"), t0 + 13.5 * 3600);
    // The offset is subtracted to reach UTC: 01:00 at +01:00 is 00:00, and below 19:00 at -0500 is
    // 24:00, midnight of the next day.
    EXPECT_EQ(parseIsoDateTime("2024-01-01T01:00:00+01:00"), t0);
    EXPECT_EQ(parseIsoDateTime("2023-12-31T19:00-0500"), t0);
    EXPECT_EQ(parseIsoDateTime("2024-03-01T00:00"), t0 + 60.0 * 86400);  // 31 + 29 days
    EXPECT_EQ(parseIsoDateTime("2024-01-01T00:00:01.5Z"), t0 + 1.5);
    // In turn: a month of one digit, a date without a time, hour 25, 29 February in a common year,
    // letters after the zone, a decimal point without digits, and nothing at all.
    for (const char* bad : {"2024-1-01T00:00", "2024-01-01", "2024-01-01T25:00", "2023-02-29 00:00",
                            "2024-01-01T00:00Zulu", "2024-01-01T00:00:00.", ""})
        EXPECT_FALSE(parseIsoDateTime(bad)) << bad;
}

// Speeds are interpolated linearly between bins and held constant beyond the first and last,
// whereas the direction is taken whole from the bin nearest the port.
TEST(CaseCurrent, InterpolatesTheBinsAtTheAmbientDepthsAndHoldsThemOutside) {
    CurrentLine line;
    line.speeds = {0.2, 0.6, 0.3};
    line.directions = {80, 100, 120};
    const std::vector<double> bins = {5, 15, 35};
    // The braces leave every row without a depth; only the first five are given one.
    std::array<std::optional<double>, kAmbientRows> rows{};
    rows[0] = 0;    // above the first bin: 0.2
    rows[1] = 7.5;  // a quarter of the way from 5 to 15: 0.2 + 0.25 * 0.4 = 0.3
    rows[2] = 15;   // on a bin: 0.6
    rows[3] = 30;   // three quarters from 15 to 35: 0.6 - 0.75 * 0.3 = 0.375
    rows[4] = 50;   // below the last bin: 0.3
    // The port lies at 22 m and the diffuser axis points to 10 degrees.
    const CaseCurrent c = caseCurrent(line, bins, rows, 22, 10);
    const double expected[] = {0.2, 0.3, 0.6, 0.375, 0.3};
    for (int r = 0; r < 5; ++r) EXPECT_NEAR(*c.rowSpeeds[r], expected[r], 1e-12) << r;
    // A row without an ambient depth gets no speed, not a speed of 0.
    EXPECT_FALSE(c.rowSpeeds[5]);
    EXPECT_NEAR(c.portSpeed, 0.6 - 0.35 * 0.3, 1e-12);  // 22 m: 7/20 of the way to 35
    // 15 m is 7 m away and 35 m is 13 m away. Interpolating would have given 107 instead.
    EXPECT_EQ(c.direction, 100);  // the bin at 15 m is the nearest to the port
    // Direction 100 less axis 10.
    EXPECT_EQ(c.hang, 90);
}

// The angle is the direction less the axis, brought into 0 up to but not including 180 by whole
// half turns, so currents from opposite sides of the diffuser give the same value. For example 10
// - 350 = -340 becomes 20, and 350 - 10 = 340 becomes 160.
TEST(CaseCurrent, AlongAndAcrossTheDiffuserAxisGiveTheSheetsParallelAndPerpendicular) {
    struct Case {
        double direction, axis, hang;
    };
    const Case cases[] = {
        {0, 0, 0},   {180, 0, 0},   {90, 0, 90},    {270, 0, 90},   // axis north-south
        {30, 30, 0}, {210, 30, 0},  {120, 30, 90},  {300, 30, 90},  // axis at 30 degrees
        {360, 0, 0}, {10, 350, 20}, {350, 10, 160}, {45, 0, 45},
        {0, 360, 0}, {180, 360, 0}, {0, 180, 0},  // below the axis by 180 or 360: 0, not -0
    };
    for (const Case& c : cases) {
        const double h = hangOf(c.direction, c.axis);
        EXPECT_NEAR(h, c.hang, 1e-12) << c.direction << " to axis " << c.axis;
        // Minus zero equals zero in the comparison above, so only the sign bit can tell them
        // apart.
        EXPECT_FALSE(std::signbit(h)) << c.direction << " to axis " << c.axis;
    }
}

// A cast holds from its own time until the next cast's. Rows are grouped by the instant they name
// and not by its spelling: 01:00 at +01:00 is the same midnight as the two March rows before it,
// so the three make one cast.
TEST(Casts, TheCastInForceAtTimesBeforeBetweenAndAfter) {
    const auto read = readCasts(
        "time,depth,temp,sal\n"
        "2024-01-15T00:00,0,10,35\n2024-01-15T00:00,20,9,35\n"
        "2024-02-15T00:00,0,12,35\n2024-02-15T00:00,20,10,35\n"
        // the March cast's rows write its time in three ways
        "2024-03-15T00:00,0,14,34\n2024-03-15T00:00:00,10,13,34.5\n"
        "2024-03-15T01:00+01:00,20,11,35\n");
    // On a refusal the variant holds the message instead of the casts. Stopping here shows that
    // message and keeps the std::get below from throwing.
    ASSERT_TRUE(std::holds_alternative<std::vector<TimedCast>>(read))
        << std::get<std::string>(read);
    const auto& casts = std::get<std::vector<TimedCast>>(read);
    ASSERT_EQ(casts.size(), 3u);
    EXPECT_EQ(casts[2].profile.castRows, 3);
    // A cast remembers the line of its first row: the header is 1, the January rows are 2 and 3.
    EXPECT_EQ(casts[1].line, 4);
    const double day = 86400;
    const double jan15 = *parseIsoDateTime("2024-01-15T00:00");
    EXPECT_EQ(castInForce(casts, jan15 - 10 * day), 0u);  // before the first: the first
    EXPECT_EQ(castInForce(casts, jan15), 0u);
    EXPECT_EQ(castInForce(casts, jan15 + 40 * day), 1u);   // Feb 24: the February cast
    // The start of a cast belongs to it: 15 January plus 31 days is 15 February at 00:00.
    EXPECT_EQ(castInForce(casts, jan15 + 31 * day), 1u);   // exactly at the February cast
    EXPECT_EQ(castInForce(casts, jan15 + 200 * day), 2u);  // after the last: the last
}

TEST(Casts, RefuseDepthsThatDoNotIncreaseAndTimesThatGoBack) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"time,depth,temp\n2024-01-01T00:00,0,10\n2024-01-01T00:00,10,9\n"
         "2024-02-01T00:00,5,10\n2024-02-01T00:00,5,9\n",
         "line 5, column depth: depth 5 repeats the depth above it: depths must increase"},
        {"time,depth,temp\n2024-01-01T00:00,10,10\n2024-01-01T00:00,0,9\n",
         "line 3, column depth: depth 0 is above the depth before it"},
        {"time,depth [m],temp\n2024-01-01T00:00,0,10\n2024-01-01T00:00,,9\n",
         "line 3, column depth [m]: a row without a depth"},
        {"time,depth,temp\n2024-02-01T00:00,0,10\n2024-01-01T00:00,0,9\n",
         "line 3, column time: 2024-01-01T00:00 is not after the cast before it"},
        {"time,depth,temp\nJanuary,0,10\n", "line 2, column time: \"January\" is not an ISO 8601"},
        {"depth,temp\n0,10\n", "line 1: no column time"},
        {"time,depth,colour\n2024-01-01T00:00,0,red\n", "line 1, column colour: unknown column"},
    };
    for (const Case& c : cases) {
        const auto read = readCasts(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
        // As with the record's errors, the expected text is the start of the message.
        EXPECT_EQ(std::get<std::string>(read).rfind(c.error, 0), 0u)
            << c.text << "\ngave: " << std::get<std::string>(read);
    }
}

TEST(EnsembleStats, NearestRankPercentiles) {
    std::vector<float> v;
    for (int k = 1; k <= 40; ++k) v.push_back(static_cast<float>(k));
    // 40 values: rank ceil(p * 40 / 100): 1 % -> 1, 5 % -> 2, 10 % -> 4, 50 % -> 20, 90 % -> 36.
    EXPECT_EQ(nearestRank(v, 1), 1);
    EXPECT_EQ(nearestRank(v, 5), 2);
    EXPECT_EQ(nearestRank(v, 10), 4);
    EXPECT_EQ(nearestRank(v, 50), 20);
    EXPECT_EQ(nearestRank(v, 90), 36);
    // With one value every percentile is that value, since ceil(0.01) is already rank 1.
    EXPECT_EQ(nearestRank({7.0f}, 1), 7);
}

// A stretch is measured to the time of the line that ends it, so hours 1, 2 and 3 with the gap at
// 4 last 3 hours, and hour 6 ended at 7 lasts 1.
TEST(EnsembleStats, TheLongestStretchBelowTheCriterionInHours) {
    DilutionSeries s(50.0);
    const double h = 3600;
    // Hours 0..9: below at 1, 2, 3 (ended by a gap at 4), 6 (ended by a refusal at 7), 8, 9
    // (lasting to the end: 2 hours with the last interval).
    s.add(0, 80.0);
    s.add(1 * h, 20.0);
    s.add(2 * h, 30.0);
    s.add(3 * h, 49.9);
    s.gap(4 * h);
    s.add(5 * h, 50.0);  // meets it
    s.add(6 * h, 10.0);
    s.add(7 * h, std::nullopt, "refused");
    s.add(8 * h, 10.0);
    s.add(9 * h, 10.0);
    s.finish();
    // Ten lines less the gap at hour 4 and the refusal at hour 7.
    EXPECT_EQ(s.count(), 8u);
    // Hours 1, 2, 3, 6, 8 and 9; the 50.0 at hour 5 equals the criterion and is not below it.
    EXPECT_EQ(s.belowCount(), 6u);
    EXPECT_EQ(s.belowRun().longestHours(), 3);
    EXPECT_EQ(s.belowRun().longestLines(), 3);
    // Only the refusal has a reason to count; the gap appears in inOrder as NaN but not here.
    EXPECT_EQ(s.missing().at("refused"), 1);
    EXPECT_EQ(s.inOrder().size(), 10u);
    EXPECT_TRUE(std::isnan(s.inOrder()[4]));
}

}  // namespace
}  // namespace difmix::cli
