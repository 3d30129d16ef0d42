// The console dialogue: questions asked one line at a time, answers read from fixed
// columns of the typed line as formatted reads take them. The end of the input makes
// every later question fail, so the program can stop instead of asking forever.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace treva {

// The two wordings of the mistake message: the correction question uses the first,
// the change-and-rerun dialogue the second.
inline constexpr std::string_view kCorrectionMistake = " *****YOU MADE A MISTAKE, TRY AGAIN*****";
inline constexpr std::string_view kDialogueMistake = " ***** YOU MADE A MISTAKE, TRY AGAIN *****";

class Console {
  public:
    Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    // Writes one line.
    void say(std::string_view line);

    // Shows the question and reads the answer line; nullopt once the input has ended.
    std::optional<std::string> ask(std::string_view question);

    // The first w columns of the answer as text (blank-padded).
    std::optional<std::string> askText(std::string_view question, int w);

    // Y or N (first non-blank character, either case); anything else shows the mistake
    // message and asks again.
    std::optional<bool> askYesNo(std::string_view question, std::string_view mistake);

    // A real read from the first w columns (F w.0); a field that does not convert shows
    // the mistake message and asks again.
    std::optional<float> askReal(std::string_view question, int w, std::string_view mistake);

    // An integer read from the first w columns (I w), likewise.
    std::optional<int> askInteger(std::string_view question, int w, std::string_view mistake);

    // Whether the input has ended.
    bool ended() const { return ended_; }

  private:
    std::istream& in_;
    std::ostream& out_;
    bool ended_ = false;
};

}  // namespace treva
