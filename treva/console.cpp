// Console questions and answers read as fixed-column fields.
#include "treva/console.h"

#include "fixedio/fortran_format.h"

namespace treva {

void Console::say(std::string_view line) {
    out_ << line << '\n';
}

std::optional<std::string> Console::ask(std::string_view question) {
    // The question has no newline, so it is flushed to be visible before the program waits for the
    // answer.
    out_ << question << std::flush;
    std::string line;
    // ended_ is tested first, so after the end of the input the stream is not read again and later
    // questions fail at once.
    if (ended_ || !fixedio::readRecord(in_, line)) {
        ended_ = true;
        // Closes the line that the unanswered question left open, so the next output starts on its
        // own line.
        out_ << '\n';
        return std::nullopt;
    }
    return line;
}

std::optional<std::string> Console::askText(std::string_view question, int w) {
    const auto line = ask(question);
    if (!line) return std::nullopt;
    return fixedio::RecordReader(*line).readA(w);
}

std::optional<bool> Console::askYesNo(std::string_view question, std::string_view mistake) {
    for (;;) {
        const auto line = ask(question);
        if (!line) return std::nullopt;
        const auto first = line->find_first_not_of(' ');
        // A blank or empty answer has no such position; it becomes a space and counts as a
        // mistake.
        const char c = first == std::string::npos ? ' ' : (*line)[first];
        if (c == 'Y' || c == 'y') return true;
        if (c == 'N' || c == 'n') return false;
        say(mistake);
    }
}

std::optional<float> Console::askReal(std::string_view question, int w, std::string_view mistake) {
    for (;;) {
        const auto line = ask(question);
        if (!line) return std::nullopt;
        // The test is whether the field converted, not its value, so a typed 0 is returned as an
        // answer.
        if (const auto v = fixedio::RecordReader(*line).readF(w)) return v;
        say(mistake);
    }
}

std::optional<int> Console::askInteger(std::string_view question, int w, std::string_view mistake) {
    for (;;) {
        const auto line = ask(question);
        if (!line) return std::nullopt;
        // Only the conversion is judged here; the permitted range is left to the caller.
        if (const auto v = fixedio::RecordReader(*line).readI(w)) return v;
        say(mistake);
    }
}

}  // namespace treva
