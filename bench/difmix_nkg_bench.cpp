// One NKG run with its far field: a 40-port diffuser at 30 m in a four-row stratified
// ambient, a trapped wastefield after five stratification steps, then ten far-field rows.
#include <benchmark/benchmark.h>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/engine/recording_dialogue_test_support.h"
#include "difmix/nkg/nkg_test_support.h"
#include "difmix/nkg/run_nkg.h"

namespace difmix::nkg {
namespace {

void BM_NkgRunWithFarField(benchmark::State& state) {
    Site site;
    site.hang = 60;
    site.ambient = {{0, 22.0}, {10, 23.0}, {20, 23.6}, {30, 24.0}};
    CellTable cells = cellsOf(site);
    put(cells, kVel, 2.5);
    put(cells, kEchi, 1000);
    put(cells, concCell(1), 2);
    put(cells, kFard, 0.0005);
    put(cells, kFarv, 0.1);
    put(cells, kDinc, 100);
    put(cells, kDmax, 1000);
    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    for (auto _ : state) {
        const NkgRunReport report = runNkg(cells, Config{}, 0, io);
        benchmark::DoNotOptimize(report.result.Sm);
        benchmark::DoNotOptimize(out.take());
    }
}
BENCHMARK(BM_NkgRunWithFarField)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace difmix::nkg
