// Escape sequences and UTF-8 characters of terminal input.
#include "difmix/platform/key_decoder.h"

#include <algorithm>
#include <vector>

#include "difmix/platform/cp437.h"

namespace difmix {

namespace {

constexpr unsigned char kEsc = keych::kEsc;

// The key of "ESC [ n ~": vt220, tmux and screen (1 Home, 4 End), rxvt (7 Home, 8 End), and the
// function keys of all of them.
std::optional<Key> tildeKey(int n) {
    switch (n) {
        case 1:
        case 7:
            return extendedKey(scan::kHome);
        case 2:
            return extendedKey(scan::kIns);
        case 3:
            return extendedKey(scan::kDel);
        case 4:
        case 8:
            return extendedKey(scan::kEnd);
        case 5:
            return extendedKey(scan::kPgUp);
        case 6:
            return extendedKey(scan::kPgDn);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return extendedKey(static_cast<unsigned char>(scan::kF1 + (n - 11)));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return extendedKey(static_cast<unsigned char>(scan::kF6 + (n - 17)));
        case 23:
            return extendedKey(scan::kF11);
        case 24:
            return extendedKey(scan::kF12);
        default:
            return std::nullopt;
    }
}

// The key of "ESC [ x" or "ESC O x" for a final letter x: the cursor keys in normal and in
// application mode, Home and End of xterm, F1..F4 of xterm and vt100, Shift-Tab, keypad Enter.
std::optional<Key> letterKey(unsigned char x, bool ss3) {
    switch (x) {
        case 'A':
            return extendedKey(scan::kUp);
        case 'B':
            return extendedKey(scan::kDown);
        case 'C':
            return extendedKey(scan::kRight);
        case 'D':
            return extendedKey(scan::kLeft);
        case 'H':
            return extendedKey(scan::kHome);
        case 'F':
            return extendedKey(scan::kEnd);
        case 'P':
            return extendedKey(scan::kF1);
        case 'Q':
            return extendedKey(scan::kF2);
        case 'R':
            return extendedKey(scan::kF3);
        case 'S':
            return extendedKey(scan::kF4);
        case 'Z':
            if (!ss3) return extendedKey(scan::kShiftTab);
            return std::nullopt;
        case 'M':
            if (ss3) return charKey(keych::kEnter);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The numbers of a parameter string "1;5" (an empty number counts as 1); nothing when it holds
// anything but digits and semicolons (private sequences such as mouse reports).
std::optional<std::vector<int>> parameters(std::string_view text) {
    std::vector<int> numbers;
    int n = 0;
    bool any = false;
    for (unsigned char c : text) {
        if (c == ';') {
            numbers.push_back(any ? n : 1);
            n = 0;
            any = false;
        } else if (isDigit(c)) {
            n = std::min(n * 10 + (c - '0'), 1000);
            any = true;
        } else {
            return std::nullopt;
        }
    }
    if (any || !numbers.empty()) numbers.push_back(any ? n : 1);
    return numbers;
}

}  // namespace

void KeyDecoder::feed(unsigned char byte, std::int64_t nowMs) {
    buffer_.push_back(static_cast<char>(byte));
    lastByteMs_ = nowMs;
}

std::int64_t KeyDecoder::patience() const {
    return static_cast<unsigned char>(buffer_.front()) == kEsc ? kEscapeMs : kUtf8RestMs;
}

std::optional<Key> KeyDecoder::next(std::int64_t nowMs) {
    while (!buffer_.empty()) {
        Key key;
        std::size_t used = 0;
        const Parse p = parse(key, used);
        if (p == Parse::Incomplete) {
            if (nowMs - lastByteMs_ < patience()) return std::nullopt;
            // Cut short: an Esc is the Esc key, a lead byte of UTF-8 is nothing; what follows
            // is read afresh.
            const bool esc = static_cast<unsigned char>(buffer_.front()) == kEsc;
            buffer_.erase(0, 1);
            if (esc) return charKey(kEsc);
            continue;
        }
        buffer_.erase(0, used);
        if (p == Parse::Key) return key;
    }
    return std::nullopt;
}

std::optional<std::int64_t> KeyDecoder::waitMs(std::int64_t nowMs) const {
    if (buffer_.empty()) return std::nullopt;
    Key key;
    std::size_t used = 0;
    if (parse(key, used) != Parse::Incomplete) return 0;
    return std::max<std::int64_t>(0, patience() - (nowMs - lastByteMs_));
}

KeyDecoder::Parse KeyDecoder::parse(Key& key, std::size_t& used) const {
    const auto b = static_cast<unsigned char>(buffer_.front());
    if (b == kEsc) return parseEscape(key, used);
    if (b >= 0x80) return parseUtf8(key, used);
    used = 1;
    // A NUL (Ctrl-Space, Ctrl-@) is no character key: on the PC a 0 announces an extended key,
    // and taken as one it would be a key with no scan code.
    if (b == 0) return Parse::Dropped;
    // Terminals send 127 for the Backspace key; the PC sent 8.
    key = b == keych::kDelete ? charKey(keych::kBackspace) : charKey(b);
    return Parse::Key;
}

KeyDecoder::Parse KeyDecoder::parseEscape(Key& key, std::size_t& used) const {
    const std::size_t size = buffer_.size();
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(buffer_[i]); };
    if (size < 2) return Parse::Incomplete;
    const unsigned char intro = at(1);
    if (intro != '[' && intro != 'O') {
        // Esc followed by anything else (another Esc, or Alt and a key): the Esc alone.
        used = 1;
        key = charKey(kEsc);
        return Parse::Key;
    }
    const bool ss3 = intro == 'O';

    // The Linux console's F1..F5: "ESC [ [ A" .. "ESC [ [ E".
    if (!ss3 && size >= 3 && at(2) == '[') {
        if (size < 4) return Parse::Incomplete;
        used = 4;
        if (at(3) < 'A' || at(3) > 'E') return Parse::Dropped;
        key = extendedKey(static_cast<unsigned char>(scan::kF1 + (at(3) - 'A')));
        return Parse::Key;
    }

    // Parameter bytes, intermediate bytes, one final byte. rxvt ends its shifted keys with
    // "$", an intermediate byte elsewhere: here it is a final.
    std::size_t i = 2;
    while (i < size && at(i) >= 0x30 && at(i) <= 0x3F) ++i;
    const std::size_t paramEnd = i;
    while (i < size && at(i) >= 0x20 && at(i) <= 0x2F && at(i) != '$') ++i;
    if (i >= size) {
        if (size >= kLongestSequence) {
            used = size;
            return Parse::Dropped;
        }
        return Parse::Incomplete;
    }
    const unsigned char fin = at(i);
    if (!(fin >= 0x40 && fin <= 0x7E) && fin != '$') {
        // Not a sequence after all: drop what came so far; the odd byte is a key of its own.
        used = i;
        return Parse::Dropped;
    }
    used = i + 1;
    if (used > kLongestSequence || i != paramEnd) return Parse::Dropped;
    const auto params = parameters(buffer_.substr(2, paramEnd - 2));
    // Modified keys (a second number other than 1: Shift, Ctrl, Alt) are no keys of DIFMIX.
    if (!params || params->size() > 2 || (params->size() == 2 && (*params)[1] != 1))
        return Parse::Dropped;
    const int first = params->empty() ? 1 : params->front();

    std::optional<Key> k;
    if (fin == '~' && !ss3)
        k = params->empty() ? std::nullopt : tildeKey(first);
    else if (first == 1 && !(ss3 && !params->empty()))
        k = letterKey(fin, ss3);
    if (!k) return Parse::Dropped;
    key = *k;
    return Parse::Key;
}

KeyDecoder::Parse KeyDecoder::parseUtf8(Key& key, std::size_t& used) const {
    const auto lead = static_cast<unsigned char>(buffer_.front());
    int count = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        count = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        count = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
        count = 3;
    used = 1;
    if (count == 0) return Parse::Dropped;  // a stray byte
    char32_t cp = lead & (0x3F >> count);
    for (int n = 1; n <= count; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        if (i >= buffer_.size()) return Parse::Incomplete;
        const auto c = static_cast<unsigned char>(buffer_[i]);
        if (c < 0x80 || c > 0xBF) {
            used = i;  // not part of this character: it is the next key
            return Parse::Dropped;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    used = static_cast<std::size_t>(count) + 1;
    // Overlong forms, surrogates and code points beyond Unicode are no characters.
    const char32_t smallest = count == 1 ? 0x80 : count == 2 ? 0x800 : 0x10000;
    if (cp < smallest || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return Parse::Dropped;
    const std::optional<unsigned char> b = unicodeToCp437(cp);
    if (!b) return Parse::Dropped;  // a character the PC could not type
    key = charKey(*b);
    return Parse::Key;
}

}  // namespace difmix
