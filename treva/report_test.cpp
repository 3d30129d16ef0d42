// The result records of the outcomes that compute no dilution.
#include "treva/report.h"

#include <gtest/gtest.h>

namespace treva {
namespace {

// Only the outcome is set in each result. Whole record lists are compared, so the blank record in
// front and the control blank of each line count as well.
TEST(TrevaResultRecords, OutcomesWithoutADilutionSayWhy) {
    const struct {
        PlumeOutcome outcome;
        Records records;
    } cases[] = {
        {PlumeOutcome::NoFlow,
         {" ", " THE FLOW PER UNIT DIFFUSER LENGTH, QT / ((NP - 1) X SPACE), IS NOT",
          " A POSITIVE NUMBER: NO DILUTION IS COMPUTED."}},
        {PlumeOutcome::BadEffluentDensity,
         {" ", " THE EFFLUENT DENSITY MUST BE GREATER THAN ZERO: NO DILUTION IS COMPUTED."}},
        {PlumeOutcome::BadProfile,
         {" ", " THE PORT IS NOT INSIDE THE AMBIENT PROFILE: NO DILUTION IS COMPUTED."}},
    };
    for (const auto& c : cases) {
        PlumeResult result;
        result.outcome = c.outcome;
        // The outcome's number is added to a failure message because the loop goes on after one.
        EXPECT_EQ(resultRecords(result), c.records) << static_cast<int>(c.outcome);
    }
}

}  // namespace
}  // namespace treva
