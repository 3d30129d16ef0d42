// Cell number text: the derived cells of a full case are formatted after every derive all, and
// `difmix show` formats every cell of every case, so one call's cost multiplies quickly.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "difmix/base/number_format.h"
#include "difmix/base/shortest_decimal.h"

namespace difmix {
namespace {

// Values like those a sheet holds: short decimals and derived values of full precision, each
// rounded to a 40-bit mantissa as a cell value is.
std::vector<double> cellLikeValues() {
    std::vector<double> values = {0.5, 20, 5, 30, 0.1, 20, 33, 34.5, 15, 12, 0.15, 1000};
    std::mt19937_64 rng(19);
    std::uniform_real_distribution<double> exponent(-6, 6);
    for (int i = 0; i < 52; ++i) {
        double v = std::pow(10.0, exponent(rng));
        int e = 0;
        const double m = std::frexp(v, &e);
        v = std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);
        values.push_back(i % 4 == 0 ? -v : v);
    }
    return values;
}

void BM_FormatNumberCell(benchmark::State& state) {
    const std::vector<double> values = cellLikeValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNumber(values[i], 10, 4));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_FormatNumberCell);

void BM_PascalFixed(benchmark::State& state) {
    const std::vector<double> values = cellLikeValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pascalFixed(values[i], 9, 4));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_PascalFixed);

void BM_PascalScientific(benchmark::State& state) {
    const std::vector<double> values = cellLikeValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pascalScientific(values[i], 12));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_PascalScientific);

// Values like those of a TD or far-field table: computed doubles (not Reals) from 1e-4 to 1e4.
std::vector<double> tableLikeValues() {
    std::vector<double> values;
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> exponent(-4, 4);
    for (int i = 0; i < 1024; ++i) values.push_back(std::pow(10.0, exponent(rng)));
    return values;
}

// One field of a table row, width 10 and 4 significant digits, as a text of its own ...
void BM_TableFieldAsString(benchmark::State& state) {
    const std::vector<double> values = tableLikeValues();
    std::size_t i = 0;
    std::string row;
    for (auto _ : state) {
        row.clear();
        row += formatNumber(values[i], 10, 4);
        benchmark::DoNotOptimize(row.data());
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_TableFieldAsString);

// ... and appended to the row's buffer.
void BM_TableFieldAppended(benchmark::State& state) {
    const std::vector<double> values = tableLikeValues();
    std::size_t i = 0;
    std::string row;
    for (auto _ : state) {
        row.clear();
        appendNumber(row, values[i], 10, 4);
        benchmark::DoNotOptimize(row.data());
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_TableFieldAppended);

// A far-field dilution, width 10 with one decimal, appended.
void BM_TableFixedAppended(benchmark::State& state) {
    const std::vector<double> values = tableLikeValues();
    std::size_t i = 0;
    std::string row;
    for (auto _ : state) {
        row.clear();
        appendFixed(row, values[i], 10, 1);
        benchmark::DoNotOptimize(row.data());
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_TableFixedAppended);

// A number of the JSON and CSV outputs: the shortest decimal that reads back as the double, by
// the library's to_chars (the reference) ...
void BM_ShortestByToChars(benchmark::State& state) {
    const std::vector<double> values = tableLikeValues();
    std::size_t i = 0;
    char buf[kShortestRoom];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof buf, values[i]).ptr);
        benchmark::ClobberMemory();
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_ShortestByToChars);

// ... and by the writer the outputs use.
void BM_ShortestWritten(benchmark::State& state) {
    const std::vector<double> values = tableLikeValues();
    std::size_t i = 0;
    char buf[kShortestRoom];
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeShortest(buf, values[i]));
        benchmark::ClobberMemory();
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_ShortestWritten);

}  // namespace
}  // namespace difmix
