// Dialogue, file handling and failure reporting of QUORADEX.
#include "quoradex/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <variant>

#include "quoradex/hydraulics.h"
#include "quoradex/input_file.h"
#include "quoradex/report.h"

namespace quoradex {
namespace {

// An input file is a couple of dozen short lines; anything this big is not
// one, and reading on (from a device, say) could go on forever.
constexpr std::size_t kMaxInputBytes = 1 << 20;

constexpr const char* kUsage =
    "Usage: quoradex [INPUT REPORT]\n"
    "Computes how the flow of a multiport diffuser divides among its ports.\n"
    "Without arguments it asks for the input file (default hyd.in) and the\n"
    "report file (default hyd.ex); with two file names it uses them without asking.\n";

struct Failure {
    std::string message;
};

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// One answer of the dialogue; an empty answer (or the end of the input)
// takes the default name.
std::string ask(std::istream& in, std::ostream& out, const char* prompt, const char* fallback) {
    out << prompt << std::flush;
    std::string answer;
    std::getline(in, answer);
    answer = trimmed(answer);
    return answer.empty() ? fallback : answer;
}

std::variant<std::string, Failure> readInput(const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return Failure{"cannot open " + name + ": " + std::strerror(errno)};
    std::string text;
    char buf[8192];
    while (text.size() <= kMaxInputBytes) {
        const std::size_t got = std::fread(buf, 1, sizeof buf, file);
        text.append(buf, got);
        if (got < sizeof buf) break;
    }
    const int readError = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (readError != 0) return Failure{"cannot read " + name + ": " + std::strerror(readError)};
    if (text.size() > kMaxInputBytes) {
        return Failure{"cannot read " + name + ": larger than 1 MiB, not a diffuser input file"};
    }
    return text;
}

// Writes `text` to the file `path`; a failure names the report `name`.
std::optional<Failure> writeText(const std::string& text, const std::string& path,
                                 const std::string& name) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (file) file.close();
    if (!file) {
        const char* reason = errno != 0 ? std::strerror(errno) : "write failed";
        return Failure{"cannot write " + name + ": " + reason};
    }
    return std::nullopt;
}

// Writes the report whole: into a temporary file beside it that then takes
// its name, so a failed write never leaves half a report or spoils an old one.
// Devices and other special files are written directly.
std::optional<Failure> writeReport(const std::string& text, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(name, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return writeText(text, name, name);
    }
    const std::string temporary = name + ".tmp";
    if (auto failure = writeText(text, temporary, name)) {
        fs::remove(temporary, ec);
        return failure;
    }
    fs::rename(temporary, name, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return Failure{"cannot write " + name + ": " + ec.message()};
    }
    return std::nullopt;
}

std::optional<Failure> process(const std::string& inputName, const std::string& outputName) {
    auto text = readInput(inputName);
    if (auto* failure = std::get_if<Failure>(&text)) return *failure;

    const auto parsed = parseDiffuser(std::get<std::string>(text));
    if (const auto* error = std::get_if<InputError>(&parsed)) {
        return Failure{inputName + ":" + std::to_string(error->line) + ": " + error->message};
    }
    const Diffuser& diffuser = std::get<Diffuser>(parsed);

    const auto solved = solve(diffuser);
    if (const auto* error = std::get_if<SolveError>(&solved)) {
        return Failure{inputName + ": " + error->message};
    }
    return writeReport(formatReport(diffuser, std::get<Solution>(solved)), outputName);
}

}  // namespace

int runProgram(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    std::string inputName;
    std::string outputName;
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() == 2) {
        inputName = args[0];
        outputName = args[1];
    } else if (args.empty()) {
        inputName = ask(in, out, "Input  file (CR for default name of \"HYD.IN\": ", kDefaultInput);
        outputName =
            ask(in, out, "Output file (CR for default name of \"HYD.EX\": ", kDefaultOutput);
    } else {
        err << "quoradex: expected no arguments or two file names (see quoradex --help)\n";
        return kExitFailure;
    }

    if (const auto failure = process(inputName, outputName)) {
        err << "quoradex: " << failure->message << '\n';
        return kExitFailure;
    }
    return 0;
}

}  // namespace quoradex
