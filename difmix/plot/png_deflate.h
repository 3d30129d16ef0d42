// The zlib stream of a PNG's rows, compressed by a deflate encoder (RFC 1951) made for drawn
// pages: the only matches it looks for are a pixel repeated from its left neighbour and pixels
// repeated from the row above, which is what lines, text and filled shapes on a plain ground
// are made of. The stream is valid for any image; on a photograph it would compress poorly, on
// a page it is several times as fast as a general compressor's fastest level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "difmix/plot/png_encoder.h"

namespace difmix::plot {

// The most bytes `zlibRows` writes for the image.
std::size_t zlibRowsBound(const Rgb24Image& image);

// Writes to `out` (at least `zlibRowsBound(image)` bytes) the zlib stream (RFC 1950) of the
// image's PNG rows, each a filter byte 0 (none) and the R, G, B bytes of its pixels; gives its
// length.
std::size_t zlibRows(const Rgb24Image& image, unsigned char* out);

// The lengths of a Huffman code for symbols counted `counts` times, none longer than `limit`
// bits (deflate's limits: 15, and 7 for the code length code), 0 for a symbol not counted. A
// whole code needs two symbols: when fewer are counted, the first ones not counted get a code
// too. While the tree is too deep, the counts are halved and it is built again.
std::vector<std::uint8_t> codeLengths(std::vector<std::uint32_t> counts, int limit);

}  // namespace difmix::plot
