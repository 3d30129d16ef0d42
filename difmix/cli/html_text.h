// Text for an HTML document. A case's texts (titles, labels, units, messages) are code page 437,
// the PC's character set: each byte becomes the Unicode character the screen showed, written as
// UTF-8, with the characters HTML gives a meaning (< > & and both quotes) as references, so
// that whatever a user typed into a title appears as text and never as markup.
#pragma once

#include <string>
#include <string_view>

namespace difmix::cli {

// Appends a code page 437 text, escaped for an element's content or a quoted attribute.
void appendHtmlText(std::string& out, std::string_view cp437);

// Appends a name of the system (a file name, an argument of the command line): UTF-8 as it
// is, a byte that is no part of a well-formed UTF-8 character as its code page 437 character,
// escaped as appendHtmlText does. Control characters become their screen glyphs.
void appendHtmlName(std::string& out, std::string_view bytes);

std::string htmlText(std::string_view cp437);
std::string htmlName(std::string_view bytes);

}  // namespace difmix::cli
