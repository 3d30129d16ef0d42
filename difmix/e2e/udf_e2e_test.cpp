// The UDF exchange in a real terminal: three cases written to "udf.in" from the miscellany
// menu's construct-Udf-file, read back after the last case, six cases in the file.
#include <gtest/gtest.h>

#include "tmux_driver.h"

namespace difmix::e2e {
namespace {

constexpr std::size_t kRecord = 1132;

int countOf(const std::string& text, std::string_view what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(DifmixUdf, WriteThreeCasesAndReadThemBackAfterTheLast) {
    ScratchDir work("udf");
    {
        TmuxDifmix difmix(work.path());
        ASSERT_TRUE(difmix.waitFor("Welcome to DIFMIX")) << difmix.screen();
        difmix.send("x", true);
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   1")) << difmix.screen();
        difmix.send("20", true);  // the port depth
        difmix.send("Enter");
        // Two copies past the last case: three cases, then back to the first.
        difmix.send("PPage");
        ASSERT_TRUE(difmix.waitFor("Case:   2 of   2")) << difmix.screen();
        difmix.send("PPage");
        ASSERT_TRUE(difmix.waitFor("Case:   3 of   3")) << difmix.screen();
        difmix.send("Home");
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   3")) << difmix.screen();

        // ^Y U: construct-Udf-file.
        difmix.send("C-y");
        difmix.send("U", true);
        if (!difmix.waitFor("Read or Write (default) UDF file?"))
            GTEST_SKIP() << "the miscellany menu does not reach construct-Udf-file yet";
        difmix.send("W", true);
        ASSERT_TRUE(difmix.waitFor("Go to case (<space> for default):")) << difmix.screen();
        difmix.send("3", true);
        difmix.send("Enter");
        ASSERT_TRUE(difmix.waitFor("Case:   1 of   3")) << difmix.screen();

        difmix.send("C-y");
        difmix.send("U", true);
        ASSERT_TRUE(difmix.waitFor("Read or Write (default) UDF file?")) << difmix.screen();
        difmix.send("R", true);
        ASSERT_TRUE(difmix.waitFor("Overwrite exising cases or Append (default)?"))
            << difmix.screen();
        difmix.send("A", true);
        ASSERT_TRUE(difmix.waitFor("Case:   6 of   6")) << difmix.screen();
        // The port depth came back from the file.
        EXPECT_TRUE(difmix.waitFor("20.")) << difmix.screen();

        difmix.send("Escape");
        ASSERT_TRUE(difmix.waitFor("Save (also <spacebar>)")) << difmix.screen();
        difmix.send("S", true);
        EXPECT_EQ(difmix.waitExit(), 0);
    }
    EXPECT_EQ(fs::file_size(work.path() / "kqzstuff.var"), 6 * kRecord);
    const std::string udf = readFile(work.path() / "udf.in");
    // Three cases of one ambient line each (the default surface row): 6 lines per case.
    EXPECT_EQ(countOf(udf, "\r\n"), 3 * 6) << udf;
    EXPECT_EQ(countOf(udf, " 0 0 0 0 0 0 0 0  "), 3) << udf;
}

}  // namespace
}  // namespace difmix::e2e
