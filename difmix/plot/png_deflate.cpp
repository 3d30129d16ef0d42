// The page compressor: row by row, greedy matches at two distances (a pixel, a row) found by
// comparing the pixels themselves, in blocks of dynamic Huffman codes (RFC 1951, 3.2.7) built
// from each block's own counts. The Adler-32 of the rows is taken from each row as it is made.
#include "difmix/plot/png_deflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace difmix::plot {

namespace {

// The length and distance codes of deflate: the base of each code and its extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the lengths of the code length code are sent.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr std::size_t kMinMatch = 3, kMaxMatch = 258, kMaxDistance = 32768;
constexpr std::size_t kLiteralLengthCodes = 286, kDistanceCodes = 30, kCodeLengthCodes = 19;
constexpr int kMaxCodeBits = 15, kMaxCodeLengthBits = 7;
constexpr std::uint32_t kEndOfBlock = 256;
constexpr std::size_t kPixelBytes = 3;
// Tokens a block holds before its codes are built and it is written: enough for the counts
// to settle, few enough for the codes to follow a page's parts.
constexpr std::size_t kBlockTokens = std::size_t{1} << 15;
// The most pixels one step of the matcher takes (a match of less than 32 KiB), and the room
// beyond a full block for the tokens of the step that filled it.
constexpr std::size_t kStepPixels = (kMaxDistance - 1) / kPixelBytes;
constexpr std::size_t kStepTokens = kMaxDistance / kMaxMatch + 2;

// The length code (0 for symbol 257) of each match length.
constexpr std::array<std::uint8_t, kMaxMatch + 1> kLengthCodeOf = [] {
    std::array<std::uint8_t, kMaxMatch + 1> t{};
    for (std::size_t code = 0; code < kLengthBase.size(); ++code)
        for (std::size_t len = kLengthBase[code]; len <= kMaxMatch; ++len)
            t[len] = static_cast<std::uint8_t>(code);
    return t;
}();

// A distance as deflate writes it: its code and the value of its extra bits.
struct Distance {
    std::uint32_t code = 0, extra = 0;
    explicit Distance(std::size_t d) {
        while (code + 1 < kDistanceCodes && kDistanceBase[code + 1] <= d) ++code;
        extra = static_cast<std::uint32_t>(d - kDistanceBase[code]);
    }
};

// A literal (symbol < 256) or a match: its length symbol and extra value, its distance code
// and extra value, packed as 9 + 5 + 5 + 13 bits.
struct Token {
    std::uint32_t bits;
    std::uint32_t symbol() const { return bits & 0x1FF; }
    std::uint32_t lengthExtra() const { return (bits >> 9) & 0x1F; }
    std::uint32_t distanceCode() const { return (bits >> 14) & 0x1F; }
    std::uint32_t distanceExtra() const { return bits >> 19; }
};

// The pixel at `p`, read as a word of the machine (the rows of a surface need not be aligned).
std::uint32_t pixelAt(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// How many of the `most` pixels at `a` have the colour of those at `b` (the top byte of a
// pixel is unused). Many stretches end at once (at the edge of a line, in text), the others
// are long: sixteen pixels a step where SSE2 compares four at once, one on other machines.
std::size_t samePixels(const unsigned char* a, const unsigned char* b, std::size_t most) {
    if (most == 0 || ((pixelAt(a) ^ pixelAt(b)) & 0xFFFFFF) != 0) return 0;
    std::size_t n = 0;
#if defined(__SSE2__)
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
    auto differs = [&](std::size_t i) {
        return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * i)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * i)));
    };
    // Four bits of the mask a pixel, set where it is the same.
    auto same = [&](__m128i d) {
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, colours), zero)));
    };
    while (n + 16 <= most &&
           same(_mm_or_si128(_mm_or_si128(differs(n), differs(n + 4)),
                             _mm_or_si128(differs(n + 8), differs(n + 12)))) == 0xFFFF)
        n += 16;
    for (; n + 4 <= most; n += 4)
        if (const unsigned m = same(differs(n)); m != 0xFFFF)
            return n + static_cast<std::size_t>(std::countr_one(m)) / 4;
