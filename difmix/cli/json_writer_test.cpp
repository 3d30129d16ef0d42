// The row buffer of the JSON writer: whatever the pieces and wherever they meet the end of its
// buffer, the text is the pieces one after the other, as appending each to the text gives.
#include "difmix/cli/json_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace difmix::cli {
namespace {

// A piece of a row: layout text, a number, an integer, or text written through JsonText
// after the row is flushed (as a row's event texts are).
struct Piece {
    enum Kind { Raw, Number, Integer, Direct } kind;
    std::string text;
    double number = 0;
    long long integer = 0;
};

// The text a piece stands for, by the library's own conversions.
std::string expectedText(const Piece& p) {
    char buf[64];
    switch (p.kind) {
        case Piece::Number:
            if (!std::isfinite(p.number)) return "null";
            return std::string(buf, std::to_chars(buf, buf + sizeof buf, p.number).ptr);
        case Piece::Integer:
            return std::to_string(p.integer);
        default:
            return p.text;
    }
}

TEST(JsonRow, PiecesReachTheTextInOrderAcrossTheBufferEnd) {
    constexpr std::size_t kBuffer = 4096;  // JsonRow's buffer
    const std::string fill(kBuffer - 3, 'a');
    const struct {
        const char* what;
        std::vector<Piece> pieces;
    } cases[] = {
        // Three bytes left: the number does not fit, the buffer goes first.
        {"number at the end", {{Piece::Raw, fill}, {Piece::Number, "", -2.2250738585072014e-308}}},
        {"integer at the end",
         {{Piece::Raw, fill}, {Piece::Integer, "", 0, -9223372036854775807LL - 1}}},
        {"piece that just fits", {{Piece::Raw, "{"}, {Piece::Raw, std::string(kBuffer - 1, 'b')}}},
        {"piece one byte over", {{Piece::Raw, "{"}, {Piece::Raw, std::string(kBuffer, 'c')}}},
        // Longer than the buffer: straight to the text, after what the buffer holds.
        {"piece longer than the buffer",
         {{Piece::Number, "", 0.1},
          {Piece::Raw, std::string(3 * kBuffer + 5, 'd')},
          {Piece::Number, "", 1e21}}},
        {"flushed for text written around the row",
         {{Piece::Raw, "{\"x\": "},
          {Piece::Number, "", NAN},
          {Piece::Direct, "\"trap level\""},
          {Piece::Raw, fill},
          {Piece::Number, "", 123456.75},
          {Piece::Direct, std::string(kBuffer + 1, 'e')},
          {Piece::Integer, "", 42}}},
    };
    for (const auto& c : cases) {
        std::string text = "[";
        std::string expected = "[";
        {
            JsonRow row(text);
            for (const Piece& p : c.pieces) {
                expected += expectedText(p);
                switch (p.kind) {
                    case Piece::Raw:
                        row.raw(p.text);
                        break;
                    case Piece::Number:
                        row.number(p.number);
                        break;
                    case Piece::Integer:
                        row.integer(p.integer);
                        break;
                    case Piece::Direct:
                        row.flush();
                        JsonText(text).raw(p.text);
                        break;
                }
            }
        }  // the rest reaches the text as the row ends
        EXPECT_EQ(text, expected) << c.what;
    }
}

}  // namespace
}  // namespace difmix::cli
