// Compares the pixels of PNG files pairwise, decoded by libpng's reader, and checks each file's
// container on its own: the signature, IHDR first, IDAT, IEND last with nothing after it, and
// every chunk's CRC-32. Used by scripts/compare-png-figures.
//
//   compare_png_pixels OLD_1.png NEW_1.png [OLD_2.png NEW_2.png ...]
//
// Prints one line per pair that differs or is malformed and a summary; exit status 0 when every
// pair decodes to the same pixels and every file is well formed.
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string, which containerFault then reports as "no PNG
// signature".
std::string readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Needs four bytes from `at` on; the caller checks the bounds. The cast to unsigned char keeps a
// byte such as 0x89 from being sign-extended where char is signed.
std::uint32_t bigEndian32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// What is wrong with the file's chunks, or nothing.
std::optional<std::string> containerFault(const std::string& png) {
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "no PNG signature";
    std::vector<std::string> types;
    std::size_t at = 8;
    // Twelve bytes is the smallest chunk: length, type and CRC of four bytes each, with no data.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian32(png, at);
        // Must come before the CRC check, which reads `length` data bytes and the four after them.
        if (at + 12 + length > png.size()) return "a chunk runs past the end";
        const std::string type = png.substr(at + 4, 4);
        const auto* bytes = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        // The CRC covers the type and the data but not the length field. For an IHDR at 8 with 13
        // data bytes, 17 bytes from 12 are summed, the stored CRC is at 29 and the next chunk
        // starts at 33.
        if (crc32(0, bytes, 4 + length) != bigEndian32(png, at + 8 + length))
            return "bad CRC in " + type;
        types.push_back(type);
        at += 12 + length;
        if (type == "IEND") break;
    }
    // The loop ends after IEND or with fewer than 12 bytes left, so any remainder shows up here.
    if (at != png.size()) return "bytes after IEND or a cut chunk";
    if (types.empty() || types.front() != "IHDR") return "IHDR is not first";
    if (types.back() != "IEND") return "no IEND";
    bool idat = false;
    for (const std::string& t : types) idat = idat || t == "IDAT";
    if (!idat) return "no IDAT";
    return std::nullopt;
}

struct Image {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// On failure returns nullopt and leaves libpng's message in `error`.
std::optional<Image> decode(const std::string& png, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        error = image.message;
        return std::nullopt;
    }
    // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format. Palette and grey
    // images also come out as three bytes per pixel, so files stored differently can still compare
    // equal.
    image.format = PNG_FORMAT_RGB;
    Image out{image.width, image.height, std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means rows packed without padding, which main's row offsets rely on.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name, so whole pairs make it odd: two pairs give 5.
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s OLD.png NEW.png [OLD.png NEW.png ...]\n", argv[0]);
        return 2;
    }
    int same = 0, bad = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::optional<Image> images[2];
        bool ok = true;
        // Both files are examined even when the first is faulty, so each gets its own message.
        for (int side = 0; side < 2; ++side) {
            const std::string png = readFile(argv[i + side]);
            std::string error;
            if (const auto fault = containerFault(png)) {
                std::printf("%s: %s\n", argv[i + side], fault->c_str());
                ok = false;
            } else if (!(images[side] = decode(png, error))) {
                std::printf("%s: %s\n", argv[i + side], error.c_str());
                ok = false;
            }
        }
        // `ok` is tested first because a side that failed holds no image.
        if (ok &&
            (images[0]->width != images[1]->width || images[0]->height != images[1]->height)) {
            std::printf("%s %s: sizes differ\n", argv[i], argv[i + 1]);
            ok = false;
        }
        if (ok) {
            const std::size_t row = std::size_t{images[0]->width} * 3;
            // Stops at the first differing row, counted from 0, so a pair prints one such line.
            for (unsigned y = 0; y < images[0]->height && ok; ++y)
                if (std::char_traits<char>::compare(
                        reinterpret_cast<const char*>(images[0]->rgb.data() + y * row),
                        reinterpret_cast<const char*>(images[1]->rgb.data() + y * row), row)) {
                    std::printf("%s %s: pixel row %u differs\n", argv[i], argv[i + 1], y);
                    ok = false;
                }
        }
        ok ? ++same : ++bad;
    }
    std::printf("%d pairs with identical pixels, %d differing or malformed\n", same, bad);
    return bad == 0 ? 0 : 1;
}
