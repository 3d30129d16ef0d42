// The console in batch mode: every question answered without reading a byte of the input.
#include "batchcommon/console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace batch {
namespace {

TEST(BatchConsole, BatchModeAnswersNoAndBlankWithoutReading) {
    // Answers that would correct, rerun and title the case if they were read.
    std::istringstream in("Y\nMY TITLE\n");
    std::ostringstream out;
    Console console(in, out);
    console.answerNo();
    EXPECT_EQ(console.askYesNo(" WANT TO MAKE CORRECTION? YES/NO ", kCorrectionMistake),
              std::optional<bool>(false));
    EXPECT_EQ(console.askText(" TITLE? ", 5), std::optional<std::string>("     "));
    EXPECT_EQ(console.askNumber(" NEW VALUE? ", kCorrectionMistake), std::optional<float>(0.0f));
    EXPECT_FALSE(console.ended());
    EXPECT_EQ(in.tellg(), 0);  // not a byte read
    // Each question is shown with the answer it took, as a transcript of the run.
    EXPECT_EQ(out.str(), " WANT TO MAKE CORRECTION? YES/NO N\n TITLE? \n NEW VALUE? \n");
}

TEST(BatchConsole, WithoutBatchModeTheAnswersAreRead) {
    std::istringstream in("Y\nMY TITLE\n");
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(console.askYesNo(" Q? ", kCorrectionMistake), std::optional<bool>(true));
    EXPECT_EQ(console.askText(" TITLE? ", 5), std::optional<std::string>("MY TI"));
    EXPECT_EQ(console.askYesNo(" Q? ", kCorrectionMistake), std::nullopt);
    EXPECT_TRUE(console.ended());
}

}  // namespace
}  // namespace batch
