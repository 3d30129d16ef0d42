// A double as the shortest decimal that reads back as the same double, in exactly the text of
// `std::to_chars(first, last, v)` (fixed or scientific, whichever is shorter, fixed on a tie),
// several times faster: the machine-readable outputs (JSON, CSV) print millions of numbers.
#pragma once

#include <cstddef>
#include <string>

namespace difmix {

// The longest text writeShortest writes ("-2.2250738585072014e-308" takes 24) with room to
// spare: the writer copies whole blocks of digits and may touch bytes past the text's end.
inline constexpr std::size_t kShortestRoom = 64;

// Writes `v` at `out`, which has kShortestRoom bytes, and returns the text's end.
char* writeShortest(char* out, double v);

// The same text appended to `out`.
void appendShortest(std::string& out, double v);

}  // namespace difmix
