// PNG encoding of a page: the rows unfiltered (filter type 0), deflated by the page compressor
// (png_deflate.h) into one zlib stream, which one IDAT chunk holds. The compressor matches
// pixels against their left neighbour and the row above as they are, which is what a filter
// would otherwise prepare. libdeflate gives the CRC-32 of each chunk.
#include "difmix/plot/png_encoder.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "difmix/plot/png_deflate.h"

namespace difmix::plot {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Chunk bytes around the data: length and type before it, the CRC after it.
constexpr std::size_t kChunkHead = 8, kChunkTail = 4;
constexpr std::size_t kIhdrData = 13;
constexpr std::size_t kBeforeIdatData =
    sizeof kSignature + kChunkHead + kIhdrData + kChunkTail + kChunkHead;
constexpr std::size_t kIend = kChunkHead + kChunkTail;

unsigned char* put32(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
    return at + 4;
}

// Writes the length and type of a chunk whose `length` data bytes follow at `chunk + 8`, and
// its CRC-32 (of the type and the data) after them; returns the end of the chunk.
unsigned char* sealChunk(unsigned char* chunk, const char (&type)[5], std::size_t length) {
    put32(chunk, static_cast<std::uint32_t>(length));
    std::memcpy(chunk + 4, type, 4);
    const std::uint32_t crc = libdeflate_crc32(0, chunk + 4, 4 + length);
    return put32(chunk + kChunkHead + length, crc);
}

}  // namespace

std::vector<unsigned char> encodePng(const Rgb24Image& image) try {
    const std::size_t room = kBeforeIdatData + zlibRowsBound(image) + kChunkTail + kIend;
    const auto file = std::make_unique_for_overwrite<unsigned char[]>(room);
    const std::size_t deflated = zlibRows(image, file.get() + kBeforeIdatData);

    unsigned char* at = file.get();
    std::memcpy(at, kSignature, sizeof kSignature);
    at += sizeof kSignature;
    unsigned char* ihdr = at + kChunkHead;
    ihdr = put32(ihdr, static_cast<std::uint32_t>(image.width));
    ihdr = put32(ihdr, static_cast<std::uint32_t>(image.height));
    // 8 bits a sample, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    const unsigned char rest[5] = {8, 2, 0, 0, 0};
    std::memcpy(ihdr, rest, sizeof rest);
    at = sealChunk(at, "IHDR", kIhdrData);
    at = sealChunk(at, "IDAT", deflated);
    at = sealChunk(at, "IEND", 0);
    return {file.get(), at};
} catch (const std::bad_alloc&) {
    return {};
}

}  // namespace difmix::plot
