// The page compressor against zlib's own decoder: for any image (noise, runs of any length,
// stretches like the row above, few colours, skewed bytes, rows at and beyond a match's reach,
// a last block with nothing but its end) the stream inflates to exactly the PNG rows, Adler-32
// and all, within `zlibRowsBound`. And the code lengths of its Huffman codes: within deflate's
// limits however skewed the counts, and always a whole prefix code (the Kraft sum of its
// lengths is exactly 1), which a decoder requires.
#include "difmix/plot/png_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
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

// Pixels as a cairo RGB24 surface holds them (0xXXRRGGBB words), rows `stride` words apart.
struct Image {
    int width = 0, height = 0;
    std::size_t stride = 0;
    std::vector<std::uint32_t> pixels;

    Image(int w, int h, std::size_t pad = 0)
        : width(w),
          height(h),
          stride(static_cast<std::size_t>(w) + pad),
          pixels(stride * static_cast<std::size_t>(h)) {}
    std::uint32_t& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
    }
    Rgb24Image view() const {
        return {reinterpret_cast<const unsigned char*>(pixels.data()), width, height, 4 * stride};
    }
    // What inflating the stream must give: each row a filter byte 0, then R, G, B a pixel.
    std::vector<unsigned char> pngRows() const {
        std::vector<unsigned char> rows;
        for (int y = 0; y < height; ++y) {
            rows.push_back(0);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p =
                    pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
                rows.insert(rows.end(),
                            {static_cast<unsigned char>(p >> 16),
                             static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)});
            }
        }
        return rows;
    }
};

// A random image whose rows are made of stretches of the kinds the compressor treats apart:
// noise, runs of one colour (from one pixel to past the row's end, so that a run meets the
// next row), the row above (whole, or with a pixel changed here and there), dither of two
// colours, and bytes with Fibonacci-skewed counts (a Huffman tree deeper than 15 bits until its
// counts are halved). Colours come from a small palette, so that a run and the row above often
// agree; the unused top byte of every pixel is random.
Image randomImage(std::mt19937& gen, int width, int height) {
    std::uniform_int_distribution<int> pad(0, 3);
    Image im(width, height, static_cast<std::size_t>(pad(gen)));
    std::vector<std::uint32_t> palette(1 + gen() % 6);
    for (std::uint32_t& c : palette) c = gen() & 0xFFFFFF;
    auto colour = [&] { return palette[gen() % palette.size()]; };
    std::vector<std::uint32_t> fibonacci;  // the cumulative counts of bytes 0, 1, 2 ...
    for (std::uint32_t a = 1, b = 1, sum = 0; fibonacci.size() < 22; b = a + b, a = b - a)
        fibonacci.push_back(sum += a);
    auto skewedByte = [&] {
        const std::uint32_t r = gen() % fibonacci.back();
        std::uint32_t byte = 0;
        while (fibonacci[byte] <= r) ++byte;
        return byte;
    };
    const int total = width * height;
    for (int i = 0; i < total;) {
        const int kind = static_cast<int>(gen() % 5);
        const int length = std::min(
            total - i,
            1 + static_cast<int>(gen() % static_cast<unsigned>(gen() % 2 ? 8 : 2 * width + 1)));
        const std::uint32_t run = colour(), other = colour();
        for (int k = 0; k < length; ++k, ++i) {
            const int x = i % width, y = i / width;
            std::uint32_t p = 0;
            switch (kind) {
                case 0:
                    p = gen();
                    break;
                case 1:
                    p = run;
                    break;
                case 2:
                    p = y > 0 && gen() % 16 != 0 ? im.at(x, y - 1) : colour();
                    break;
                case 3:
                    p = gen() % 2 ? run : other;
                    break;
                default:
                    p = skewedByte() << 16 | skewedByte() << 8 | skewedByte();
            }
            im.at(x, y) = (p & 0xFFFFFF) | (gen() << 24);
        }
    }
    return im;
}

// Noise: no pixel like its left neighbour or the one above, so every pixel is three literals.
Image noise(int width, int height, unsigned seed) {
    std::mt19937 gen(seed);
    Image im(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = gen();
            while ((x > 0 && ((p ^ im.at(x - 1, y)) & 0xFFFFFF) == 0) ||
                   (y > 0 && ((p ^ im.at(x, y - 1)) & 0xFFFFFF) == 0))
                p = gen();
            im.at(x, y) = p;
        }
    return im;
}

Image plain(int width, int height, std::uint32_t colour) {
    Image im(width, height, 1);
    for (std::uint32_t& p : im.pixels) p = colour;
    return im;
}

// Empty when the image's stream inflates, through zlib and to its end, to exactly its PNG
// rows within the bound; else what went wrong.
std::string roundTripFault(const Image& im) {
    const std::size_t bound = zlibRowsBound(im.view());
    std::vector<unsigned char> stream(bound);  // no room beyond: an overrun is the sanitizer's
    const std::size_t length = zlibRows(im.view(), stream.data());
    if (length > bound) return "length " + std::to_string(length) + " beyond the bound";
    const std::vector<unsigned char> expected = im.pngRows();
    std::vector<unsigned char> inflated(expected.size() + 1);  // a byte too many is seen
    uLongf inflatedLength = inflated.size();
    uLong used = length;
    const int status = uncompress2(inflated.data(), &inflatedLength, stream.data(), &used);
    if (status != Z_OK) return "zlib says " + std::to_string(status);
    if (used != length) return "the stream ends after " + std::to_string(used) + " bytes";
    inflated.resize(inflatedLength);
    if (inflated != expected) return "other bytes";
    return {};
}

TEST(PngDeflate, EveryStreamInflatesToItsRows) {
    struct Case {
        const char* name;
        Image image;
    };
    Image above = noise(10922, 3, 4);  // rows of 32767 bytes: the farthest match
    for (int x = 0; x < 10922; ++x) above.at(x, 1) = above.at(x, 2) = above.at(x, 0);
    above.at(7, 2) ^= 1;
    const Case cases[] = {
        {"one pixel", noise(1, 1, 1)},
        {"one black pixel: one literal symbol and the end of block", plain(1, 1, 0)},
        {"a column", noise(1, 700, 2)},
        {"no rows: the end of block alone", Image(5, 0)},
        // 1 + 3 x 10923 = 32770 literals: the block is full at the last pixel, and the last
        // block holds nothing but its end.
        {"a full block, then an empty last one", noise(10923, 1, 3)},
        {"the row above at 32767 bytes", above},
        {"rows of 32770 bytes: the row above just beyond reach", plain(10923, 2, 0x654321)},
        {"runs of 10999 pixels: longer than a step, beyond the row above's reach",
         plain(11000, 2, 0x123456)},
    };
    for (const Case& c : cases) EXPECT_EQ(roundTripFault(c.image), "") << c.name;

    // Random images of every shape up to the page the module draws (1200 x 850).
    std::mt19937 gen(29);
    for (int n = 0; n < 400; ++n) {
        const int width = 1 + static_cast<int>(gen() % (n % 4 == 0 ? 1200 : 40));
        const int height = 1 + static_cast<int>(gen() % (n % 4 == 0 ? 60 : 40));
        EXPECT_EQ(roundTripFault(randomImage(gen, width, height)), "")
            << "random image " << n << ", " << width << " x " << height;
    }
    EXPECT_EQ(roundTripFault(randomImage(gen, 1200, 850)), "") << "a random page";
}

}  // namespace
}  // namespace difmix::plot
