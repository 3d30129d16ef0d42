// The report of a two-section, six-port diffuser, checked line by line: the
// layout exactly, the port values against the closed-form port law.
#include "quoradex/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "quoradex/input_file.h"
#include "quoradex/number_text.h"
#include "quoradex/test_support.h"

namespace quoradex {
namespace {

// Parses kTwoSectionInput, solves it and checks the text that formatReport() makes of the result.
// The fixture does this once for each of its tests and keeps the diffuser, the solution and the
// split lines. One test compares the fixed lines exactly and the port rows by length; the next
// reads the numbers in those rows and compares them with referenceSharpPass(), started from the
// energy of the solver's last iteration. The last test prints the other port shape.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Keeps the solution beside the report lines because the tests need the final Es from it to start
// the reference pass.
class QuoradexTwoSectionReport : public ::testing::Test {
  protected:
    void SetUp() override {
        // std::get throws if the text did not parse, so a broken input fails the test at this
        // point.
        diffuser_ = std::get<Diffuser>(parseDiffuser(testing::kTwoSectionInput));
        auto result = solve(diffuser_);
        // A fatal failure in SetUp() also keeps the test body from running, so the tests never see
        // an empty solution_ or lines_.
        ASSERT_TRUE(std::holds_alternative<Solution>(result));
        solution_ = std::get<Solution>(result);
        lines_ = lines(formatReport(diffuser_, solution_));
    }
    Diffuser diffuser_;
    Solution solution_;
    std::vector<std::string> lines_;
};

// The expected flow comes from the reference pass and not from solution_.Qcalc, so the line
// "Calculated Q" checks the solver as well as the layout.
TEST_F(QuoradexTwoSectionReport, HasTheLayoutOfTheReportFile) {
    // "#" marks a port row, checked in the next test.
    const std::string flow = formatFixed(
        testing::referenceSharpPass(diffuser_, solution_.iterations.back().Es).Qcalc, 9, 4);
    const std::vector<std::string> expected = {
        "Test diffuser two sections",
        "",
        "Number of ports      =    6",
        "drho/rho             =    0.0250",
        "Number of sections   =    2",
        "sharp",
        "",
        "Mannings N           =    0.0130",
        "Desired Q            =    0.3000",
        "Calculated Q         = " + flow,
        "",
        // f = 124.58 * 0.013^2 / 0.5^0.33333 = 0.026526
        "Friction factor F    =    0.0265         Pipe diameter     =   0.5000",
        "Length between ports =    4.0000         dz between ports  =   0.0000",
        "Port diameter        =    0.1000",
        "",
        " Port   Specific    Coeff     Pipe      Port      Port      Port",
        "number   energy       cd    velocity  velocity discharge  Froude #",
        "           (m)              (m/sec)   (m/sec)  (m^3/sec)",
        "",
        "",
        "#",
        "#",
        "#",
        "",
        // f = 124.58 * 0.013^2 / 0.6^0.33333 = 0.024962
        "Friction factor F    =    0.0250         Pipe diameter     =   0.6000",
        "Length between ports =    4.0000         dz between ports  =   0.0000",
        "Port diameter        =    0.1000",
        "",
        " Port   Specific    Coeff     Pipe      Port      Port      Port",
        "number   energy       cd    velocity  velocity discharge  Froude #",
        "           (m)              (m/sec)   (m/sec)  (m^3/sec)",
        "",
        "",
        "#",
        "#",
        "#",
        "",
    };
    // Fatal on purpose: the loop below indexes lines_ by the positions in expected.
    ASSERT_EQ(lines_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == "#") {
            // Six columns for the port number and six values of ten columns each.
            EXPECT_EQ(lines_[i].size(), 66u) << "line " << i + 1 << ": " << lines_[i];
        } else {
            EXPECT_EQ(lines_[i], expected[i]) << "line " << i + 1;
        }
    }
}

TEST_F(QuoradexTwoSectionReport, PortRowsAgreeWithTheClosedFormPortLaw) {
    const auto ref = testing::referenceSharpPass(diffuser_, solution_.iterations.back().Es);
    const std::size_t rowLines[] = {20, 21, 22, 33, 34, 35};
    // Half a unit of the fourth decimal, plus the port iteration's 1e-6 m/s.
    const double tolerance = 0.5e-4 + 1e-5;
    for (int port = 1; port <= 6; ++port) {
        const std::string& row = lines_[rowLines[port - 1]];
        SCOPED_TRACE(row);
        ASSERT_GE(row.size(), 66u);
        EXPECT_EQ(row.substr(0, 6), formatInteger(port, 6));
        const testing::ReferencePort& r = ref.ports[static_cast<std::size_t>(port - 1)];
        const double expected[] = {r.E, r.cd, r.V, r.portVelocity, r.q, r.froude};
        for (int col = 0; col < 6; ++col) {
            // Fields are cut by position, because wide neighbouring values might have no blank
            // between them. Column 0 starts at 6 and column 5 at 56.
            const std::string field = row.substr(6 + 10 * static_cast<std::size_t>(col), 10);
            EXPECT_NEAR(std::strtod(field.c_str(), nullptr), expected[col], tolerance)
                << "column " << col + 1;
        }
    }
    // The pipe carries the whole flow out of the last port: V6 = Q / A.
    EXPECT_NEAR(ref.ports[5].V, ref.Qcalc / (std::atan(1.0) * 0.36), 1e-12);
    // Shows that the solver's last Es really delivers the desired 0.3 within its own tolerance, by
    // the independent formula.
    EXPECT_LT(std::fabs(ref.Qcalc - 0.3), kFlowTolerance);
}

TEST(QuoradexReport, PrintsBellForBellMouthedPorts) {
    // The shape is changed after parsing, so the sharp-edged input text can be used again. The
    // diffuser has to be solved anew for it.
    Diffuser diffuser = std::get<Diffuser>(parseDiffuser(testing::kTwoSectionInput));
    diffuser.shape = PortShape::BellMouthed;
    const auto result = solve(diffuser);
    ASSERT_TRUE(std::holds_alternative<Solution>(result));
    EXPECT_EQ(lines(formatReport(diffuser, std::get<Solution>(result)))[5], "bell");
}

}  // namespace
}  // namespace quoradex
