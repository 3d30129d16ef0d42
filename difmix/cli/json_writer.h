// The JSON of the commands (`difmix show`, `difmix run` and those to come): values appended to
// a text the caller lays out. A case's texts are code page 437, the PC's character set, and
// reach the JSON as the screen shows them: each byte as its Unicode character in UTF-8 (the
// degree sign 0xF8 as "°", the control bytes as their screen glyphs), with the escapes of
// JSON for the quote and the backslash. Numbers are the shortest decimal that reads back as
// the same double; a value that is not finite is null, which JSON has no number for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace difmix::cli {

class JsonText {
  public:
    explicit JsonText(std::string& out) : out_(out) {}

    // Layout and punctuation, as they are.
    JsonText& raw(std::string_view text) {
        out_ += text;
        return *this;
    }
    // A string from a code page 437 text (a title, a label, a message, a screen line).
    JsonText& text(std::string_view cp437);
    // A string from a name of the system (a file name): UTF-8 as it is; a byte that is no part
    // of a UTF-8 character as its code page 437 character.
    JsonText& name(std::string_view bytes);
    // "key": (the key is plain ASCII).
    JsonText& key(std::string_view key);
    JsonText& number(double v);
    JsonText& integer(long long n);
    JsonText& number(const std::optional<double>& v) { return v ? number(*v) : null(); }
    JsonText& boolean(bool b) { return raw(b ? "true" : "false"); }
    JsonText& null() { return raw("null"); }
    // ["a", "b"] of code page 437 texts.
    JsonText& texts(const std::vector<std::string>& list);

    std::string& out() { return out_; }

  private:
    std::string& out_;
};

}  // namespace difmix::cli
