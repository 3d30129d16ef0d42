// DIFMIX's UDF exchange: a thousand cases written as UDF lines, and the same text read back
// into the cells, as the sheet's construct-Udf-file does for a range.
#include <benchmark/benchmark.h>

#include <string>

#include "difmix/base/number_format.h"
#include "difmix/cases/cell_table.h"
#include "difmix/udf/udf_reader.h"
#include "difmix/udf/udf_writer.h"

namespace {

using namespace difmix;

// A twenty-port diffuser with a full ten-row ambient table, every cell typed.
CellTable diffuserCase() {
    CellTable t;
    t.build();
    t.setTitle("bench diffuser");
    const auto type = [&t](CellNo c, double v) {
        t.setText(c, formatNumber(v, 10, 6));
        t.setValue(c, v);
        t.setCellState(c, CellState::Independent);
    };
    type(kQt, 0.5);
    type(kNp, 20);
    type(kDia, 0.1);
    type(kPdep, 30);
    type(kT, 20);
    type(kDen, -1.7);
    type(kDena, 26);
    type(kUw, 0.12);
    for (int row = 1; row <= kAmbientRows; ++row) {
        type(depthCell(row), 5.0 * (row - 1));
        type(salinityCell(row), 33 + 0.2 * row);
        type(tempCell(row), 16 - 0.5 * row);
        type(currentCell(row), 0.2 - 0.01 * row);
        type(densityCell(row), 24 + 0.3 * row);
    }
    return t;
}

constexpr int kCases = 1000;

void WriteThousandCases(benchmark::State& state) {
    const CellTable t = diffuserCase();
    for (auto _ : state) {
        std::string text;
        for (int i = 0; i < kCases; ++i) text += udfCaseText(t, Config{});
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(WriteThousandCases);

void ReadThousandCases(benchmark::State& state) {
    const CellTable t = diffuserCase();
    std::string text;
    for (int i = 0; i < kCases; ++i) text += udfCaseText(t, Config{});
    CellTable cells;
    cells.build();
    for (auto _ : state) {
        UdfInput input(text);
        const UdfImport r = importUdfCases(input, cells, [](int) { return std::nullopt; });
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ReadThousandCases);

}  // namespace
