// The sea-water formula against published tables.
#include "batchcommon/seawater.h"

#include <gtest/gtest.h>

namespace batch {
namespace {

TEST(BatchSigmaT, MatchesPublishedSeaWaterValues) {
    // Knudsen's tables: sigma-t 28.13 at 35 o/oo and 0 deg C, 24.76 .. 24.78 at 35 o/oo and
    // 20 deg C; pure water at its density maximum (about 4 deg C) is close to 0.
    EXPECT_NEAR(sigmaT(35.0f, 0.0f), 28.13f, 0.01f);
    EXPECT_NEAR(sigmaT(35.0f, 20.0f), 24.77f, 0.03f);
    EXPECT_NEAR(sigmaT(0.0f, 4.0f), 0.0f, 0.05f);
    EXPECT_NEAR(sigmaT(0.0f, 3.98f), 0.039f, 0.002f);
    EXPECT_LT(sigmaT(0.0f, 20.0f), 0.0f);  // warm fresh water is lighter than 1 g/cm3
    EXPECT_FLOAT_EQ(seawaterDensity(35.0f, 0.0f), 1.0f + 0.001f * sigmaT(35.0f, 0.0f));
}

}  // namespace
}  // namespace batch
