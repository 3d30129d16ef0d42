// Any bytes from the terminal, at any pace (the byte 0xFF followed by n stands for a pause of n
// milliseconds): the decoder never holds more than one unfinished key, hands out only keys a
// PC keyboard has, and once the line stays quiet it has decided on every byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "difmix/platform/key_decoder.h"

using namespace difmix;

namespace {

void checkKey(const Key& k) {
    // A character key, or an extended key with a scan code the PC keyboard sends: a NUL byte
    // (Ctrl-@) must not come out as a key with no scan code.
    if (!k.extended()) return;
    const unsigned char s = k.scan;
    const bool known = s == scan::kShiftTab || (s >= scan::kF1 && s <= scan::kF10) ||
                       s == scan::kHome || s == scan::kUp || s == scan::kPgUp || s == scan::kLeft ||
                       s == scan::kRight || s == scan::kEnd || s == scan::kDown ||
                       s == scan::kPgDn || s == scan::kIns || s == scan::kDel || s == scan::kF11 ||
                       s == scan::kF12;
    if (!known) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeyDecoder d;
    std::int64_t now = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            now += data[++i];
        } else {
            d.feed(data[i], now);
        }
        while (auto k = d.next(now)) checkKey(*k);
        if (d.pendingBytes() >= KeyDecoder::kLongestSequence) std::abort();
        const auto wait = d.waitMs(now);
        if (wait && (*wait < 0 || *wait > KeyDecoder::kUtf8RestMs)) std::abort();
    }
    now += KeyDecoder::kUtf8RestMs;
    while (auto k = d.next(now)) checkKey(*k);
    if (!d.empty()) std::abort();
    return 0;
}