#endif
    while (n < most && ((pixelAt(a + 4 * n) ^ pixelAt(b + 4 * n)) & 0xFFFFFF) == 0) ++n;
    return n;
}

// Bits written least significant first, as deflate packs them; at most 32 at a time.
class BitWriter {
  public:
    explicit BitWriter(unsigned char* out) : out_(out), start_(out) {}
    void put(std::uint32_t bits, int count) {
        acc_ |= static_cast<std::uint64_t>(bits) << count_;
        count_ += count;
        if (count_ >= 32) {
            const auto word = static_cast<std::uint32_t>(acc_);
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(out_, &word, 4);
            } else {
                for (int i = 0; i < 4; ++i) out_[i] = static_cast<unsigned char>(word >> (8 * i));
            }
            out_ += 4;
            acc_ >>= 32;
            count_ -= 32;
        }
    }
    // Pads the last byte with zeros; the length written.
    std::size_t finish() {
        for (; count_ > 0; count_ -= 8) {
            *out_++ = static_cast<unsigned char>(acc_);
            acc_ >>= 8;
        }
        count_ = 0;
        return static_cast<std::size_t>(out_ - start_);
    }

  private:
    unsigned char* out_;
    unsigned char* start_;
    std::uint64_t acc_ = 0;
    int count_ = 0;
};

// The depths of the leaves of a Huffman tree of `weights` (sorted, ascending, at least two):
// two queues, the leaves in order and the inner nodes as they are made, which come out in
// order too; each node's parent is kept and the depths follow from the root down.
std::vector<int> huffmanDepths(const std::vector<std::uint64_t>& weights) {
    const std::size_t leaves = weights.size(), nodes = 2 * leaves - 1;
    std::vector<std::uint64_t> weight(weights);
    weight.resize(nodes);
    std::vector<std::size_t> parent(nodes, 0);
    std::size_t nextLeaf = 0, nextInner = leaves;
    for (std::size_t made = leaves; made < nodes; ++made) {
        // The lighter of the next leaf and the next inner node made so far.
        auto take = [&] {
            if (nextLeaf < leaves && (nextInner == made || weight[nextLeaf] <= weight[nextInner]))
                return nextLeaf++;
            return nextInner++;
        };
        const std::size_t a = take(), b = take();
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
    }
    std::vector<int> depth(nodes, 0);
    for (std::size_t k = nodes - 1; k-- > 0;) depth[k] = depth[parent[k]] + 1;
    depth.resize(leaves);
    return depth;
}

}  // namespace

std::vector<std::uint8_t> codeLengths(std::vector<std::uint32_t> counts, int limit) {
    std::vector<std::uint8_t> lengths(counts.size());
    std::size_t used = static_cast<std::size_t>(
        std::count_if(counts.begin(), counts.end(), [](std::uint32_t f) { return f > 0; }));
    for (std::size_t s = 0; used < 2 && s < counts.size(); ++s)
        if (counts[s] == 0) {
            counts[s] = 1;
            ++used;
        }
    for (;;) {
        std::vector<std::uint32_t> symbols;
        for (std::size_t s = 0; s < counts.size(); ++s)
            if (counts[s] > 0) symbols.push_back(static_cast<std::uint32_t>(s));
        std::stable_sort(symbols.begin(), symbols.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return counts[a] < counts[b]; });
        std::vector<std::uint64_t> weights;
        for (std::uint32_t s : symbols) weights.push_back(counts[s]);
        const std::vector<int> depth = huffmanDepths(weights);
        if (*std::max_element(depth.begin(), depth.end()) <= limit) {
            for (std::size_t k = 0; k < symbols.size(); ++k)
                lengths[symbols[k]] = static_cast<std::uint8_t>(depth[k]);
            return lengths;
        }
        // Halving flattens the tree; counts of 1 all through make it balanced.
        for (std::uint32_t& f : counts)
            if (f > 0) f = std::max<std::uint32_t>(1, f / 2);
    }
}

