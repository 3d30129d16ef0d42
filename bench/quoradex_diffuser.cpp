// The largest diffuser QUORADEX takes: 400 ports in 20 sections, the pipe
// widening toward the inlet, once with bell-mouthed and once with sharp-edged
// ports, from the input text to the finished report.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <variant>

#include "quoradex/hydraulics.h"
#include "quoradex/input_file.h"
#include "quoradex/report.h"

namespace {

std::string largestDiffuser(const char* shape) {
    std::string text = "400 ports in 20 sections\n400 20 0.025\n" + std::string(shape) + "\n";
    for (int i = 0; i < 20; ++i) {
        text += std::to_string(20 * i + 1) + " " + std::to_string(20 * i + 20) + " " +
                std::to_string(0.5 + 0.05 * i) + " 2.5 0.0 0.07\n";
    }
    return text + "0.013 4.0\n";
}

void runWhole(benchmark::State& state, const char* shape) {
    const std::string text = largestDiffuser(shape);
    for (auto _ : state) {
        const auto parsed = quoradex::parseDiffuser(text);
        const auto& diffuser = std::get<quoradex::Diffuser>(parsed);
        const auto solved = quoradex::solve(diffuser);
        const auto* solution = std::get_if<quoradex::Solution>(&solved);
        if (solution == nullptr) std::abort();
        std::string report = quoradex::formatReport(diffuser, *solution);
        benchmark::DoNotOptimize(report);
    }
}

void BM_Quoradex400PortsBell(benchmark::State& state) {
    runWhole(state, "bell");
}
void BM_Quoradex400PortsSharp(benchmark::State& state) {
    runWhole(state, "sharp");
}

}  // namespace

BENCHMARK(BM_Quoradex400PortsBell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quoradex400PortsSharp)->Unit(benchmark::kMillisecond);
