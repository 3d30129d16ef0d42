// A check of the SVG figures the tests write: well-formed XML and the texts in them.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace difmix::cli {

// Whether `text` is well-formed XML (elements nested and closed, attributes quoted, references
// complete), collecting the character data of every <text> element with character references
// decoded. Enough for the SVG PLplot writes: no CDATA sections, no internal DTD subset.
struct XmlCheck {
    // Stays false until the whole text has been read, so every early return in checkXml reports a
    // failure.
    bool wellFormed = false;
    // In document order; after a failure it holds what was collected up to that point.
    std::vector<std::string> texts;
};

inline XmlCheck checkXml(std::string_view t) {
    XmlCheck result;
    // Names of the elements not yet closed, innermost last.
    std::vector<std::string> open;
    std::size_t i = 0;
    // Stays true after the root closes, which is how a second root element is noticed.
    bool root = false;
    // Where character data goes: the newest entry of `texts` inside a text element, otherwise
    // null.
    std::string* text = nullptr;
    // Expects `i` on the '&' and moves it past the ';'. With a null `into` the reference is still
    // checked, only not stored.
    auto reference = [&](std::string* into) {
        const std::size_t end = t.find(';', i);
        // The limit keeps a bare '&' from pairing with a distant ';'. The longest usual form,
        // "&#x10FFFF;", has its ';' 9 places on.
        if (end == std::string_view::npos || end - i > 10) return false;
        const std::string_view ref = t.substr(i + 1, end - i - 1);
        i = end + 1;
        if (ref.starts_with("#x") || ref.starts_with("#")) {
            const bool hex = ref.starts_with("#x");
            const std::string digits(ref.substr(hex ? 2 : 1));
            if (digits.empty()) return false;
            char* stop = nullptr;
            const long code = std::strtol(digits.c_str(), &stop, hex ? 16 : 10);
            // Characters left over after the number make the reference invalid, as in "&#12a;".
            if (*stop != '\0') return false;
            // "&#x41;" and "&#65;" both add 'A'; a code beyond ASCII, such as "&#233;", adds a
            // single '?'.
            if (into) *into += code < 0x80 ? static_cast<char>(code) : '?';
            return true;
        }
        static const std::pair<std::string_view, char> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [name, c] : named)
            if (ref == name) {
                if (into) *into += c;
                return true;
            }
        return false;
    };
    auto isName = [](char c) {
        // The cast matters because isalnum() is undefined for the negative values a plain char can
        // have.
        return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' ||
               c == '.';
    };
    while (i < t.size()) {
        if (t[i] != '<') {
            if (t[i] == '&') {
                if (!reference(text)) return result;
                continue;
            }
            // Outside the root element only white space may stand between the markup.
            if (!std::isspace(static_cast<unsigned char>(t[i])) && open.empty()) return result;
            if (text) *text += t[i];
            ++i;
            continue;
        }
        // Tested before the general "<!" case, because a comment may contain '>' and may stand
        // inside an element.
        if (t.substr(i, 4) == "<!--") {
            const std::size_t end = t.find("-->", i);
            if (end == std::string_view::npos) return result;
            i = end + 3;
        } else if (t.substr(i, 2) == "<?" || t.substr(i, 2) == "<!") {
            // A declaration such as DOCTYPE is refused inside an element; a processing instruction
            // is accepted there.
            if (!open.empty() && t[i + 1] == '!') return result;
            const std::size_t end = t.find('>', i);
            if (end == std::string_view::npos) return result;
            i = end + 1;
        } else if (t.substr(i, 2) == "</") {
            std::size_t j = i + 2;
            while (j < t.size() && isName(t[j])) ++j;
            const std::string name(t.substr(i + 2, j - i - 2));
            while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
            // An end tag must name the innermost open element: in "<g><text></g>" the "</g>" meets
            // "text" and fails. White space before the '>' is allowed.
            if (open.empty() || open.back() != name || j >= t.size() || t[j] != '>') return result;
            if (name == "text") text = nullptr;
            open.pop_back();
            i = j + 1;
        } else {
            std::size_t j = i + 1;
            while (j < t.size() && isName(t[j])) ++j;
            const std::string name(t.substr(i + 1, j - i - 1));
            // An element that starts when nothing is open but a root has been seen would be a
            // second root.
            if (name.empty() || (open.empty() && root)) return result;
            root = true;
            // Attributes: name = "value" or 'value'.
            for (;;) {
                while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
                if (j >= t.size()) return result;
                // Leaves `j` on the '>' or the '/', which tells the two kinds of tag apart below.
                if (t[j] == '>' || t.substr(j, 2) == "/>") break;
                const std::size_t a = j;
                while (j < t.size() && isName(t[j])) ++j;
                if (j == a) return result;
                while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
                if (j >= t.size() || t[j] != '=') return result;
                ++j;
                while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
                if (j >= t.size() || (t[j] != '"' && t[j] != '\'')) return result;
                // Only the same kind of quote ends the value, so "it's" in double quotes is one
                // value. A raw '<' inside it is an error.
                const std::size_t end = t.find(t[j], j + 1);
                if (end == std::string_view::npos ||
                    t.substr(j + 1, end - j - 1).find('<') != std::string_view::npos)
                    return result;
                j = end + 1;
            }
            if (t[j] == '/') {
                // A self-closing element is never pushed, and an empty "<text/>" adds no entry to
                // `texts`.
                i = j + 2;
            } else {
                open.push_back(name);
                if (name == "text") {
                    result.texts.emplace_back();
                    // Taken after the entry is added, since growing the vector may move its
                    // strings. Child elements such as tspan leave the pointer alone, so their
                    // characters join the same entry.
                    text = &result.texts.back();
                }
                i = j + 1;
            }
        }
    }
    // Empty input has no root and so is not well-formed, nor is text that ends with an element
    // still open.
    result.wellFormed = root && open.empty();
    return result;
}

}  // namespace difmix::cli
