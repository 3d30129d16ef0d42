// TREVA on a universal data file of 1,000 batch cases: reading, checks, the line-plume
// integration (up to 400 sub-steps a case) and the report, all in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "batchcommon/console.h"
#include "fixedio/fortran_format.h"
#include "treva/program.h"

namespace {

// Cases differing in angle, port depth and current; ambient by salinity and temperature.
std::string thousandCases() {
    std::string udf;
    char line[96];
    for (int i = 0; i < 1000; ++i) {
        const float hang = static_cast<float>(i % 181);
        const float pdep = 20.0f + static_cast<float>(i % 21);
        const float current = 0.01f * static_cast<float>(i % 30);
        udf += "BENCHMARK CASE " + std::to_string(i + 1) + "\r\n";
        udf += i % 10 == 0 ? " 0 1 0 0 0 0 0 0\r\n" : " 0 0 0 0 0 0 0 0\r\n";
        std::snprintf(line, sizeof line, "%10.2f%10d%10.2f%10.1f%10.2f\r\n", 0.8, 21, 0.1, 0.0,
                      pdep);
        udf += line;
        std::snprintf(line, sizeof line, "%10.2f%10.1f%10.2f\r\n", current, hang, 5.0);
        udf += line;
        udf += "         4       0.0      25.0\r\n";
        const float depths[] = {0.0f, 10.0f, 25.0f, 40.0f};
        for (int k = 0; k < 4; ++k) {
            std::snprintf(line, sizeof line, "%10.2f%10.2f%10.2f%10.3f\r\n", depths[k], 30.0 + k,
                          20.0 - 3 * k, current * (1.0f + 0.2f * k));
            udf += line;
        }
    }
    return udf;
}

void BM_TrevaThousandCases(benchmark::State& state) {
    const std::string udfText = thousandCases();
    for (auto _ : state) {
        std::istringstream udf(udfText);
        std::ostringstream reportText;
        fixedio::PrintFile report(reportText);
        std::istringstream in;
        std::ostringstream out;
        batch::Console console(in, out);
        const treva::RunEnd end = treva::processCases(udf, "bench.udf", report, console);
        if (end != treva::RunEnd::EndOfData) state.SkipWithError("a case did not run");
        benchmark::DoNotOptimize(reportText.str().size());
    }
}
BENCHMARK(BM_TrevaThousandCases)->Unit(benchmark::kMillisecond);

}  // namespace
