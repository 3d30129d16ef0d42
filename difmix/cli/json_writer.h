// The JSON of the commands (`difmix show`, `difmix run` and those to come): values appended to
// a text the caller lays out. A case's texts are code page 437, the PC's character set, and
// reach the JSON as the screen shows them: each byte as its Unicode character in UTF-8 (the
// degree sign 0xF8 as "°", the control bytes as their screen glyphs), with the escapes of
// JSON for the quote and the backslash. Numbers are the shortest decimal that reads back as
// the same double; a value that is not finite is null, which JSON has no number for.
#pragma once

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/base/shortest_decimal.h"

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

// The hot part of a large JSON text (a table's rows of numbers): keys, punctuation and numbers
// gathered in a buffer of its own and appended to the text a block at a time, instead of a
// string append per piece. Nothing else may write to the text while a row is open: its pieces
// reach the text at flush() or when the row ends.
class JsonRow {
  public:
    explicit JsonRow(std::string& out) : out_(out) {}
    JsonRow(const JsonRow&) = delete;
    JsonRow& operator=(const JsonRow&) = delete;
    ~JsonRow() { flush(); }

    // Layout, punctuation and keys written ready for the text (`"x": `).
    JsonRow& raw(std::string_view text) {
        if (!room(text.size())) {
            out_.append(text);  // longer than the buffer: straight to the text
            return *this;
        }
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
        return *this;
    }
    // A short piece kept in a block of 16 bytes (a row's key, `"pdep": `): copied as one block.
    struct Short {
        std::array<char, 16> bytes{};
        std::size_t size = 0;
    };
    JsonRow& raw(const Short& text) {
        room(text.bytes.size());
        std::memcpy(end_, text.bytes.data(), text.bytes.size());
        end_ += text.size;
        return *this;
    }
    // A number as JsonText writes it: the shortest decimal, or null when not finite.
    JsonRow& number(double v) {
        if (!std::isfinite(v)) return raw("null");
        room(kShortestRoom);
        end_ = writeShortest(end_, v);
        return *this;
    }
    JsonRow& integer(long long n);
    void flush() {
        out_.append(buf_, static_cast<std::size_t>(end_ - buf_));
        end_ = buf_;
    }

  private:
    // Makes room for n bytes, flushing when the buffer lacks it; false when it never holds n.
    bool room(std::size_t n) {
        if (static_cast<std::size_t>(buf_ + sizeof buf_ - end_) >= n) return true;
        flush();
        return n <= sizeof buf_;
    }

    std::string& out_;
    char buf_[4096];
    char* end_ = buf_;
};

}  // namespace difmix::cli
