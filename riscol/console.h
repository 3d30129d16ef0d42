// The console dialogue: messages, questions answered by one line, yes/no answers
// and numbers, with the end of standard input reported instead of looping.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace riscol {

class Console {
  public:
    Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    // Writes one line.
    void say(std::string_view line);

    // Writes the prompt and reads one answer line (without its line end).
    // nullopt at the end of the input.
    std::optional<std::string> ask(std::string_view prompt);

    // Asks until the answer starts with Y or N (upper or lower case, after blanks); any other
    // answer writes the mistake line and asks again. nullopt at the end of the input.
    std::optional<bool> askYesNo(std::string_view prompt, std::string_view mistake);

    // Asks until the answer reads as a number (Fortran rules: a blank answer is 0); a wrong
    // answer writes the mistake line and asks again. nullopt at the end of the input.
    std::optional<float> askNumber(std::string_view prompt, std::string_view mistake);

    std::ostream& out() { return out_; }

  private:
    std::istream& in_;
    std::ostream& out_;
};

// The mistake lines of the checks and of the rerun dialogue.
inline constexpr std::string_view kMistake = " *****YOU MADE A MISTAKE, TRY AGAIN*****";
inline constexpr std::string_view kRerunMistake = " ***** YOU MADE A MISTAKE, TRY AGAIN *****";

}  // namespace riscol
