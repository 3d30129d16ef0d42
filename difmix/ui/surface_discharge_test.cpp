// The shallow-water surface-discharge screen (^Z) on the headless backend.
#include "difmix/ui/surface_discharge.h"

#include <gmock/gmock.h>

#include <cmath>

#include "difmix/cases/real48.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr char kCtrlZ = 26;

class SurfaceTest : public LoopTest {
  protected:
    // One port of 0.1 m3/s and 0.5 m at 3 m, 1 m above the bottom; ambient depths 0, 2, 10 m,
    // so that the rows around the port are 2 and 3.
    void startSinglePort() {
        start();
        cells().setTitle("outfall");
        typeCell(kNp, "1");
        typeCell(kQt, "0.1");
        typeCell(kSpc, "50");
        typeCell(kPdep, "3");
        typeCell(kRdia, "0.5");
        typeCell(kHo, "1");
        typeCell(depthCell(1), "0");
        typeCell(depthCell(2), "2");
        typeCell(depthCell(3), "10");
    }

    void surface(std::string_view keys) {
        session->currentCell = kQt;
        backend.pushChar(kCtrlZ);
        backend.pushText(keys);
        run();
    }

    bool noted(std::string_view text) const {
        for (int n = 1; n <= 20; ++n)
            if (session->console.notes().newest(n).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SurfaceTest, SurfaceDoublesFlowAndAreaAndSetsTheChannel) {
    startSinglePort();
    surface("s6\r");
    // The plume and its mirror image at the surface: twice the flow, sqrt(2) times the
    // diameter; the spacing is twice the water column, 2 (3 + 1) = 8; the channel width 6
    // becomes the depth of row 2 and twice the port depth.
    EXPECT_DOUBLE_EQ(cells().value(kQt), roundToReal48(0.2));
    EXPECT_EQ(cells().text(kQt), "0.2000");
    EXPECT_DOUBLE_EQ(cells().value(kRdia), roundToReal48(0.5 * std::sqrt(2.0)));
    EXPECT_EQ(cells().text(kRdia), "0.7071");
    EXPECT_DOUBLE_EQ(cells().value(kSpc), 8.0);
    EXPECT_EQ(cells().text(kSpc), "8.000");
    EXPECT_DOUBLE_EQ(cells().value(kPdep), 3.0);
    EXPECT_EQ(cells().text(depthCell(2)), "6");
    EXPECT_DOUBLE_EQ(cells().value(depthCell(2)), 6.0);
    EXPECT_EQ(cells().title(), "^ZSoutfall");
    for (CellNo c : {kQt, kSpc, kPdep, kRdia, depthCell(2)})
        EXPECT_EQ(cells().state(c), CellState::Independent) << int(c);
    // The sheet is back, re-derived: dia from rdia and the default contraction 1.
    EXPECT_THAT(session->screen.rowText(1), HasSubstr("QTM-K PROGRAM DIFMIX"));
    EXPECT_DOUBLE_EQ(cells().value(kDia), cells().value(kRdia));
}

TEST_F(SurfaceTest, TheScreenAsksForThePortPlaceAndTheWidth) {
    startSinglePort();
    surface("m8\r");
    const auto& screens = backend.screensAtKeys();
    const TextScreen& asked = screens[screens.size() - 3];  // at the M
    EXPECT_EQ(asked.rowText(3), std::string(13, ' ') +
                                    "Surface/shallow water discharge input screen" +
                                    std::string(80 - 57, ' '));
    EXPECT_THAT(asked.rowText(5), StartsWith("In lieu of better methods, TD may be used"));
    EXPECT_THAT(asked.rowText(12), StartsWith("the title header to record the changes."));
    EXPECT_THAT(asked.rowText(24), HasSubstr("Discharge in Middle or Surface/bottom of water"));
    const TextScreen& width = screens.back();  // at the Enter after the width
    EXPECT_THAT(width.rowText(14), StartsWith("Input effective channel width (m):"));
    EXPECT_EQ(width.attrAt(35, 14), makeAttr(colour::kWhite, colour::kBlue));
    // Middle: the spacing is the water column 3 + 1; nothing else doubles.
    EXPECT_DOUBLE_EQ(cells().value(kSpc), 4.0);
    EXPECT_DOUBLE_EQ(cells().value(kQt), roundToReal48(0.1));
    EXPECT_DOUBLE_EQ(cells().value(kPdep), 4.0);
    EXPECT_EQ(cells().title(), "^ZMoutfall");
}

TEST_F(SurfaceTest, TheTitleMarkIsAddedOnlyWhenItIsNotThereYet) {
    struct Case {
        std::string title;
        const char* keys;
        std::string after;
    };
    const Case cases[] = {
        {"^ZSoutfall", "s6\r", "^ZSoutfall"},
        {"^ZMoutfall", "s6\r", "^ZS^ZMoutfall"},
        {"^Z", "m6\r", "^ZM^Z"},
        // At most 60 characters are kept.
        {std::string(60, 'x'), "m6\r", "^ZM" + std::string(57, 'x')},
    };
    for (const Case& c : cases) {
        startSinglePort();
        cells().setTitle(c.title);
        surface(c.keys);
        EXPECT_EQ(cells().title(), c.after) << c.title;
        loop.reset();
        session.reset();
    }
}

TEST_F(SurfaceTest, RefusedCasesChangeNothing) {
    struct Case {
        const char* name;
        CellNo cell;       // retyped before ^Z ...
        const char* text;  // ... or emptied when this is empty
        const char* keys;
        const char* message;
    };
    const Case cases[] = {
        {"two ports", kNp, "2", "", "To use command, number of ports must = 1"},
        {"ho empty", kHo, "", "xyz",
         "Make tot flow, spacing, plume dep, port dia, port eleve cells independent,"},
        // The port above the second depth: the row above it is the surface row.
        {"port near the surface", depthCell(2), "5", "xyz",
         "which must satisfy: ambient depth >= plume dep."},
        {"neither middle nor surface", kNp, "1", "q", "No changes made"},
    };
    for (const Case& c : cases) {
        startSinglePort();
        if (*c.text != 0) {
            typeCell(c.cell, c.text);
        } else {
            cells().setCellState(c.cell, CellState::Empty);
            cells().clearValue(c.cell);
        }
        surface(c.keys);
        EXPECT_TRUE(noted(c.message)) << c.name;
        EXPECT_EQ(cells().title(), "outfall") << c.name;
        EXPECT_DOUBLE_EQ(cells().value(kQt), roundToReal48(0.1)) << c.name;
        EXPECT_DOUBLE_EQ(cells().value(kSpc), 50.0) << c.name;
        EXPECT_EQ(backend.keysLeft(), 0u) << c.name;
        loop.reset();
        session.reset();
    }
}

TEST_F(SurfaceTest, AWidthThatIsNoNumberLeavesTheDepths) {
    startSinglePort();
    surface("sabc\r");
    EXPECT_DOUBLE_EQ(cells().value(kSpc), 8.0);
    EXPECT_DOUBLE_EQ(cells().value(kPdep), 3.0);
    EXPECT_DOUBLE_EQ(cells().value(depthCell(2)), 2.0);
}

}  // namespace
}  // namespace difmix
