// One TD run of a typical 20-port diffuser in a stratified current, the table thrown away:
// the time per step and the runs per second of one core.
#include <benchmark/benchmark.h>

#include "difmix/td/td_test_support.h"

namespace difmix {
namespace {

// Throws the table away, so that the run itself is measured.
class NoOutput final : public OutputSink {
  public:
    void write(std::string_view) override {}
};

TdCase typicalCase() {
    TdCase c;
    c.linearStratification(22, 0.05, 0.05);
    c.port(30, 0.1, 3.18, 0, -1.7, 20, 5);
    c.farField();
    c.set(kIfrq, 2000);
    return c;
}

void BM_TdRun(benchmark::State& state) {
    const TdCase c = typicalCase();
    NoOutput out;
    RecordingDialogue messages;
    RecordingRunScreen screen;
    NoInterruptions control;
    long steps = 0;
    for (auto _ : state) {
        RunIo io{out, messages, screen, control};
        const TdRunResult r = runTd(c.cells, c.config, io);
        steps += r.steps;
        benchmark::DoNotOptimize(r.steps);
        messages.shown.clear();
        screen.written.clear();
    }
    state.counters["steps_per_run"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
    state.counters["runs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ns_per_step"] =
        benchmark::Counter(static_cast<double>(steps) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TdRun);

}  // namespace
}  // namespace difmix
