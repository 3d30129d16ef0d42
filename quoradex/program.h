// The QUORADEX program: the console dialogue (or two file names on the
// command line), reading the input file, the computation and the report.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quoradex {

inline constexpr const char* kDefaultInput = "hyd.in";
inline constexpr const char* kDefaultOutput = "hyd.ex";

// Exit status of a run that stopped on bad input, a failed computation or a
// file that cannot be read or written; nothing is written to the report then.
inline constexpr int kExitFailure = 2;

// Runs the program with the command-line arguments after the program name.
// Prompts go to `out`, answers come from `in`, failures are one line on `err`.
// Returns the exit status.
int runProgram(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

}  // namespace quoradex
