// The sheet's sigma-t against the international equation of state of seawater (UNESCO 1980,
// at atmospheric pressure), written here from its published coefficients, and the guide's
// table of the two, which this test computes and compares with the text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "difmix/engine/seawater.h"

namespace difmix {
namespace {

// Density in kg/m3 of seawater of practical salinity s and temperature t (deg C) at one
// atmosphere: the pure-water polynomial plus the salinity terms in s, s^1.5 and s^2.
double eos80Density(double s, double t) {
    const double rhoW =
        999.842594 +
        t * (6.793952e-2 +
             t * (-9.095290e-3 + t * (1.001685e-4 + t * (-1.120083e-6 + t * 6.536332e-9))));
    const double a =
        8.24493e-1 + t * (-4.0899e-3 + t * (7.6438e-5 + t * (-8.2467e-7 + t * 5.3875e-9)));
    const double b = -5.72466e-3 + t * (1.0227e-4 - t * 1.6546e-6);
    const double c = 4.8314e-4;
    return rhoW + a * s + b * s * std::sqrt(s) + c * s * s;
}

TEST(Eos80, MatchesItsPublishedCheckValues) {
    // The check values published with the equation (kg/m3).
    struct Case {
        double s, t, rho;
    };
    const Case cases[] = {
        {0, 5, 999.96675}, {35, 5, 1027.67547}, {35, 25, 1023.34306}, {0, 25, 997.04796}};
    for (const Case& c : cases)
        EXPECT_NEAR(eos80Density(c.s, c.t), c.rho, 5e-5) << "S " << c.s << " T " << c.t;
}

constexpr double kTemperatures[] = {0, 5, 10, 15, 20, 25, 30, 35, 40};
constexpr double kSalinities[] = {0, 5, 10, 20, 30, 35, 40};

// The table as the guide shows it: sigma-t of the sheet minus sigma-t of EOS-80, in
// thousandths of kg/m3 (g/m3), one row per temperature.
std::string differenceTable() {
    std::ostringstream out;
    out << "| T (deg C) |";
    for (double s : kSalinities) out << " S " << s << " |";
    out << "\n|---|";
    for (std::size_t i = 0; i < std::size(kSalinities); ++i) out << "---:|";
    out << '\n';
    for (double t : kTemperatures) {
        out << "| " << t << " |";
        for (double s : kSalinities) {
            const double d = sigmaT(s, t) - (eos80Density(s, t) - 1000.0);
            char cell[32];
            std::snprintf(cell, sizeof cell, " %+.0f |", std::round(d * 1000.0) + 0.0);
            out << cell;
        }
        out << '\n';
    }
    return out.str();
}

TEST(Eos80, TheSheetsSigmaTIsOffsetButKeepsTheDifferencesOfSeaWater) {
    // The older formula lies 0.015 to 0.035 kg/m3 above EOS-80 in sea water. At one salinity
    // the offset hardly changes with temperature, so a thermal density difference agrees to
    // within 0.005 kg/m3; between salinities 30 and 35 it changes by about 0.01 kg/m3.
    const auto offset = [](double s, double t) {
        return sigmaT(s, t) - (eos80Density(s, t) - 1000.0);
    };
    for (double s : {30.0, 35.0})
        for (double t : {0.0, 5.0, 10.0, 15.0, 20.0, 25.0}) {
            EXPECT_GT(offset(s, t), 0.015) << s << ", " << t;
            EXPECT_LT(offset(s, t), 0.035) << s << ", " << t;
            EXPECT_NEAR(offset(s, t), offset(s, 10), 0.005) << s << ", " << t;
        }
    EXPECT_NEAR(offset(30, 10) - offset(35, 10), 0.01, 0.002);
    // Fresh water is where the two part most: about 0.06 kg/m3.
    EXPECT_NEAR(offset(0, 4), 0.064, 0.005);
}

TEST(Eos80, TheGuidesTableIsTheComputedOne) {
    const char* source = std::getenv("SUITE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::string(source) + "/docs/guide.md");
    ASSERT_TRUE(in) << "docs/guide.md";
    std::stringstream guide;
    guide << in.rdbuf();
    const std::string text = guide.str();
    const std::string begin = "<!-- sigma-t differences: begin -->\n";
    const std::string end = "<!-- sigma-t differences: end -->";
    const auto from = text.find(begin);
    const auto to = text.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(text.substr(from + begin.size(), to - from - begin.size()), differenceTable())
        << "Put this table between the markers in docs/guide.md:\n"
        << differenceTable();
}

}  // namespace
}  // namespace difmix
