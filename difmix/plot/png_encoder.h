// The PNG file of a page drawn by cairo: its pixels as 8-bit RGB rows, deflated in one piece by
// the page compressor (png_deflate.h) and set in PNG's chunks (signature, IHDR, one IDAT, IEND,
// a CRC-32 each, from libdeflate). Part of the figure module, which links libdeflate; the
// program itself never does.
#pragma once

#include <cstddef>
#include <vector>

namespace difmix::plot {

// An image as a cairo RGB24 surface holds it: a 32-bit word per pixel in the machine's byte
// order, 0xXXRRGGBB with the top byte unused, rows `stride` bytes apart.
struct Rgb24Image {
    const unsigned char* data = nullptr;
    int width = 0, height = 0;
    std::size_t stride = 0;
};

// The whole file, or nothing when memory runs out.
std::vector<unsigned char> encodePng(const Rgb24Image& image);

}  // namespace difmix::plot
