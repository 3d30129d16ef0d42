// Console questions. An answer is the whole line typed, so a long number is never
// cut at a field width; the line end (LF or CR LF) is not part of it.
#include "riscol/console.h"

#include "fixedio/fortran_format.h"

namespace riscol {

void Console::say(std::string_view line) {
    out_ << line << '\n' << std::flush;
}

std::optional<std::string> Console::ask(std::string_view prompt) {
    out_ << prompt << std::flush;
    std::string line;
    if (!fixedio::readRecord(in_, line)) return std::nullopt;
    return line;
}

std::optional<bool> Console::askYesNo(std::string_view prompt, std::string_view mistake) {
    for (;;) {
        const auto answer = ask(prompt);
        if (!answer) return std::nullopt;
        const auto first = answer->find_first_not_of(' ');
        if (first != std::string::npos) {
            const char c = (*answer)[first];
            if (c == 'Y' || c == 'y') return true;
            if (c == 'N' || c == 'n') return false;
        }
        say(mistake);
    }
}

std::optional<float> Console::askNumber(std::string_view prompt, std::string_view mistake) {
    for (;;) {
        const auto answer = ask(prompt);
        if (!answer) return std::nullopt;
        if (const auto value = fixedio::parseReal(*answer, 0)) return value;
        say(mistake);
    }
}

}  // namespace riscol
