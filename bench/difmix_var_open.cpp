// Opening the largest VAR file (32768 records, 37 MB) the way start-up does: read the setup,
// open the file, read the current case and copy the whole file to "oldexn.va". The copy
// dominates, so the second benchmark copies the same file with cp(1), run as a child process,
// for comparison. Both are measured in real (wall-clock) time, since cp's work is not the
// parent's CPU time; opening should take no more than 1.5 times as long as cp.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "difmix/cases/workspace.h"

namespace {

namespace fs = std::filesystem;
using namespace difmix;

// Removes its folder when the program ends. (An atexit handler registered while the folder's
// path is being initialised would run only after that path was destroyed.)
struct ScratchFolder {
    fs::path path;
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A scratch folder holding a full VAR file; removed when the program ends.
const fs::path& fullVarFolder() {
    static const ScratchFolder folder{[] {
        std::string tmpl = (fs::temp_directory_path() / "difmix_bench_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        CellTable table;
        table.build();
        std::ofstream out(fs::path(tmpl) / kDefaultVarFileName, std::ios::binary);
        for (int i = 0; i < kMaxCases; ++i) {
            table.setTitle("case " + std::to_string(i + 1));
            const RecordBytes r = encodeCase(table, Config{}, PreviousValues{});
            out.write(reinterpret_cast<const char*>(r.data()),
                      static_cast<std::streamsize>(r.size()));
        }
        return fs::path(tmpl);
    }()};
    return folder.path;
}

void BM_OpenFullVarFile(benchmark::State& state) {
    const fs::path& dir = fullVarFolder();
    for (auto _ : state) {
        Workspace ws(dir);
        CellTable table;
        Config config;
        PreviousValues previous;
        const FileOutcome o = ws.startUp(table, config, previous);
        if (!o.ok()) state.SkipWithError(o.messages.empty() ? "failed" : o.messages[0].c_str());
        benchmark::DoNotOptimize(table.value(kSpc));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kMaxCases) *
                            static_cast<std::int64_t>(kRecordSize));
}
BENCHMARK(BM_OpenFullVarFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs `cp from to` as a child process (no shell in between) and waits for it.
bool runCp(const std::string& from, const std::string& to) {
    std::string cp = "cp";
    std::vector<char*> argv = {cp.data(), const_cast<char*>(from.c_str()),
                               const_cast<char*>(to.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CpSameFile(benchmark::State& state) {
    const fs::path& dir = fullVarFolder();
    const std::string from = (dir / kDefaultVarFileName).string();
    const std::string to = (dir / "cp_copy.var").string();
    for (auto _ : state)
        if (!runCp(from, to)) state.SkipWithError("cp failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kMaxCases) *
                            static_cast<std::int64_t>(kRecordSize));
}
BENCHMARK(BM_CpSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
