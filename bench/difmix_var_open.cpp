// Opening the largest VAR file (32768 records, 37 MB) the way start-up does: read the setup,
// open the file, read the current case and copy the whole file to "oldexn.va". The copy
// dominates, so the second benchmark copies the same file with cp(1) for comparison; opening
// should take no more than about twice as long.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "difmix/model/workspace.h"

namespace {

namespace fs = std::filesystem;
using namespace difmix;

// A scratch folder holding a full VAR file; removed when the program ends.
const fs::path& fullVarFolder() {
    static const fs::path dir = [] {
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
        std::atexit([] { fs::remove_all(fullVarFolder()); });
        return fs::path(tmpl);
    }();
    return dir;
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
BENCHMARK(BM_OpenFullVarFile)->Unit(benchmark::kMillisecond);

void BM_CpSameFile(benchmark::State& state) {
    const fs::path& dir = fullVarFolder();
    const std::string command = "cp '" + (dir / kDefaultVarFileName).string() + "' '" +
                                (dir / "cp_copy.var").string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kMaxCases) *
                            static_cast<std::int64_t>(kRecordSize));
}
BENCHMARK(BM_CpSameFile)->Unit(benchmark::kMillisecond);

}  // namespace
