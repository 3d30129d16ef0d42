// DIFMIX mixing-zone results: what the summary adds to a TD run of a case (the path recorded
// step by step, the dilution at three distances, the criterion, the CSV row), against the run
// alone, on the three realistic cases in turn. (The CSV header is written once per run and
// is left out.)
#include <benchmark/benchmark.h>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/cli/summary_output.h"
#include "difmix/run/case_summary.h"
#include "difmix/run/run_test_support.h"

namespace {

using namespace difmix;

struct Cases {
    std::vector<TypedCase> cases = derivedRealisticCases();
};

TdRunResult runOne(const TypedCase& c, TdObserver* observer) {
    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    return runTd(c.cells, c.config, io, {observer, false});
}

void BM_TdRun(benchmark::State& state) {
    const Cases k;
    std::size_t i = 0;
    for (auto _ : state) {
        const TypedCase& c = k.cases[i++ % k.cases.size()];
        benchmark::DoNotOptimize(runOne(c, nullptr));
    }
}
BENCHMARK(BM_TdRun);

void BM_TdRunRecorded(benchmark::State& state) {
    const Cases k;
    std::size_t i = 0;
    for (auto _ : state) {
        const TypedCase& c = k.cases[i++ % k.cases.size()];
        TdPathRecorder path;
        benchmark::DoNotOptimize(runOne(c, &path));
    }
}
BENCHMARK(BM_TdRunRecorded);

void BM_TdRunWithSummary(benchmark::State& state) {
    const Cases k;
    const SummaryRequest request{{10, 100, 250}, 60};
    std::size_t i = 0;
    for (auto _ : state) {
        const TypedCase& c = k.cases[i++ % k.cases.size()];
        TdPathRecorder path;
        const TdRunResult run = runOne(c, &path);
        cli::CaseSummaries row{1,
                               c.cells.title(),
                               {c.cells.value(kPdep), c.cells.value(kQt)},
                               {summarizeTd(run, path, c.cells, c.config, request)}};
        benchmark::DoNotOptimize(cli::summaryCsvRows(request, 2, row));
    }
}
BENCHMARK(BM_TdRunWithSummary);

}  // namespace

BENCHMARK_MAIN();
