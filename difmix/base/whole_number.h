// A whole number typed at a prompt: blanks around it, an optional sign, digits, nothing else.
#pragma once

#include <optional>
#include <string_view>

#include "difmix/base/text_util.h"

namespace difmix {

inline std::optional<long> parseWholeNumber(std::string_view text) {
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 9) return std::nullopt;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

}  // namespace difmix
