// The PNG encoder read back by libpng's decoder: every image comes back pixel for pixel, whichever
// of its compressor's paths it takes (literals, runs, the row above, long matches cut at the
// row's start, rows beyond the reach of a match, several blocks), whatever the unused byte of a
// pixel holds; and a blank page is small.
#include "difmix/plot/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace difmix::plot {
namespace {

struct Image {
    int width = 0, height = 0;
    std::size_t stride = 0;  // in pixels
    std::vector<std::uint32_t> pixels;
    std::uint32_t& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
    }
    Rgb24Image view() const {
        return {reinterpret_cast<const unsigned char*>(pixels.data()), width, height, 4 * stride};
    }
    // R, G, B of each pixel, row after row: what a decoder must give back.
    std::vector<unsigned char> rgb() const {
        std::vector<unsigned char> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p =
                    pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
                out.insert(out.end(),
                           {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                            static_cast<unsigned char>(p)});
            }
        return out;
    }
};

Image blank(int width, int height, std::uint32_t colour = 0xFFFFFF, std::size_t pad = 0) {
    Image im{width, height, static_cast<std::size_t>(width) + pad, {}};
    im.pixels.assign(im.stride * static_cast<std::size_t>(height), colour);
    return im;
}

// The RGB pixels libpng decodes from the file, or nothing when it refuses the file.
std::optional<std::vector<unsigned char>> decoded(const std::vector<unsigned char>& png,
                                                  const Image& expected, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        error = image.message;
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    if (image.width != static_cast<png_uint_32>(expected.width) ||
        image.height != static_cast<png_uint_32>(expected.height)) {
        error = "size " + std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = image.message;
        return std::nullopt;
    }
    return rgb;
}

// Noise: every pixel a literal, with random bytes in the unused top byte too.
Image noise(int width, int height, unsigned seed) {
    Image im = blank(width, height);
    std::mt19937 gen(seed);
    for (std::uint32_t& p : im.pixels) p = static_cast<std::uint32_t>(gen());
    return im;
}

// Rows that repeat the start of the row above for 86 and 172 pixels: with the filter byte,
// matches of 259 and 517 bytes, which must be cut into pieces of 3 to 258 bytes.
Image repeatedStarts() {
    Image im = noise(200, 3, 3);
    for (int x = 0; x < 86; ++x) im.at(x, 1) = im.at(x, 0);
    for (int x = 0; x < 172; ++x) im.at(x, 2) = im.at(x, 1);
    return im;
}

// A page-like image: a plain ground, a frame, a filled band, a diagonal line with a softened
// edge, on rows padded beyond their width as a surface may be.
Image drawing() {
    Image im = blank(300, 200, 0xFFFFFF, 5);
    for (int x = 10; x < 290; ++x) im.at(x, 10) = im.at(x, 189) = 0x000000;
    for (int y = 10; y < 190; ++y) im.at(10, y) = im.at(289, y) = 0x000000;
    for (int y = 50; y < 90; ++y)
        for (int x = 40 + y; x < 200 + y / 2; ++x) im.at(x, y) = 0xAAC8F0;
    for (int x = 20; x < 280; ++x) {
        im.at(x, 20 + x / 2) = 0x1446AA;
        im.at(x, 21 + x / 2) = 0x8CA0D0;
    }
    return im;
}

TEST(PngEncoder, EveryImageDecodesToItsOwnPixels) {
    struct Case {
        const char* name;
        Image image;
    };
    Image wide = blank(11000, 3, 0x336699);  // rows of 33001 bytes: beyond a match's reach
    wide.at(5000, 1) = 0x000000;
    const Case cases[] = {
        {"one pixel", noise(1, 1, 1)},
        {"noise over several blocks", noise(128, 128, 2)},
        {"long matches at the rows' start", repeatedStarts()},
        {"beyond reach of the row above", wide},
        {"a drawing on padded rows", drawing()},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> png = encodePng(c.image.view());
        std::string error;
        const std::optional<std::vector<unsigned char>> rgb = decoded(png, c.image, error);
        ASSERT_TRUE(rgb.has_value()) << c.name << ": " << error;
        EXPECT_TRUE(*rgb == c.image.rgb()) << c.name;
    }
}

TEST(PngEncoder, ABlankPageTakesLessThanAHundredthOfItsPixels) {
    // 1200 x 850 pixels of 3 bytes each: over 3 MB, runs all through.
    const Image page = blank(1200, 850);
    const std::vector<unsigned char> png = encodePng(page.view());
    std::string error;
    ASSERT_TRUE(decoded(png, page, error).has_value()) << error;
    EXPECT_LT(png.size(), 1200u * 850 * 3 / 100);
}

}  // namespace
}  // namespace difmix::plot
