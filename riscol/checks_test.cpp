// The input checks of a case: which item fails first and the lines that say why.
#include "riscol/checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace riscol {
namespace {

// A profile from the surface to 50 m, and inputs that pass every check: fresh water at
// 20 deg C is lighter than any sea water.
AmbientProfile profile() {
    AmbientProfile p;
    p.lines = {{0.0f, 30.0f, 20.0f}, {50.0f, 34.0f, 10.0f}};
    prepareProfile(p);
    return p;
}

CaseInputs goodInputs() {
    return CaseInputs{0.25f, 4, 0.15f, 2.0f, 30.0f, 40.0f, 0.0f, 20.0f};
}

TEST(RiscolChecks, EachFailureNamesItsItemAndValue) {
    const AmbientProfile p = profile();
    ASSERT_FALSE(firstFailedCheck(goodInputs(), p));
    struct Case {
        const char* name;
        std::function<void(CaseInputs&)> change;
        CheckItem item;
        std::vector<std::string> lines;
    };
    // Values in the messages are F w.d without their leading blanks: F10.4 for the flow
    // and the diameter, F8.2 for depths.
    const Case cases[] = {
        {"zero flow",
         [](CaseInputs& in) { in.q = 0.0f; },
         CheckItem::Flow,
         {" EFFLUENT FLOW (0.0000 CMS) MUST BE GREATER THAN ZERO."}},
        {"negative flow",
         [](CaseInputs& in) { in.q = -0.25f; },
         CheckItem::Flow,
         {" EFFLUENT FLOW (-0.2500 CMS) MUST BE GREATER THAN ZERO."}},
        {"no port",
         [](CaseInputs& in) { in.np = 0; },
         CheckItem::Ports,
         {" NUMBER OF PORTS (0) MUST BE AT LEAST 1."}},
        {"negative ports",
         [](CaseInputs& in) { in.np = -3; },
         CheckItem::Ports,
         {" NUMBER OF PORTS (-3) MUST BE AT LEAST 1."}},
        {"zero diameter",
         [](CaseInputs& in) { in.dia = 0.0f; },
         CheckItem::Diameter,
         {" PORT DIAMETER (0.0000 M) MUST BE GREATER THAN ZERO."}},
        {"negative diameter",
         [](CaseInputs& in) { in.dia = -0.1f; },
         CheckItem::Diameter,
         {" PORT DIAMETER (-0.1000 M) MUST BE GREATER THAN ZERO."}},
        {"downward within a metre of the bottom",
         [](CaseInputs& in) {
             in.angle = -3.0f;
             in.depth = 49.5f;
         },
         CheckItem::PortDepth,
         {" FOR A NEGATIVE DISCHARGE ANGLE, THE PORT DEPTH (49.50) MUST BE AT",
          " LEAST ONE METER LESS THAN THE PROFILE DEPTH (50.00 M), CHANGE PORT DEPTH."}},
        {"flow before ports before diameter",
         [](CaseInputs& in) {
             in.q = 0.0f;
             in.np = 0;
             in.dia = 0.0f;
         },
         CheckItem::Flow,
         {" EFFLUENT FLOW (0.0000 CMS) MUST BE GREATER THAN ZERO."}},
    };
    for (const Case& c : cases) {
        CaseInputs in = goodInputs();
        c.change(in);
        const auto failure = firstFailedCheck(in, p);
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->item, c.item) << c.name;
        EXPECT_EQ(failure->message, c.lines) << c.name;
        EXPECT_FALSE(failure->rule.empty()) << c.name;
    }
}

TEST(RiscolChecks, ADownwardPortOneMetreAboveTheBottomPasses) {
    // The rule is "at least one metre less": 49 m in a 50 m profile is allowed, and an angle
    // of 0 is not negative.
    CaseInputs in = goodInputs();
    in.angle = -3.0f;
    in.depth = 49.0f;
    EXPECT_FALSE(firstFailedCheck(in, profile()));
    in.angle = 0.0f;
    in.depth = 49.9f;
    EXPECT_FALSE(firstFailedCheck(in, profile()));
}

}  // namespace
}  // namespace riscol
