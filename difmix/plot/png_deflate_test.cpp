// The code lengths of the page compressor's Huffman codes: within deflate's limits however
// skewed the counts, and always a whole prefix code (the Kraft sum of its lengths is exactly 1),
// which a decoder requires.
#include "difmix/plot/png_deflate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace difmix::plot {
namespace {

TEST(PngDeflate, CodeLengthsFitTheirLimitAndMakeAWholeCode) {
    std::vector<std::uint32_t> fibonacci;  // 1, 1, 2, 3, 5 ...: a tree as deep as there are counts
    for (std::uint32_t a = 1, b = 1; fibonacci.size() < 25; b = a + b, a = b - a)
        fibonacci.push_back(a);
    std::vector<std::uint32_t> one(30, 0);
    one[7] = 1000;
    std::vector<std::uint32_t> padded = fibonacci;
    padded.insert(padded.begin(), 20, 0);
    struct Case {
        const char* name;
        std::vector<std::uint32_t> counts;
        int limit;
    };
    const Case cases[] = {
        {"Fibonacci counts, limit 15", fibonacci, 15},
        {"Fibonacci counts, limit 7", {fibonacci.begin(), fibonacci.begin() + 19}, 7},
        {"Fibonacci counts after unused symbols", padded, 15},
        {"one symbol counted", one, 15},
        {"all alike", std::vector<std::uint32_t>(286, 5), 15},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> lengths = codeLengths(c.counts, c.limit);
        ASSERT_EQ(lengths.size(), c.counts.size()) << c.name;
        std::uint64_t kraft = 0;  // in units of 2^-limit
        int coded = 0;
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            EXPECT_LE(lengths[s], c.limit) << c.name << ", symbol " << s;
            if (c.counts[s] > 0) {
                EXPECT_GT(lengths[s], 0) << c.name << ", symbol " << s;
            }
            if (lengths[s] > 0) {
                kraft += std::uint64_t{1} << (c.limit - lengths[s]);
                ++coded;
            }
        }
        EXPECT_EQ(kraft, std::uint64_t{1} << c.limit) << c.name;
        EXPECT_GE(coded, 2) << c.name;
    }
}

}  // namespace
}  // namespace difmix::plot
