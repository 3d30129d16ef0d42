// Dialogue, file handling and failure reporting of QUORADEX.
#include "quoradex/program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

constexpr const char* kUsageLine = "usage: quoradex [INPUT REPORT]";
constexpr const char* kAbout =
    "\n"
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

// Which file a name stands for, to tell when the report would replace the input.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct InputText {
    std::string text;
    FileIdentity identity;
};

// Reads the input file whole. The open does not block, so that a FIFO (which would wait for a
// writer) or a device is refused at once as not a regular file.
std::variant<InputText, Failure> readInput(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failure{"cannot open " + name + ": " + std::strerror(errno)};
    struct stat st {};
    std::optional<Failure> refused;
    if (::fstat(fd, &st) != 0) {
        refused = Failure{"cannot open " + name + ": " + std::strerror(errno)};
    } else if (S_ISDIR(st.st_mode)) {
        refused = Failure{"cannot read " + name + ": " + std::strerror(EISDIR)};
    } else if (!S_ISREG(st.st_mode)) {
        refused = Failure{"cannot open " + name + ": not a regular file"};
    }
    if (refused) {
        ::close(fd);
        return *refused;
    }
    InputText input{{}, {st.st_dev, st.st_ino}};
    char buf[8192];
    int readError = 0;
    while (input.text.size() <= kMaxInputBytes) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) readError = errno;
        if (got <= 0) break;
        input.text.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (readError != 0) return Failure{"cannot read " + name + ": " + std::strerror(readError)};
    if (input.text.size() > kMaxInputBytes) {
        return Failure{"cannot read " + name + ": larger than 1 MiB, not a diffuser input file"};
    }
    return input;
}

// Writes `text` to a new file `path` that nothing else may stand at: whatever is there (a
// link planted at the temporary name, say) is removed, not followed, and O_EXCL refuses a
// file that reappears in between. A failure names the report `name`.
std::optional<Failure> writeNewFile(const std::string& text, const std::string& path,
                                    const std::string& name) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return Failure{"cannot write " + name + ": " + std::strerror(errno)};
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Failure{"cannot write " + name + ": " + std::strerror(errno)};
    std::size_t done = 0;
    int error = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return Failure{"cannot write " + name + ": " + std::strerror(error)};
    return std::nullopt;
}

// The file a symbolic link finally names, or the name itself when it is no link (or a link to
// nothing yet, which the rename then replaces).
std::string linkTarget(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (resolved == nullptr) return name;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// Writes the report whole: into a temporary file beside it that then takes its name, so a
// failed write never leaves half a report or spoils an old one. Only a regular file (or a new
// name) is a report, and never the input file itself, by whichever name it is given.
std::optional<Failure> writeReport(const std::string& text, const std::string& name,
                                   const FileIdentity& input) {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Failure{"cannot write " + name + ": " + std::strerror(EISDIR)};
        if (!S_ISREG(st.st_mode)) return Failure{"cannot write " + name + ": not a regular file"};
        if (FileIdentity{st.st_dev, st.st_ino} == input) {
            return Failure{"the report " + name + " would overwrite the input file"};
        }
    }
    // A report name that is the user's link stays a link: the report replaces the file it
    // points to, written beside that file.
    const std::string target = linkTarget(name);
    const std::string temporary = target + ".tmp";
    if (auto failure = writeNewFile(text, temporary, name)) {
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Failure{"cannot write " + name + ": " + std::strerror(error)};
    }
    return std::nullopt;
}

std::optional<Failure> process(const std::string& inputName, const std::string& outputName) {
    auto read = readInput(inputName);
    if (auto* failure = std::get_if<Failure>(&read)) return *failure;
    const InputText& input = std::get<InputText>(read);

    const auto parsed = parseDiffuser(input.text);
    if (const auto* error = std::get_if<InputError>(&parsed)) {
        return Failure{inputName + ":" + std::to_string(error->line) + ": " + error->message};
    }
    const Diffuser& diffuser = std::get<Diffuser>(parsed);

    const auto solved = solve(diffuser);
    if (const auto* error = std::get_if<SolveError>(&solved)) {
        return Failure{inputName + ": " + error->message};
    }
    return writeReport(formatReport(diffuser, std::get<Solution>(solved)), outputName,
                       input.identity);
}

}  // namespace

int runProgram(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    std::string inputName;
    std::string outputName;
    // Options first, so that a mistyped option is never taken for a file name; "--" lets a
    // name that begins with a dash through.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsageLine << '\n' << kAbout;
            return 0;
        }
        if (arg == "--") {
            names.insert(names.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                         args.end());
            break;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            err << "quoradex: unknown option " << arg << "; " << kUsageLine << '\n';
            return kExitFailure;
        }
        names.push_back(arg);
    }
    if (names.size() == 2) {
        inputName = names[0];
        outputName = names[1];
    } else if (names.empty()) {
        inputName = ask(in, out, "Input  file (CR for default name of \"HYD.IN\": ", kDefaultInput);
        outputName =
            ask(in, out, "Output file (CR for default name of \"HYD.EX\": ", kDefaultOutput);
    } else {
        err << "quoradex: expected no arguments or two file names; " << kUsageLine << '\n';
        return kExitFailure;
    }

    if (const auto failure = process(inputName, outputName)) {
        err << "quoradex: " << failure->message << '\n';
        return kExitFailure;
    }
    return 0;
}

}  // namespace quoradex
