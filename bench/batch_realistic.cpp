// RISCOL and TREVA as a user runs them on a UDF of 1,000 realistic cases: read, checked,
// computed and reported to a file. Plus the number formatting of their reports alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/realistic_udf.h"
#include "fixedio/fortran_format.h"
#include "riscol/program.h"
#include "treva/program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCases = 1000;

// Input for one benchmark, written before timing starts and deleted afterwards. The process id in
// the names keeps simultaneous runs of the program apart.
struct Files {
    explicit Files(bool rows) {
        const std::string stem =
            (fs::temp_directory_path() / ("batch_bench_" + std::to_string(::getpid()))).string();
        udf = stem + ".udf";
        report = stem + ".rep";
        // The fixed seed gives the same cases in every run, so timings can be compared. The
        // temporary stream closes at the end of this statement, so the UDF is complete before it
        // is opened for reading.
        std::ofstream(udf, std::ios::binary) << bench::realisticUdf(kCases, 20261225, rows);
    }
    ~Files() {
        fs::remove(udf);
        // Removing a report that was never written is not an error.
        fs::remove(report);
    }
    std::string udf, report;
};

void BM_RiscolRealisticCases(benchmark::State& state) {
    const Files files(false);
    for (auto _ : state) {
        // Both names are given, so no answers are supplied. Fresh streams in each round keep
        // output from piling up.
        std::istringstream in;
        std::ostringstream out, err;
        if (riscol::runRiscol({files.udf, files.report}, in, out, err) != riscol::kExitOk) {
            state.SkipWithError("riscol failed");
        }
    }
    // The rate counts cases, not runs: 10 iterations are 10,000 items.
    state.SetItemsProcessed(state.iterations() * kCases);
}
// Wall-clock time includes waiting for the files, which processor time would leave out.
BENCHMARK(BM_RiscolRealisticCases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrevaRealisticCases(benchmark::State& state) {
    const Files files(true);
    const std::vector<std::string> args{files.udf, files.report};
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream out, err;
        if (treva::runTreva(args, in, out, err) != 0) state.SkipWithError("treva failed");
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_TrevaRealisticCases)->Unit(benchmark::kMillisecond)->UseRealTime();

// F10.2 and E11.4 of values spread over the magnitudes a report prints.
void BM_FormatFAndE(benchmark::State& state) {
    std::mt19937 rng(7);
    std::vector<double> values(4096);
    for (double& v : values) {
        // A fraction between -1 and 1 is scaled by 10^-3 to 10^5: -0.5 with exponent 3 gives -500.
        // Even -99999.99 takes nine characters and fits F10.2.
        v = std::uniform_real_distribution<double>(-1, 1)(rng) *
            std::pow(10.0, std::uniform_int_distribution<int>(-3, 5)(rng));
    }
    for (auto _ : state) {
        std::size_t size = 0;
        for (double v : values)
            size += fixedio::formatF(v, 10, 2).size() + fixedio::formatE(v, 11, 4).size();
        // Using the summed lengths keeps the compiler from dropping the formatting calls.
        benchmark::DoNotOptimize(size);
    }
    // Each value is formatted twice, so one iteration counts 4096 x 2 = 8192 items.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()) * 2);
}
BENCHMARK(BM_FormatFAndE);

}  // namespace
