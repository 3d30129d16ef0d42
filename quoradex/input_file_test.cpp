// Reading the diffuser input file: fields, line endings, the port shape word.
#include "quoradex/input_file.h"

#include <gtest/gtest.h>

#include <string>

#include "quoradex/test_support.h"

namespace quoradex {
namespace {

// Feeds whole input texts to parseDiffuser and checks the Diffuser that comes back, so fields,
// line handling and the shape word are tested through the public entry alone. Each test goes
// through parsed(), which turns an InputError into a test failure showing its line and message.
// That failure is not fatal: the caller goes on with a default Diffuser, so its own expectations
// may fail as well. Tests share no state.
Diffuser parsed(const std::string& text) {
    auto result = parseDiffuser(text);
    if (const auto* error = std::get_if<InputError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<Diffuser>(result);
}

TEST(QuoradexInputFile, ReadsEveryField) {
    const Diffuser d = parsed(testing::kTwoSectionInput);
    EXPECT_EQ(d.title, "Test diffuser two sections");
    EXPECT_EQ(d.np, 6);
    EXPECT_DOUBLE_EQ(d.drho, 0.025);
    EXPECT_EQ(d.shape, PortShape::SharpEdged);
    EXPECT_DOUBLE_EQ(d.manningN, 0.013);
    EXPECT_DOUBLE_EQ(d.Qd, 0.3);
    // ASSERT rather than EXPECT: it leaves the test here on a wrong count, before sections[1] is
    // indexed.
    ASSERT_EQ(d.sections.size(), 2u);
    const Section& s2 = d.sections[1];
    EXPECT_EQ(s2.firstPort, 4);
    EXPECT_EQ(s2.lastPort, 6);
    EXPECT_DOUBLE_EQ(s2.D, 0.6);
    EXPECT_DOUBLE_EQ(s2.L, 4.0);
    EXPECT_DOUBLE_EQ(s2.dz, 0.0);
    EXPECT_DOUBLE_EQ(s2.d, 0.1);
}

TEST(QuoradexInputFile, TakesCrLfTabsAndNotesAfterTheFields) {
    const std::string text =
        "  Outfall A, CR LF file  \r\n"
        "\t3  1\t2.5E-2   ports, sections, drho/rho\r\n"
        "sharp\r\n"
        " 1 3 .5 4 -0.1 0.1 section one\r\n"
        "0.013 +0.3\r\n"
        "lines after the last record are not read\r\n";
    const Diffuser d = parsed(text);
    EXPECT_EQ(d.title, "  Outfall A, CR LF file  ");  // the whole line, blanks kept
    EXPECT_EQ(d.np, 3);
    EXPECT_DOUBLE_EQ(d.drho, 0.025);
    ASSERT_EQ(d.sections.size(), 1u);
    EXPECT_DOUBLE_EQ(d.sections[0].D, 0.5);
    EXPECT_DOUBLE_EQ(d.sections[0].dz, -0.1);
    EXPECT_DOUBLE_EQ(d.Qd, 0.3);
}

// The first record takes 6 and 2 from one line and 0.025 from the next; the 7 7 left there must
// not become the shape word or section 1.
TEST(QuoradexInputFile, NumbersGoOnAcrossLineEndsAndBlankLines) {
    const std::string text =
        "Records split over lines\n"
        "\n"
        "6 2\n"
        "  0.025   the rest of a record's last line is not read: 7 7\n"
        "bell\n"
        "1 3 0.5\n"
        "4.0 0.0 0.1\n"
        "\n"
        "4 6 0.6 4.0 0.0 0.1\n"
        "\n"
        "0.013\n"
        "0.3\n";
    const Diffuser d = parsed(text);
    EXPECT_EQ(d.np, 6);
    EXPECT_DOUBLE_EQ(d.drho, 0.025);
    EXPECT_EQ(d.shape, PortShape::BellMouthed);  // the line after the one drho/rho ends
    ASSERT_EQ(d.sections.size(), 2u);
    EXPECT_DOUBLE_EQ(d.sections[0].D, 0.5);
    EXPECT_DOUBLE_EQ(d.sections[0].L, 4.0);
    EXPECT_DOUBLE_EQ(d.sections[0].d, 0.1);
    EXPECT_EQ(d.sections[1].firstPort, 4);
    EXPECT_DOUBLE_EQ(d.sections[1].D, 0.6);
    EXPECT_DOUBLE_EQ(d.manningN, 0.013);
    EXPECT_DOUBLE_EQ(d.Qd, 0.3);
}

TEST(QuoradexInputFile, CutsTheTitleAt80Characters) {
    const std::string title(100, 'T');
    // The 20 characters cut off must be dropped with their line; taken as the next record, they
    // would fail as numbers.
    const Diffuser d = parsed(title + "\n1 1 0.02\nsharp\n1 1 0.5 1 0 0.1\n0.013 0.1");
    EXPECT_EQ(d.title, std::string(80, 'T'));
    EXPECT_DOUBLE_EQ(d.Qd, 0.1);  // a last line without its LF
}

TEST(QuoradexInputFile, ShapeWordStartingWithBSelectsBellMouthedPorts) {
    struct Case {
        const char* line;
        PortShape expected;
    };
    // An empty or blank line counts as the shape record here, whereas blank lines before numbers
    // are skipped.
    const Case cases[] = {
        {"bell", PortShape::BellMouthed},
        {"   BELL", PortShape::BellMouthed},
        {"\tBell-mouthed", PortShape::BellMouthed},
        {"b", PortShape::BellMouthed},
        {"sharp", PortShape::SharpEdged},
        {"", PortShape::SharpEdged},
        {"   ", PortShape::SharpEdged},
        {"round bell", PortShape::SharpEdged},
        {"1 bell", PortShape::SharpEdged},
    };
    for (const Case& c : cases) {
        const Diffuser d =
            parsed(std::string("t\n1 1 0.02\n") + c.line + "\n1 1 0.5 1 0 0.1\n0.013 0.1\n");
        // The quotes make blank and empty cases visible in a failure message.
        EXPECT_EQ(d.shape, c.expected) << '"' << c.line << '"';
    }
}

}  // namespace
}  // namespace quoradex
