// Running a batch plume program as a child process and reading its summary.
#include "difmix/cli/batch_models.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include "difmix/base/text_util.h"
#include "difmix/cases/variable_catalogue.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/summary_output.h"

// Runs a batch plume program on a list of cases and turns its JSON summary into one row per case,
// in the order the cases were given. The cases go into a file in a temporary folder, the child is
// started on it and polled until it exits or the time limit passes, and the summary is then read
// back by case number. Trouble with the run as a whole comes back as a failure text, while a case
// the program refused or left out is marked in its own row.
extern char** environ;

namespace difmix::cli {

namespace fs = std::filesystem;
using nlohmann::json;

// A non-empty DIFMIX_BATCH_DIR wins; otherwise the programs are looked for beside the running
// executable, or in the current directory when the /proc link cannot be read.
fs::path batchProgramFolder() {
    if (const char* dir = std::getenv("DIFMIX_BATCH_DIR"); dir && *dir) return fs::path(dir);
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : self.parent_path();
}

namespace {

// A private folder that is removed with everything in it when the run is over.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code ec;
        std::string templ = (fs::temp_directory_path(ec) / "difmix-batch-XXXXXX").string();
        if (ec) templ = "/tmp/difmix-batch-XXXXXX";
        // mkdtemp replaces the X's in place, so the path is taken from the string after the call.
        // On failure path_ stays empty, which the caller tests and the destructor skips.
        if (mkdtemp(templ.data())) path_ = templ;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other owner still uses
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// A missing key, a null or a value of another type gives nothing, so an absent result stays
// distinct from a real 0.
std::optional<double> number(const json& c, const char* name) {
    const auto it = c.find(name);
    if (it == c.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::string text(const json& c, const char* name) {
    const auto it = c.find(name);
    return it != c.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ModelSummary caseRow(std::string_view program, const json& c) {
    ModelSummary s;
    s.model = std::string(program);
    const std::string status = text(c, "status");
    if (status != "ran") {
        s.status = SummaryStatus::Refused;
        const std::string reason = text(c, "reason");
        // Without a reason the status word itself is used, so the row still says what the program
        // reported.
        s.reason = reason.empty() ? status : reason;
        return s;
    }
    s.status = SummaryStatus::Ran;
    // This labels which dilution the program's result stands for; both dilution values are read
    // below whatever the label.
    s.dilutionKind = program == "riscol" ? "centre-line" : "average";
    BatchValues b;
    b.trapDepth = number(c, "trapDepth");
    b.riseHeight = number(c, "riseHeight");
    b.riseHeightPercent = number(c, "riseHeightPercent");
    b.dilutionCentreline = number(c, "dilutionCentreline");
    b.dilutionAverage = number(c, "dilutionAverage");
    b.dilutionLevel = text(c, "dilutionLevel");
    b.mergingDepth = number(c, "mergingDepth");
    b.froudeDensimetric = number(c, "froudeDensimetric");
    b.froudeTovanek = number(c, "froudeTovanek");
    const auto surfaces = c.find("surfaces");
    b.surfaces = surfaces != c.end() && surfaces->is_boolean() && surfaces->get<bool>();
    if (const auto m = c.find("messages"); m != c.end() && m->is_array())
        for (const json& line : *m)
            if (line.is_string()) b.messages.push_back(line.get<std::string>());
    // The messages are copied before the move on the next line empties b.
    s.warnings = b.messages;
    s.batch = std::move(b);
    return s;
}

BatchRun failed(std::string why) {
    BatchRun r;
    r.failure = std::move(why);
    return r;
}

// The exit of a child, or nothing when it is still running after `limit` (it is killed then).
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        // An error other than an interruption ends the wait with status still 0, because no exit
        // status can be collected.
        if (done < 0 && errno != EINTR) return status;
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid, SIGKILL);
            // SIGKILL does not collect the child. This blocking wait does, so no zombie is left
            // and the child has ended before the caller's scratch folder is removed.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return std::nullopt;
        }
        std::this_thread::sleep_for(pause);
        // The pause doubles from 0.2 ms (0.2, 0.4, 0.8 and so on up to 12.8) and then stays at 20
        // ms: a short run is noticed quickly and a long one costs little polling.
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

BatchRun readBatchSummary(std::string_view program, std::string_view jsonText, std::size_t count) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested on the next line.
    const json j = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || text(j, "program") != program)
        return failed(std::string(program) + " wrote a summary that does not read");
    const auto cases = j.find("cases");
    if (cases == j.end() || !cases->is_array())
        return failed(std::string(program) + " wrote a summary without cases");
    const std::string stopReason = text(j, "stopReason");
    BatchRun r;
    r.cases.resize(count);
    std::vector<bool> seen(count, false);
    for (const json& c : *cases) {
        if (!c.is_object()) continue;
        const std::optional<double> n = number(c, "case");
        // The range is checked on the double before the cast, so the index stays inside r.cases:
        // with 3 cases, numbers 1 to 3 map to 0 to 2, while 0 and 4 are skipped. If a number
        // occurs twice, the later entry replaces the earlier one.
        if (!n || !(*n >= 1 && *n <= static_cast<double>(count))) continue;
        const auto i = static_cast<std::size_t>(*n) - 1;
        r.cases[i] = caseRow(program, c);
        seen[i] = true;
    }
    // Cases without an entry still get a row. If 3 were given and the summary holds 1 and 3, the
    // second row becomes Stopped, with the program's stop reason appended when there is one.
    for (std::size_t i = 0; i < count; ++i) {
        if (seen[i]) continue;
        r.cases[i].model = std::string(program);
        r.cases[i].status = SummaryStatus::Stopped;
        r.cases[i].reason = std::string(program) + " wrote no summary of this case" +
                            (stopReason.empty() ? "" : ": " + stopReason);
    }
    return r;
}

BatchRun runBatchProgram(std::string_view program, const fs::path& folder,
                         const std::vector<std::string>& udfCases,
                         std::chrono::milliseconds limit) {
    const fs::path exe = folder / std::string(program);
    if (access(exe.c_str(), X_OK) != 0) {
        BatchRun r = failed("no " + std::string(program) + " program at " + exe.string());
        // Set for this failure alone, so a caller can tell an absent program from one that ran
        // badly.
        r.missing = true;
        return r;
    }
    ScratchFolder scratch;
    if (scratch.path().empty())
        return failed("cannot make a folder for " + std::string(program) + ": " +
                      std::strerror(errno));
    const fs::path udf = scratch.path() / "cases.udf", report = scratch.path() / "report.txt";
    const fs::path summary = scratch.path() / "summary.json", errors = scratch.path() / "stderr";
    {
        std::ofstream out(udf, std::ios::binary);
        for (const std::string& c : udfCases) out << c;
        // One test covers a failed open, write or flush, since the stream keeps its error state.
        // The enclosing block closes the file before the child starts.
        if (!out.flush()) return failed("cannot write the cases for " + std::string(program));
    }
    std::vector<std::string> args = {exe.string(),     "--batch",    "--summary",
                                     summary.string(), udf.string(), report.string()};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With empty input, a program that asks a question meets end of file instead of waiting at the
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Error output is kept in a file so that its first line can explain a missing summary.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the text comes from that value and not from
    // errno.
    if (spawned != 0) return failed("cannot start " + exe.string() + ": " + std::strerror(spawned));
    const std::optional<int> status = waitFor(pid, limit);
    if (!status)
        return failed(std::string(program) + " was stopped after " +
                      shortestNumber(static_cast<double>(limit.count()) / 1000) + " s");
    std::ifstream in(summary, std::ios::binary);
    // The presence of a summary decides, not the exit status: a program that ended badly after
    // writing one still has its cases read.
    if (!in) {
        std::string why = std::string(program) + " wrote no summary";
        if (WIFEXITED(*status))
            why += " (exit status " + std::to_string(WEXITSTATUS(*status)) + ")";
        if (WIFSIGNALED(*status)) why += " (signal " + std::to_string(WTERMSIG(*status)) + ")";
        if (const std::string line = firstLine(errors); !line.empty()) why += ": " + line;
        return failed(why);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return readBatchSummary(program, text.str(), udfCases.size());
}

// The port count is read by both batch programs as an integer field (I10) and the UDF carries
// its text as typed: "20.0000" stops the program on a conversion error for every case after it,
// so such a case is kept from them with the reason.
std::optional<std::string> portCountProblem(const CellTable& table) {
    const std::string text(trimBlanks(table.text(kNp)));
    // The test is on the characters as typed, not the value: "20" passes, while "20.0" fails on
    // its point and an empty field fails too.
    const bool integer =
        !text.empty() && text.find_first_not_of("+-0123456789") == std::string::npos;
    if (integer) return std::nullopt;
    return "np " + cli::quoted(text) +
           " is not a whole number: the UDF carries np as typed and the program reads it as an "
           "integer (INPUT CONVERSION ERROR); type it as " +
           std::to_string(std::lround(table.value(kNp)));
}

}  // namespace difmix::cli
