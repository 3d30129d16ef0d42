// Reading and writing the setup file.
#include "difmix/cases/setup_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <system_error>
#include <vector>

#include "difmix/base/text_util.h"
#include "difmix/cases/fresh_file.h"

namespace difmix {

namespace {

// Lines of a setup file, without their LF or CR LF; a final line without a line end counts.
// Only the first kKeep characters of a line are kept (no field reads more than 77), so a
// file of any size is read in little memory.
constexpr std::size_t kKeep = 128;

class TextLines {
  public:
    explicit TextLines(std::string_view text) : text_(text) {}
    bool next(std::string& line) {
        if (text_.empty()) return false;
        const std::size_t end = text_.find('\n');
        std::string_view l = text_.substr(0, end);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        line.assign(l.substr(0, kKeep));
        text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
        return true;
    }

  private:
    std::string_view text_;
};

class StreamLines {
  public:
    explicit StreamLines(std::istream& in) : in_(in) {}
    bool next(std::string& line) {
        line.clear();
        std::size_t length = 0;
        bool any = false;
        char last = 0;
        for (int c; (c = in_.get()) != std::char_traits<char>::eof();) {
            any = true;
            if (c == '\n') break;
            if (line.size() < kKeep) line.push_back(static_cast<char>(c));
            last = static_cast<char>(c);
            ++length;
        }
        if (last == '\r' && length == line.size()) line.pop_back();
        return any;
    }

  private:
    std::istream& in_;
};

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
        if (n > 2147483648LL) return std::nullopt;
    }
    n = negative ? -n : n;
    if (n > 2147483647LL) return std::nullopt;
    return n;
}

template <class Lines>
SetupData parseLines(Lines& lines) {
    SetupData d;
    std::string line;
    d.varFileName = varFileNameFrom(lines.next(line) ? std::string_view(line) : "");
    const std::optional<long long> n = lines.next(line) ? wholeNumber(line) : std::nullopt;
    d.caseIndex = (n && *n >= 1) ? static_cast<int>(*n - 1) : 0;
    const bool hasCell = lines.next(line);
    const std::string_view cellName = hasCell ? std::string_view(line).substr(0, kMaxCellText) : "";
    d.currentCell = findVariable(cellName, kFirstCell, kLastCell).value_or(kA);
    // The output list up to "end table"; a line is used only once another follows it, so a
    // last line that ends the file without "end table" is not used.
    std::string pending;
    if (!hasCell || !lines.next(pending)) return d;
    for (;;) {
        const std::string_view name = std::string_view(pending).substr(0, 77);
        if (name == "end table") break;
        if (!lines.next(line)) break;
        if (const auto v = findVariable(name)) d.outputVariables.insert(*v);
        pending.swap(line);
    }
    return d;
}

}  // namespace

SetupData parseSetup(std::string_view contents) {
    TextLines lines(contents);
    return parseLines(lines);
}

std::optional<SetupData> readSetup(const std::filesystem::path& dir) {
    // Only a plain file: a folder or a pipe by that name cannot be a setup file (and reading
    // a pipe could wait for ever).
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dir / kSetupFileName, ec)) return std::nullopt;
    std::ifstream in(dir / kSetupFileName, std::ios::binary);
    if (!in) return std::nullopt;
    StreamLines lines(in);
    return parseLines(lines);
}

std::optional<std::string> readSetupVarFileName(const std::filesystem::path& dir) {
    const auto data = readSetup(dir);
    if (!data) return std::nullopt;
    return data->varFileName;
}

std::string runningSetupText(std::string_view varFileName) {
    return std::string(varFileName) + "\na\n";
}

std::string fullSetupText(const SetupData& d) {
    std::string s = d.varFileName + "\n" + std::to_string(d.caseIndex + 1) + "\n";
    const bool onScreen = d.currentCell >= kFirstCell && d.currentCell <= kLastCell;
    s += std::string(kCatalogue[onScreen ? d.currentCell : kQt].shortName) + "\n";
    d.outputVariables.forEach([&](int v) {
        if (v < kVariableCount) s += std::string(kCatalogue[v].shortName) + "\n";
    });
    s += "end table\n";
    return s;
}

namespace {

// The file a symbolic link at `path` finally leads to, or nothing when `path` is no link (or
// a link to nothing, which the rename then replaces).
std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return std::nullopt;
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec) return std::nullopt;
    return target;
}

// Writes all of `text` to `fd` and closes it; false with errno set when that fails.
bool writeAllAndClose(int fd, std::string_view text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

}  // namespace

std::optional<FileError> writeSetup(const std::filesystem::path& dir, std::string_view text) {
    const std::filesystem::path name = dir / kSetupFileName;
    // A setup that is the user's link stays one: the new text replaces the file it leads to,
    // from a temporary file of a name of its own beside that file (nothing there is removed),
    // with that file's mode. Renaming over the link would make it a copy of its own.
    const std::optional<std::filesystem::path> linked = linkTarget(name);
    const std::filesystem::path target = linked.value_or(name);
    std::filesystem::path temp = dir / kSetupTempFileName;
    int fd = -1;
    if (linked) {
        std::string pattern = target.string() + ".XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return fileError("write", pattern, errno);
        temp = pattern;
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    } else {
        fd = createFreshFile(temp);
        if (fd < 0) return fileError("write", temp, errno);
    }
    if (!writeAllAndClose(fd, text)) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fileError("write", temp, err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fileError("write", name, err);
    }
    return std::nullopt;
}

}  // namespace difmix
