// Reading and writing the setup file.
#include "difmix/model/setup_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

namespace difmix {

namespace {

// The lines of a text, without their LF or CR LF; a final line without a line end counts.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Without a further '\n', end is npos and substr takes the rest of the text. The pieces
        // are views into text, so the caller's buffer must outlive them.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The line is cut to kMaxFileName before trimming, so leading blanks count towards the limit. A
// blank name or one with a control character gives the default name; bytes from 128 up pass,
// because the test is made on unsigned values.
std::string varFileNameFrom(std::string_view line) {
    const std::string_view name = trimBlanks(line.substr(0, kMaxFileName));
    if (name.empty()) return std::string(kDefaultVarFileName);
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return std::string(kDefaultVarFileName);
    return std::string(name);
}

// A whole number with optional blanks around it and an optional sign; nothing if it is not
// one or does not fit 32 bits.
std::optional<long long> wholeNumber(std::string_view s) {
    s = trimBlanks(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        // Checked after each digit, so a long run of digits cannot overflow n. 2147483648 itself
        // must get through here because -2147483648 fits 32 bits; the check after the sign is
        // applied rejects it when positive.
        if (n > 2147483648LL) return std::nullopt;
    }
    n = negative ? -n : n;
    if (n > 2147483647LL) return std::nullopt;
    return n;
}

// An empty file gives an empty string, not nullopt: copying no characters sets failbit on out,
// while only in is tested.
std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

}  // namespace

SetupData parseSetup(std::string_view contents) {
    SetupData d;
    const std::vector<std::string_view> lines = splitLines(contents);
    d.varFileName = varFileNameFrom(lines.empty() ? std::string_view{} : lines[0]);
    const std::optional<long long> n = lines.size() > 1 ? wholeNumber(lines[1]) : std::nullopt;
    // The file counts cases from 1, the program from 0: "3" gives 2. A missing line, a non-number,
    // zero or a negative number gives 0.
    d.caseIndex = (n && *n >= 1) ? static_cast<int>(*n - 1) : 0;
    const std::string_view cellName =
        lines.size() > 2 ? lines[2].substr(0, kMaxCellText) : std::string_view{};
    d.currentCell = findVariable(cellName, kFirstCell, kLastCell).value_or(kA);
    // The output list: a last line without "end table" after it is not used.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string_view line = lines[i].substr(0, 77);
        if (line == "end table") break;
        if (i + 1 == lines.size()) break;
        // A name that findVariable does not know is skipped and reading goes on with the next
        // line.
        if (const auto v = findVariable(line)) d.outputVariables.insert(*v);
    }
    return d;
}

// Returns nothing only when the file cannot be read; parseSetup replaces unusable content with
// defaults.
std::optional<SetupData> readSetup(const std::filesystem::path& dir) {
    const auto text = readWholeFile(dir / kSetupFileName);
    if (!text) return std::nullopt;
    return parseSetup(*text);
}

std::optional<std::string> readSetupVarFileName(const std::filesystem::path& dir) {
    const auto data = readSetup(dir);
    if (!data) return std::nullopt;
    return data->varFileName;
}

// The "a" is not a whole number, so parseSetup reads this text back as case index 0 with an empty
// output list.
std::string runningSetupText(std::string_view varFileName) {
    return std::string(varFileName) + "\na\n";
}

std::string fullSetupText(const SetupData& d) {
    std::string s = d.varFileName + "\n" + std::to_string(d.caseIndex + 1) + "\n";
    // A cell outside kFirstCell to kLastCell is written under the name of kQt.
    const bool onScreen = d.currentCell >= kFirstCell && d.currentCell <= kLastCell;
    s += std::string(kCatalogue[onScreen ? d.currentCell : kQt].shortName) + "\n";
    d.outputVariables.forEach([&](int v) {
        if (v < kVariableCount) s += std::string(kCatalogue[v].shortName) + "\n";
    });
    s += "end table\n";
    return s;
}

// The text goes to setup.new first and replaces the setup file by rename, so a failed write leaves
// the previous setup as it was. The inner block closes the stream before the rename.
std::optional<FileError> writeSetup(const std::filesystem::path& dir, std::string_view text) {
    const std::filesystem::path target = dir / kSetupFileName;
    const std::filesystem::path temp = dir / "setup.new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return fileError("write", temp, errno);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing brings out errors of buffered data, such as a full disk, before the stream is
        // tested.
        out.flush();
        if (!out) return fileError("write", temp, errno ? errno : EIO);
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) return FileError{"cannot write " + target.string() + ": " + ec.message()};
    return std::nullopt;
}

}  // namespace difmix
