// Small text operations shared by the editor, the screen and the readers.
#include "difmix/base/text_util.h"

#include "difmix/base/number_format.h"

namespace difmix {

std::string removeBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // The result views the caller's characters, so it is valid only as long as they are. For "  12
    // " first is 2 and the last non-blank is at 3, giving length 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string trimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string pad(char c, int count) {
    // The test comes before the cast: a negative count turned into size_t would ask for an
    // enormous string.
    return count < 1 ? std::string() : std::string(static_cast<std::size_t>(count), c);
}

std::optional<double> takeNumber(std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) {
        text.clear();
        return std::nullopt;
    }
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::optional<double> value = parseReal(std::string_view(text).substr(start, end - start));
    // Erased only after parsing, which reads a view into text. The blank at end stays for the next
    // call to skip: "  12.5 -3e2" has start 2 and end 6, leaving " -3e2".
    text.erase(0, end);
    return value;
}

}  // namespace difmix