namespace {

// A block's prefix code for the counts of its symbols: the lengths of `codeLengths` and the
// canonical codes they give (RFC 1951, 3.2.2), bit-reversed for writing least significant bit
// first.
struct Code {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint16_t> codes;

    Code(std::vector<std::uint32_t> freq, int limit)
        : lengths(codeLengths(std::move(freq), limit)), codes(lengths.size()) {
        assignCodes();
    }
    void put(BitWriter& w, std::size_t symbol) const { w.put(codes[symbol], lengths[symbol]); }

  private:
    void assignCodes() {
        std::array<int, kMaxCodeBits + 1> count{}, next{};
        for (std::uint8_t len : lengths) ++count[len];
        count[0] = 0;
        for (int bits = 1, code = 0; bits <= kMaxCodeBits; ++bits) {
            code = (code + count[static_cast<std::size_t>(bits) - 1]) << 1;
            next[static_cast<std::size_t>(bits)] = code;
        }
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            const int len = lengths[s];
            if (len == 0) continue;
            const int code = next[static_cast<std::size_t>(len)]++;
            int reversed = 0;
            for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1) << (len - 1 - b);
            codes[s] = static_cast<std::uint16_t>(reversed);
        }
    }
};

// The code lengths of a block's two codes as the code length code sends them: a length, 16
// (the previous length 3 to 6 more times, 2 extra bits), 17 (3 to 10 zeros, 3 extra bits) or 18
// (11 to 138 zeros, 7 extra bits).
struct LengthRun {
    std::uint8_t symbol, extra;
};

std::vector<LengthRun> lengthRuns(const std::vector<std::uint8_t>& all) {
    std::vector<LengthRun> runs;
    for (std::size_t i = 0; i < all.size();) {
        const std::uint8_t len = all[i];
        std::size_t run = 1;
        while (i + run < all.size() && all[i + run] == len) ++run;
        i += run;
        if (len == 0) {
            for (; run >= 11; run -= std::min<std::size_t>(run, 138))
                runs.push_back(
                    {18, static_cast<std::uint8_t>(std::min<std::size_t>(run, 138) - 11)});
            if (run >= 3) {
                runs.push_back({17, static_cast<std::uint8_t>(run - 3)});
                run = 0;
            }
        } else {
            runs.push_back({len, 0});
            for (--run; run >= 3; run -= std::min<std::size_t>(run, 6))
                runs.push_back({16, static_cast<std::uint8_t>(std::min<std::size_t>(run, 6) - 3)});
        }
        for (; run > 0; --run) runs.push_back({len, 0});
    }
    return runs;
}

class Deflater {
  public:
    explicit Deflater(unsigned char* out)
        : writer_(out),
          tokens_(std::make_unique_for_overwrite<Token[]>(kBlockTokens + kStepTokens)) {}

    void literal(unsigned char byte) {
        tokens_[count_++] = {byte};
        ++literalFreq_[byte];
    }
    // A match of `length` >= kMinMatch bytes, as tokens of at most kMaxMatch.
    void match(std::size_t length, const Distance& distance) {
        while (length > 0) {
            std::size_t piece = std::min(length, kMaxMatch);
            if (length - piece > 0 && length - piece < kMinMatch) piece = length - kMinMatch;
            const std::uint32_t lcode = kLengthCodeOf[piece];
            const auto lextra = static_cast<std::uint32_t>(piece - kLengthBase[lcode]);
            tokens_[count_++] = {(257 + lcode) | lextra << 9 | distance.code << 14 |
                                 distance.extra << 19};
            ++literalFreq_[257 + lcode];
            ++distanceFreq_[distance.code];
            length -= piece;
        }
    }
    bool blockFull() const { return count_ >= kBlockTokens; }
    void writeBlock(bool last);
    std::size_t finish() { return writer_.finish(); }

  private:
    void writeCodes(const Code& literals, const Code& distances);

    BitWriter writer_;
    std::unique_ptr<Token[]> tokens_;
    std::size_t count_ = 0;
    std::vector<std::uint32_t> literalFreq_ = std::vector<std::uint32_t>(kLiteralLengthCodes);
    std::vector<std::uint32_t> distanceFreq_ = std::vector<std::uint32_t>(kDistanceCodes);
};

