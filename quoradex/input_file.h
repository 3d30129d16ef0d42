// Reader of the diffuser input file ("hyd.in"): free-format numbers separated
// by blanks, one record per line.
//   1          title (the whole line)
//   2          np  ns  drho/rho
//   3          port shape word: first non-blank letter B or b = bell-mouthed
//   3+i        first port, last port, D, L, dz, d of section i (i = 1..ns)
//   4+ns       Manning's n, desired flow Qd
// Text after the fields a line needs is ignored, as are lines after the last.
// A line of numbers that ends early goes on with the numbers of the lines that
// follow, blank lines skipped; the next record then starts on the line after.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "quoradex/diffuser.h"

namespace quoradex {

// What is wrong with an input file, and on which line (counted from 1).
struct InputError {
    int line = 0;
    std::string message;
};

// Reads and checks a whole input file. Accepts any bytes; LF or CR LF lines.
std::variant<Diffuser, InputError> parseDiffuser(std::string_view text);

}  // namespace quoradex
