// Code page 437 and UTF-8 texts escaped for HTML.
#include "difmix/cli/html_text.h"

#include "difmix/platform/cp437.h"

namespace difmix::cli {

namespace {

// The reference of a character HTML reads as markup, or nothing.
std::string_view referenceOf(char32_t c) {
    switch (c) {
        case U'&':
            return "&amp;";
        case U'<':
            return "&lt;";
        case U'>':
            return "&gt;";
        case U'"':
            return "&quot;";
        case U'\'':
            return "&#39;";
        default:
            return {};
    }
}

void appendCharacter(std::string& out, char32_t c) {
    if (const std::string_view ref = referenceOf(c); !ref.empty()) {
        out += ref;
    } else if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
    } else {
        appendUtf8(out, c);
    }
}

// The length of the well-formed UTF-8 character at the start of `s` (shortest form, no
// surrogates, at most U+10FFFF), or 0.
std::size_t utf8Length(std::string_view s, char32_t& cp) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    std::size_t n = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, cp = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void appendHtmlText(std::string& out, std::string_view cp437) {
    for (char ch : cp437) appendCharacter(out, cp437ToUnicode(static_cast<unsigned char>(ch)));
}

void appendHtmlName(std::string& out, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes.front());
        char32_t cp = 0;
        std::size_t n = lead < 0x80 ? 0 : utf8Length(bytes, cp);
        if (n == 0) {
            // ASCII, or a byte that starts no UTF-8 character: as the PC showed it (the
            // control bytes as their glyphs, printable ASCII as itself).
            cp = cp437ToUnicode(lead);
            n = 1;
        }
        appendCharacter(out, cp);
        bytes.remove_prefix(n);
    }
}

std::string htmlText(std::string_view cp437) {
    std::string s;
    appendHtmlText(s, cp437);
    return s;
}

std::string htmlName(std::string_view bytes) {
    std::string s;
    appendHtmlName(s, bytes);
    return s;
}

}  // namespace difmix::cli
