// The catalogue as a whole: its shape (targets, numbers, inputs) and, on one consistent case,
// that every formula reads exactly its inputs and gives back the value of its target.
#include "difmix/engine/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "difmix/engine/alternatives_test_support.h"

namespace difmix {
namespace {

using test::Rows;

// Joins the numbers of the alternatives open to `role`, in list order, with single spaces.
// Unrestricted alternatives are included for every role, so densityCell(1) gives "0 1 12" for
// kAnyTarget and "0 1 2 12" for kDensityAbove.
std::string numbersOf(CellNo cell, InputRef role) {
    std::ostringstream out;
    for (const Alternative& a : alternativesOf(cell))
        if (a.onlyWhenTargetIs == kAnyTarget || a.onlyWhenTargetIs == role)
            out << (out.tellp() > 0 ? " " : "") << int(a.number);
    return out.str();
}

// A range test: it holds only while the bracket symbols are numbered consecutively from
// kDepthAbove to kCurrentBelow. The same-row test below depends on its own symbols in the same
// way.
bool isBracketSymbol(InputRef r) {
    return r >= kDepthAbove && r <= kCurrentBelow;
}
bool isSameRowSymbol(InputRef r) {
    return r >= kSameRowDepth && r <= kSameRowTemperature;
}
bool isAmbientTarget(CellNo c) {
    return c >= depthCell(1) && c <= tempCell(10);
}

TEST(Catalogue, Has113AlternativesOver80Targets) {
    // Shared lists of the ambient table count once, as the catalogue writes them.
    int alternatives = 0;
    int targets = 0;
    // Starting from 0 makes the first list begin at cell 1 or later.
    CellNo previousLast = 0;
    for (const CatalogueList& list : catalogueLists()) {
        // Strictly greater: neighbouring lists may touch but not share a cell. Without this the
        // widths summed below could count a cell twice and still reach 80.
        EXPECT_GT(list.first, previousLast) << "lists overlap or are out of order";
        EXPECT_LE(list.first, list.last);
        previousLast = list.last;
        alternatives += static_cast<int>(list.alternatives.size());
        targets += list.last - list.first + 1;
        // Comparing the data pointers proves that the lookup hands out the list's own storage, not
        // an equal copy, for each cell of the range.
        for (int c = list.first; c <= list.last; ++c)
            EXPECT_EQ(alternativesOf(static_cast<CellNo>(c)).data(), list.alternatives.data())
                << "cell " << c;
    }
    // Adding or removing an alternative changes this total and the 113u in the consistent-case
    // test, so the two must be kept in step.
    EXPECT_EQ(alternatives, 113);
    EXPECT_EQ(targets, 80);
}

TEST(Catalogue, CellsWithoutAlternatives) {
    // The cells that are only ever typed, and numbers outside the screen cells.
    std::vector<int> none = {0, kHo, kEchi, kDcay, kFard, kFarv, depthCell(10), currentCell(10)};
    // The concentration column has no alternatives in any of its ten rows, whereas in the depth
    // and current columns only row 10 is listed here.
    for (int r = 1; r <= 10; ++r) none.push_back(concCell(r));
    for (int c = kDinc; c <= kHalt; ++c) none.push_back(c);
    // The lookup takes a std::uint8_t, so 255 is the largest number it can be given; it must
    // answer with an empty span instead of reading past its table.
    for (int c : {103, 104, 108, 200, 255}) none.push_back(c);
    for (int c : none) EXPECT_TRUE(alternativesOf(static_cast<std::uint8_t>(c)).empty()) << c;
}

TEST(Catalogue, AlternativeNumbersInTrialOrder) {
    struct Case {
        CellNo cell;
        InputRef role;  // the bracket row the cell is, for the shared ambient lists
        const char* numbers;
    };
    // Differing answers for one role show that a column is split into several lists. For
    // kDensityBelow, densityCell(9) gives "0 12" but densityCell(10) gives "12". An empty string
    // means that the alternatives of the cell's list are all bound to a bracket role.
    const Case cases[] = {
        {kQt, kAnyTarget, "12"},
        {kNp, kAnyTarget, "12"},
        {kQ, kAnyTarget, "0 1 2 12"},
        {kSpc, kAnyTarget, "12"},
        {kPdep, kAnyTarget, "0 1 2 12"},
        {kRdia, kAnyTarget, "12"},
        {kDia, kAnyTarget, "0 1 2 3 4 5 6 7 8 9 12"},
        {kVang, kAnyTarget, "0 1 12"},
        {kConc, kAnyTarget, "12"},
        {kS, kAnyTarget, "12"},
        {kT, kAnyTarget, "12"},
        {kVel, kAnyTarget, "0 1 2 3 4 5 6 7 8 12"},
        {kU, kAnyTarget, "0 1 2 12"},
        {kV, kAnyTarget, "0 1 2 12"},
        {kDen, kAnyTarget, "0 1 2 12"},
        {kHang, kAnyTarget, "12"},
        {kEspc, kAnyTarget, "0 12"},
        {kDena, kAnyTarget, "0 1 2 3 12"},
        {kUw, kAnyTarget, "0 1 12"},
        {kFr, kAnyTarget, "0 1 2 3 12"},
        {kFTov, kAnyTarget, "12"},
        {kAk, kAnyTarget, "0 12"},
        {kSP, kAnyTarget, "12"},
        {kN, kAnyTarget, "0 1 2 12"},
        {kGp, kAnyTarget, "0 1 2 3 4 12"},
        {kBflu, kAnyTarget, "0 12"},
        {kLtt, kAnyTarget, "0 12"},
        {kLm, kAnyTarget, "0 1 12"},
        {kLmx, kAnyTarget, "0 1 12"},
        {kLb, kAnyTarget, "0 12"},
        {kLms, kAnyTarget, "0 12"},
        {kLbs, kAnyTarget, "0 12"},
        {depthCell(1), kDepthAbove, "0 12"},
        {depthCell(9), kDepthBelow, "1 3"},
        {depthCell(5), kAnyTarget, ""},  // outside the bracket
        {currentCell(4), kCurrentAbove, "12"},
        {currentCell(5), kCurrentBelow, "12"},
        {currentCell(6), kAnyTarget, ""},
        {densityCell(1), kAnyTarget, "0 1 12"},
        {densityCell(1), kDensityAbove, "0 1 2 12"},
        {densityCell(2), kAnyTarget, "0"},
        {densityCell(7), kDensityAbove, "0 1"},
        {densityCell(9), kDensityBelow, "0 12"},
        {densityCell(10), kDensityBelow, "12"},
        {salinityCell(1), kAnyTarget, "12"},
        {salinityCell(10), kAnyTarget, "12"},
        {tempCell(3), kAnyTarget, "12"},
        {tempCell(10), kAnyTarget, "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numbersOf(c.cell, c.role), c.numbers)
            << kCatalogue[c.cell].shortName << " as role " << int(c.role);
}

TEST(Catalogue, InputsNameRealCells) {
    for (const CatalogueList& list : catalogueLists()) {
        for (const Alternative& a : list.alternatives) {
            const std::string where = std::string(kCatalogue[list.first].shortName) +
                                      " alternative " + std::to_string(a.number);
            EXPECT_LE(a.number, kLastAlternative) << where;
            std::set<InputRef> seen;
            // The inputs are padded with zeros at the end. Once a zero is seen, a later nonzero
            // entry is a gap: 5, 7, 0, 0 passes, while 5, 0, 7 fails at the 7.
            bool ended = false;
            for (InputRef r : a.inputs) {
                if (r == 0) {
                    ended = true;
                    continue;
                }
                EXPECT_FALSE(ended) << where << ": gap in the inputs";
                EXPECT_TRUE(seen.insert(r).second) << where << ": input " << int(r) << " twice";
                const bool cell = r >= kFirstCell && r <= kLastCell;
                EXPECT_TRUE(cell || isBracketSymbol(r) || isSameRowSymbol(r)) << where;
                // The whole range first..last is barred, because any cell of a shared list may be
                // the target at run time. Such a list has to name cells of its own column through
                // symbols.
                EXPECT_FALSE(cell && r >= list.first && r <= list.last)
                    << where << ": a target among its own inputs";
                // A same-row symbol is resolved from the target's row number, so it has a meaning
                // only for a cell of the ambient table.
                if (isSameRowSymbol(r)) {
                    EXPECT_TRUE(isAmbientTarget(list.first)) << where;
                }
                // Outside the ambient table only the port depth and the two values interpolated to
                // it may depend on the bracket rows.
                if (isBracketSymbol(r)) {
                    EXPECT_TRUE(isAmbientTarget(list.first) || list.first == kPdep ||
                                list.first == kDena || list.first == kUw)
                        << where;
                }
            }
            // This also holds for alternatives without a formula: they too must declare at least
            // one input.
            EXPECT_FALSE(seen.empty()) << where;
            const InputRef role = a.onlyWhenTargetIs;
            EXPECT_TRUE(role == kAnyTarget ||
                        (isBracketSymbol(role) && isAmbientTarget(list.first)))
                << where;
        }
    }
}

TEST(Catalogue, MarkPendingAlternatives) {
    // The alternatives that compute nothing and only leave their target pending.
    const std::set<std::pair<int, int>> expected = {
        {kDia, 6}, {kDia, 12}, {kVang, 1}, {kVang, 12}, {kVel, 12},
        {kFr, 12}, {kN, 12},   {kGp, 1},   {kGp, 12},
    };
    // Sets are compared, so the order does not matter, but a formula added to one of these nine or
    // removed from another alternative fails the test. The count of nine is used again in the
    // consistent-case test.
    std::set<std::pair<int, int>> found;
    for (const CatalogueList& list : catalogueLists())
        for (const Alternative& a : list.alternatives)
            if (a.formula == nullptr) found.insert({list.first, a.number});
    EXPECT_EQ(found, expected);
}

// Every formula, on a case whose cells all agree, passes its checks, reads exactly the cells of
// its input set and gives back its target's value. Two port depths put the bracket on rows 2-3
// and on rows 1-2, so that the alternatives of the surface row as bracket row are reached too.
TEST(Catalogue, EveryFormulaReproducesAConsistentCase) {
    struct Sweep {
        double pdep;
        Rows rows;
    };
    // Holds addresses, so an alternative reached in both sweeps counts once.
    std::set<const Alternative*> evaluated;
    // The rows must be the ones that enclose pdep, since consistentCase does not look them up. At
    // 30 m between 10 and 40 m the share is 2/3, so uw is 0.25 + 2/3 * (0.1 - 0.25) = 0.15.
    for (const Sweep& sweep : {Sweep{30, {2, 3}}, Sweep{5, {1, 2}}}) {
        const test::Values truth = test::consistentCase(sweep.pdep, sweep.rows);
        for (const CatalogueList& list : catalogueLists()) {
            for (const Alternative& a : list.alternatives) {
                if (a.formula == nullptr) continue;
                CellNo target = list.first;
                if (a.onlyWhenTargetIs != kAnyTarget) {
                    // A role-bound alternative is run on the cell its role resolves to, not on the
                    // first cell of the list.
                    target = test::FakeContext(truth, list.first, sweep.rows)
                                 .resolve(a.onlyWhenTargetIs);
                    // That cell can belong to another list of the column. With rows 2 and 3,
                    // kDensityAbove gives densityCell(2), which is not in the list of
                    // densityCell(1); the sweep at 5 m reaches that list's alternative.
                    if (target < list.first || target > list.last) continue;
                }
                const std::string where = std::string(kCatalogue[target].shortName) +
                                          " alternative " + std::to_string(a.number) + " at pdep " +
                                          std::to_string(sweep.pdep);
                test::FakeContext x(truth, target, sweep.rows);
                const std::optional<double> value = a.formula(x);
                evaluated.insert(&a);

                // ASSERT leaves the test at once, because the value is dereferenced below.
                ASSERT_TRUE(value.has_value()) << where;
                const double expected = truth[target];
                // The catalogue's constants are 7-digit decimals of pi, pi/4, ...; uw from FTov and
                // bflu takes a cube root with the exponent 0.333333, which is off by 2e-6.
                const double relative = target == kUw && a.number == 12 ? 3e-6 : 1e-7;
                // The tolerance is relative above 1 and absolute below it: 4e-6 for an expected
                // 40, but 1e-7 for 0.15.
                EXPECT_NEAR(*value, expected, relative * std::max(1.0, std::fabs(expected)))
                    << where;
                for (const auto& c : x.checks) EXPECT_TRUE(c.passed) << where << ": a check failed";
                EXPECT_FALSE(x.pending) << where;
                EXPECT_TRUE(x.recorder.cursorText.empty()) << where;

                // The context records symbols before resolving them. A formula that reads
                // currentCell(2) directly therefore fails if its input set says kCurrentAbove,
                // even though both give the same value here. Repeated reads collapse in the set.
                const std::set<InputRef> read(x.reads.begin(), x.reads.end());
                std::set<InputRef> inputs(a.inputs.begin(), a.inputs.end());
                inputs.erase(0);
                EXPECT_EQ(read, inputs) << where << ": formula and input set disagree";
            }
        }
    }
    // An alternative that neither bracket reaches makes this count fall short; it then needs a
    // further sweep.
    EXPECT_EQ(evaluated.size(), 113u - 9u) << "every alternative with a formula is reached";
}

// Whatever the cells hold (zeros, signs, the extremes a Real can take), a formula gives either
// no value or a finite value that a Real can hold.
TEST(Catalogue, AnyInputsGiveAFiniteValueOrNone) {
    const double extremes[] = {0.0,    1.0,  -1.0,  0.5,        -2.5,        1000.0, -1000.0, 1e-30,
                               -1e-30, 1e30, -1e30, kReal48Max, -kReal48Max, 3e-39,  90.0};
    constexpr int kCount = sizeof(extremes) / sizeof(extremes[0]);
    // Unsigned, so that the multiplication wraps without undefined behaviour. The state runs on
    // across all alternatives, so inserting one changes the inputs drawn for those after it.
    unsigned state = 12345;  // a fixed pseudo-random walk, so a failure repeats
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the upper ones are used. With a
        // 32-bit unsigned the first step gives 3554416254, shifted 54236, and modulo 15 the index
        // 11, which is kReal48Max.
        return static_cast<int>((state >> 16) % kCount);
    };
    for (const CatalogueList& list : catalogueLists()) {
        for (const Alternative& a : list.alternatives) {
            if (a.formula == nullptr) continue;
            for (int trial = 0; trial < 300; ++trial) {
                test::Values v = test::emptyValues();
                for (int c = kFirstCell; c <= kLastCell; ++c) v[c] = extremes[next()];
                // Role-bound formulas also run on the list's first cell here, whether or not it is
                // a bracket row: only the range of the result is tested, not its value.
                test::FakeContext x(v, list.first, Rows{2, 3});
                const std::optional<double> value = a.formula(x);
                if (!value) continue;
                EXPECT_TRUE(std::isfinite(*value) && std::fabs(*value) <= kReal48Max)
                    << kCatalogue[list.first].shortName << " alternative " << int(a.number)
                    << " gave " << *value;
            }
        }
    }
}

}  // namespace
}  // namespace difmix
