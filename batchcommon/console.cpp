// Console questions. The answer line is read whole; each kind of question takes from it
// what a formatted read of its kind takes.
#include "batchcommon/console.h"

#include "fixedio/fortran_format.h"

namespace batch {

void Console::say(std::string_view line) {
    out_ << line << '\n';
}

std::optional<std::string> Console::ask(std::string_view question) {
    // The question has no line end, so without the flush it could stay in the buffer while the
    // program already waits for the answer.
    out_ << question << std::flush;
    if (batch_) {
        out_ << '\n';
        return std::string();
    }
    std::string line;
    // ended_ is tested first, so after one failed read the input is not touched again and every
    // later question fails at once.
    if (ended_ || !fixedio::readRecord(in_, line)) {
        ended_ = true;
        out_ << '\n';
        return std::nullopt;
    }
    return line;
}

template <typename Read>
auto Console::askUntil(std::string_view question, std::string_view mistake, Read read)
    -> decltype(read(std::string())) {
    for (;;) {
        const auto line = ask(question);
        if (!line) return std::nullopt;
        // The test is whether the optional holds a value, not what the value is, so an answer of
        // false or 0 is accepted and ends the loop.
        if (auto value = read(*line)) return value;
        say(mistake);
    }
}

std::optional<std::string> Console::askText(std::string_view question, int w) {
    const auto line = ask(question);
    if (!line) return std::nullopt;
    return fixedio::RecordReader(*line).readA(w);
}

std::optional<bool> Console::askYesNo(std::string_view question, std::string_view mistake) {
    // This must come before askUntil: the empty answer that ask() gives in batch mode is neither Y
    // nor N, so the loop would never end.
    if (batch_) {
        out_ << question << "N\n";
        return false;
    }
    return askUntil(question, mistake, [](const std::string& line) -> std::optional<bool> {
        const auto first = line.find_first_not_of(' ');
        const char c = first == std::string::npos ? ' ' : line[first];
        if (c == 'Y' || c == 'y') return true;
        if (c == 'N' || c == 'n') return false;
        return std::nullopt;
    });
}

std::optional<float> Console::askNumber(std::string_view question, std::string_view mistake) {
    // An empty line has to read as a number here, because in batch mode askUntil gets the same
    // empty answer each time round.
    return askUntil(question, mistake,
                    [](const std::string& line) { return fixedio::parseReal(line, 0); });
}

std::optional<float> Console::askReal(std::string_view question, int w, std::string_view mistake) {
    return askUntil(question, mistake,
                    [w](const std::string& line) { return fixedio::RecordReader(line).readF(w); });
}

std::optional<int> Console::askInteger(std::string_view question, int w, std::string_view mistake) {
    return askUntil(question, mistake,
                    [w](const std::string& line) { return fixedio::RecordReader(line).readI(w); });
}

}  // namespace batch
