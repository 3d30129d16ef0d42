// The console dialogue of the batch plume programs: lines written, questions answered by
// one typed line, yes/no answers and numbers read as Fortran formatted input reads them.
// Once standard input has ended every question fails, so a program stops instead of
// asking for ever. In batch mode nothing is read: every yes/no question is answered no and
// every other question gets the blank answer, each shown behind its question.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace batch {

// The two wordings of the mistake line: the correction of a failed check uses the first,
// the change-and-rerun dialogue the second.
inline constexpr std::string_view kCorrectionMistake = " *****YOU MADE A MISTAKE, TRY AGAIN*****";
inline constexpr std::string_view kDialogueMistake = " ***** YOU MADE A MISTAKE, TRY AGAIN *****";

class Console {
  public:
    Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    // From now on answers no and blank without reading the input.
    void answerNo() { batch_ = true; }
    bool batch() const { return batch_; }

    // Writes one line.
    void say(std::string_view line);

    // Writes the question and reads the answer line (without its line end, LF or CR LF).
    // nullopt once the input has ended; the question's line is ended then.
    std::optional<std::string> ask(std::string_view question);

    // The first w columns of the answer as text, blank-padded (A w).
    std::optional<std::string> askText(std::string_view question, int w);

    // Asks until the first non-blank character of the answer is Y or N (either case); any
    // other answer writes the mistake line and asks again.
    std::optional<bool> askYesNo(std::string_view question, std::string_view mistake);

    // Asks until the whole answer reads as a real (a blank answer is 0), so that a long
    // number is never cut at a field width.
    std::optional<float> askNumber(std::string_view question, std::string_view mistake);

    // Asks until the first w columns read as a real (F w.0).
    std::optional<float> askReal(std::string_view question, int w, std::string_view mistake);

    // Asks until the first w columns read as an integer (I w).
    std::optional<int> askInteger(std::string_view question, int w, std::string_view mistake);

    // Whether the input has ended.
    bool ended() const { return ended_; }

    std::ostream& out() { return out_; }

  private:
    template <typename Read>
    auto askUntil(std::string_view question, std::string_view mistake, Read read)
        -> decltype(read(std::string()));

    std::istream& in_;
    std::ostream& out_;
    bool ended_ = false;
    bool batch_ = false;
};

}  // namespace batch
