// Small text operations used by the line editor, the screen and the file readers. Texts are
// byte strings in code page 437; only the ASCII letters have a case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace difmix {

// The text without any blank.
std::string removeBlanks(std::string_view text);

// The text without the blanks at either end.
std::string_view trimBlanks(std::string_view text);

// The text without blanks and tabs at either end: a field of a table as its readers take it.
std::string trimSpaces(std::string_view text);

// Every ASCII letter upper-cased; other bytes unchanged.
std::string upperCase(std::string_view text);

// `count` copies of `c` (an empty string for a count below 1).
std::string pad(char c, int count);

// Drops the leading blanks of `text`, takes the characters up to the next blank (or the
// rest) and removes them from `text`; returns their value when the whole token converts
// with parseReal. The token is removed even when it does not convert.
std::optional<double> takeNumber(std::string& text);

}  // namespace difmix
