// JSON strings from code page 437 and system names, and numbers.
#include "difmix/cli/json_writer.h"

#include <charconv>
#include <cmath>

#include "difmix/platform/cp437.h"

namespace difmix::cli {

namespace {

// These bytes go into a JSON string unchanged. Everything else, 0x7F and all bytes from 0x80 up
// included, stops the run in appendPlainRun and is left to the caller to encode.
bool isPlainAscii(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

// Appends the printable ASCII run starting at `i` and returns where it ends.
std::size_t appendPlainRun(std::string& out, std::string_view s, std::size_t i) {
    std::size_t end = i;
    while (end < s.size() && isPlainAscii(static_cast<unsigned char>(s[end]))) ++end;
    out.append(s.data() + i, end - i);
    return end;
}

void appendEscaped(std::string& out, unsigned char c) {
    if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
    } else {
        appendUtf8(out, cp437ToUnicode(c));
    }
}

// The length of the well-formed UTF-8 character at s[i], or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // b() reads without a bounds check, so each b(1) below must come after a cont(1) that has
    // shown the byte exists. A character cut off by the end of the text thus gives 0 instead of a
    // read past it.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const auto cont = [&](std::size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    // 0xC0 and 0xC1 are not accepted as first bytes: they could only begin overlong forms of ASCII
    // characters.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        // After 0xE0 a second byte below 0xA0 would encode a value under U+0800, which fits in two
        // bytes; after 0xED one above 0x9F would give U+D800 to U+DFFF.
        if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F))
            return 0;  // overlong, surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        // The same limits for four bytes: below 0xF0 0x90 the value is under U+10000, above 0xF4
        // 0x8F it is past U+10FFFF.
        if ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) > 0x8F)) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

JsonText& JsonText::text(std::string_view cp437) {
    out_ += '"';
    // At each test i stands on a byte that needs encoding or at the end. When the last byte was
    // such a one, i + 1 equals the size and the run appended is empty.
    for (std::size_t i = appendPlainRun(out_, cp437, 0); i < cp437.size();
         i = appendPlainRun(out_, cp437, i + 1))
        appendEscaped(out_, static_cast<unsigned char>(cp437[i]));
    out_ += '"';
    return *this;
}

JsonText& JsonText::name(std::string_view bytes) {
    out_ += '"';
    std::size_t i = appendPlainRun(out_, bytes, 0);
    while (i < bytes.size()) {
        if (const std::size_t n = utf8Length(bytes, i); n > 0) {
            out_.append(bytes.data() + i, n);
            i += n;
        } else {
            // Only one byte is consumed here, so the next one is tried as a start of its own: 0xC3
            // followed by 'A' gives the code page character of 0xC3 and then a plain A.
            appendEscaped(out_, static_cast<unsigned char>(bytes[i]));
            ++i;
        }
        i = appendPlainRun(out_, bytes, i);
    }
    out_ += '"';
    return *this;
}

JsonText& JsonText::key(std::string_view key) {
    out_ += '"';
    out_ += key;
    out_ += "\": ";
    return *this;
}

JsonText& JsonText::number(double v) {
    if (!std::isfinite(v)) return null();
    appendShortest(out_, v);
    return *this;
}

JsonText& JsonText::integer(long long n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out_.append(buf, r.ptr);
    return *this;
}

JsonRow& JsonRow::integer(long long n) {
    constexpr std::size_t kLongest = 24;  // "-9223372036854775808" and room to spare
    // room() may flush and move end_ back to the start of the buffer, so end_ is read only after
    // it. Its result can be ignored because 24 bytes fit an empty buffer.
    room(kLongest);
    end_ = std::to_chars(end_, end_ + kLongest, n).ptr;
    return *this;
}

JsonText& JsonText::texts(const std::vector<std::string>& list) {
    out_ += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out_ += ", ";
        text(list[i]);
    }
    out_ += ']';
    return *this;
}

}  // namespace difmix::cli