// The header of a dynamic block after its type: the counts of codes, the code length code and
// the lengths of both codes through it.
void Deflater::writeCodes(const Code& literals, const Code& distances) {
    std::size_t hlit = kLiteralLengthCodes, hdist = kDistanceCodes;
    while (literals.lengths[hlit - 1] == 0) --hlit;
    while (hdist > 1 && distances.lengths[hdist - 1] == 0) --hdist;
    std::vector<std::uint8_t> all(literals.lengths.begin(),
                                  literals.lengths.begin() + static_cast<std::ptrdiff_t>(hlit));
    all.insert(all.end(), distances.lengths.begin(),
               distances.lengths.begin() + static_cast<std::ptrdiff_t>(hdist));
    const std::vector<LengthRun> runs = lengthRuns(all);
    std::vector<std::uint32_t> freq(kCodeLengthCodes);
    for (const LengthRun& r : runs) ++freq[r.symbol];
    const Code lengthCode(freq, kMaxCodeLengthBits);
    std::size_t hclen = kCodeLengthCodes;
    while (hclen > 4 && lengthCode.lengths[kCodeLengthOrder[hclen - 1]] == 0) --hclen;
    writer_.put(static_cast<std::uint32_t>(hlit - 257), 5);
    writer_.put(static_cast<std::uint32_t>(hdist - 1), 5);
    writer_.put(static_cast<std::uint32_t>(hclen - 4), 4);
    for (std::size_t i = 0; i < hclen; ++i) writer_.put(lengthCode.lengths[kCodeLengthOrder[i]], 3);
    for (const LengthRun& r : runs) {
        lengthCode.put(writer_, r.symbol);
        if (r.symbol >= 16) writer_.put(r.extra, r.symbol == 16 ? 2 : r.symbol == 17 ? 3 : 7);
    }
}

void Deflater::writeBlock(bool last) {
    ++literalFreq_[kEndOfBlock];
    const Code literals(literalFreq_, kMaxCodeBits), distances(distanceFreq_, kMaxCodeBits);
    writer_.put(last ? 1 : 0, 1);
    writer_.put(2, 2);  // dynamic Huffman codes
    writeCodes(literals, distances);
    for (std::size_t i = 0; i < count_; ++i) {
        const Token t = tokens_[i];
        const std::uint32_t symbol = t.symbol();
        if (symbol < 256) {
            literals.put(writer_, symbol);
            continue;
        }
        // The length code with its extra bits, then the distance code with its own.
        const std::uint32_t lcode = symbol - 257, dcode = t.distanceCode();
        writer_.put(literals.codes[symbol] | t.lengthExtra() << literals.lengths[symbol],
                    literals.lengths[symbol] + kLengthExtra[lcode]);
        writer_.put(distances.codes[dcode] | t.distanceExtra() << distances.lengths[dcode],
                    distances.lengths[dcode] + kDistanceExtra[dcode]);
    }
    literals.put(writer_, kEndOfBlock);
    count_ = 0;
    std::fill(literalFreq_.begin(), literalFreq_.end(), 0);
    std::fill(distanceFreq_.begin(), distanceFreq_.end(), 0);
}

// Puts the R, G, B bytes of the pixel at `pixel` to `out`.
void putPixelBytes(const unsigned char* pixel, unsigned char* out) {
    const std::uint32_t p = pixelAt(pixel);
    out[0] = static_cast<unsigned char>(p >> 16);
    out[1] = static_cast<unsigned char>(p >> 8);
    out[2] = static_cast<unsigned char>(p);
}

// Repeats the three bytes before `out` (a pixel) `count` times from `out` on.
void repeatPixelBytes(unsigned char* out, std::size_t count) {
    const std::size_t bytes = count * kPixelBytes;
    if (bytes <= 24) {
        for (std::size_t i = 0; i < bytes; ++i) out[i] = *(out + i - kPixelBytes);
        return;
    }
    unsigned char pattern[24];
    for (std::size_t i = 0; i < 24; i += kPixelBytes)
        std::memcpy(pattern + i, out - kPixelBytes, kPixelBytes);
    std::size_t done = 0;
    for (; done + sizeof pattern <= bytes; done += sizeof pattern)
        std::memcpy(out + done, pattern, sizeof pattern);
    std::memcpy(out + done, pattern, bytes - done);
}

