// A first day with DIFMIX: the cases an engineer types in, checked on the sheet as they see it.
#include <gmock/gmock.h>

#include <cmath>

#include "difmix/base/keys.h"
#include "difmix/base/number_format.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

// The text of a cell's 10-column value field on the screen.
std::string fieldOnScreen(const TextScreen& screen, const CellTable& cells, CellNo cell) {
    const CellDescriptor& d = cells.descriptor(cell);
    return screen.text(d.column - 1, d.row, 10);
}

// Densities carry six digits. Near sigma-t 0 (fresh effluent around 8 degrees) six digits in
// fixed form are longer than the 10-character field and scientific form is 12 characters, so a
// cut text read "-7.13872E-": no exponent, a number three orders too large to the eye. A
// derived cell shows as many digits as fit, and its text reads back as its value.
TEST_F(LoopTest, DerivedDensitiesNearZeroFitTheirField) {
    struct Case {
        double salinity, temperature;
    };
    const Case cases[] = {{0.1, 8.0}, {0.0, 5.2}, {0.0, 6.0}, {0.5, 20.0}};
    start();
    for (const Case& c : cases) {
        typeCell(kS, pascalFixed(c.salinity, 0, 2));
        typeCell(kT, pascalFixed(c.temperature, 0, 2));
        ASSERT_EQ(cells().state(kDen), CellState::Dependent);
        const double den = cells().value(kDen);
        const std::string text = cells().text(kDen);
        EXPECT_LE(text.size(), 10u) << text;
        const std::optional<double> read = parseReal(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_NEAR(*read, den, std::max(1e-6, std::abs(den) * 1e-3)) << text;
        EXPECT_EQ(fieldOnScreen(session->screen, cells(), kDen),
                  std::string(10 - text.size(), ' ') + text);
    }
}

}  // namespace
}  // namespace difmix