// One row of the image being compressed: `bytes` holds the PNG row above (a filter byte and
// R, G, B a pixel) and becomes this row's; only the pixels that differ from the row above are
// written into it.
struct Row {
    const unsigned char* pixels;
    const unsigned char* above;  // null for the first row or when rows are beyond reach
    std::size_t width;
    unsigned char* bytes;
};

// The tokens of a row: its filter byte (with the start of the row, if that repeats the row
// above), then at each pixel the run of the left neighbour's colour or, when longer, the
// stretch like the row above, or else the pixel's three bytes as literals. The run comes
// first: its distance is the shorter code, and a run to the end of the row (a plain ground)
// needs no look at the row above.
void tokensOfRow(Deflater& d, const Row& r, const Distance& pixel, const Distance& row) {
    std::size_t x = r.above ? samePixels(r.pixels, r.above, std::min(r.width, kStepPixels)) : 0;
    if (x > 0)
        d.match(1 + kPixelBytes * x, row);
    else
        d.literal(0);
    if (d.blockFull()) d.writeBlock(false);
    while (x < r.width) {
        const std::size_t most = std::min(r.width - x, kStepPixels);
        const unsigned char* at = r.pixels + 4 * x;
        unsigned char* bytes = r.bytes + 1 + kPixelBytes * x;
        const std::size_t left = x > 0 ? samePixels(at, at - 4, most) : 0;
        const std::size_t up = r.above && left < most ? samePixels(at, r.above + 4 * x, most) : 0;
        if (up > left) {
            d.match(kPixelBytes * up, row);  // the bytes of the row above are right
            x += up;
        } else if (left > 0) {
            if (up < left) repeatPixelBytes(bytes, left);
            d.match(kPixelBytes * left, pixel);
            x += left;
        } else {
            putPixelBytes(at, bytes);
            d.literal(bytes[0]);
            d.literal(bytes[1]);
            d.literal(bytes[2]);
            ++x;
        }
        if (d.blockFull()) d.writeBlock(false);
    }
}

}  // namespace

std::size_t zlibRowsBound(const Rgb24Image& image) {
    const std::size_t size = static_cast<std::size_t>(image.height) *
                             (1 + kPixelBytes * static_cast<std::size_t>(image.width));
    // A literal takes at most 15 bits, a match of 3 bytes at most 48; each block adds its
    // header (316 code lengths of at most 14 bits each, and less than 20 bytes more) and holds
    // at least kBlockTokens tokens. The zlib header and Adler-32 take 6 bytes.
    return size * 2 + (size / kBlockTokens + 2) * 640 + 16;
}

std::size_t zlibRows(const Rgb24Image& image, unsigned char* out) {
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t rowBytes = 1 + kPixelBytes * width;
    // Deflate, 32 KiB window, no dictionary, the fastest of compressors ((0x78 0x01) % 31 == 0).
    out[0] = 0x78;
    out[1] = 0x01;
    Deflater d(out + 2);
    const Distance pixel(kPixelBytes), row(std::min(rowBytes, kMaxDistance));
    std::vector<unsigned char> bytes(rowBytes, 0);
    std::uint32_t adler = 1;
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        const unsigned char* pixels = image.data + y * image.stride;
        const bool above = y > 0 && rowBytes <= kMaxDistance;
        tokensOfRow(d, {pixels, above ? pixels - image.stride : nullptr, width, bytes.data()},
                    pixel, row);
        adler = libdeflate_adler32(adler, bytes.data(), rowBytes);
    }
    d.writeBlock(true);
    const std::size_t length = 2 + d.finish();
    for (std::size_t i = 0; i < 4; ++i)
        out[length + i] = static_cast<unsigned char>(adler >> (24 - 8 * i));
    return length + 4;
}

}  // namespace difmix::plot
