// `difmix show` on a VAR file of 10,000 full cases (a 20-port diffuser at 30 m in a three-row
// stratified ambient, the flow varying from case to case): every case loaded, derived and
// listed, as text and as JSON, to a file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "difmix/cases/case_record.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cli/command_line.h"

namespace {

namespace fs = std::filesystem;
using namespace difmix;

constexpr int kCases = 10000;

void type(CellTable& cells, CellNo c, double v, std::string text) {
    cells.setText(c, text);
    cells.setValue(c, v);
    cells.setCellState(c, CellState::Independent);
}

// Removes its folder when the program ends. (An atexit handler registered while the folder's
// path is being initialised would run only after that path was destroyed.)
struct ScratchFolder {
    fs::path path;
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A scratch folder holding the VAR file; removed when the program ends.
const fs::path& showFolder() {
    static const ScratchFolder folder{[] {
        std::string tmpl = (fs::temp_directory_path() / "difmix_show_bench_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        std::ofstream out(fs::path(tmpl) / "cases.var", std::ios::binary);
        for (int i = 0; i < kCases; ++i) {
            CellTable cells;
            cells.build();
            cells.setTitle("case " + std::to_string(i + 1));
            const double qt = 0.1 + 0.001 * (i % 1000);
            type(cells, kQt, qt, std::to_string(qt).substr(0, 5));
            type(cells, kNp, 20, "20");
            type(cells, kSpc, 5, "5");
            type(cells, kPdep, 30, "30");
            type(cells, kRdia, 0.1, "0.1");
            type(cells, kT, 20, "20");
            const char* depth[] = {"0", "20", "40"};
            const char* current[] = {"0.2", "0.15", "0.1"};
            const char* salinity[] = {"33", "34", "34.5"};
            const char* temp[] = {"15", "12", "10"};
            for (int row = 1; row <= 3; ++row) {
                type(cells, depthCell(row), std::stod(depth[row - 1]), depth[row - 1]);
                type(cells, currentCell(row), std::stod(current[row - 1]), current[row - 1]);
                type(cells, salinityCell(row), std::stod(salinity[row - 1]), salinity[row - 1]);
                type(cells, tempCell(row), std::stod(temp[row - 1]), temp[row - 1]);
            }
            const RecordBytes r = encodeCase(cells, Config{}, PreviousValues{});
            out.write(reinterpret_cast<const char*>(r.data()),
                      static_cast<std::streamsize>(r.size()));
        }
        return fs::path(tmpl);
    }()};
    return folder.path;
}

void showAll(benchmark::State& state, std::string_view format) {
    const fs::path& dir = showFolder();
    const std::string formatArg = "--format=" + std::string(format);
    const std::string_view args[] = {"show", "cases.var", formatArg};
    for (auto _ : state) {
        std::ofstream out(dir / "listing.txt", std::ios::binary | std::ios::trunc);
        std::ostringstream err;
        cli::CommandIo io{dir, out, err};
        if (cli::runCommandLine(args, io) != 0) state.SkipWithError("difmix show failed");
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}

void BM_ShowTenThousandCasesText(benchmark::State& state) {
    showAll(state, "text");
}
BENCHMARK(BM_ShowTenThousandCasesText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowTenThousandCasesJson(benchmark::State& state) {
    showAll(state, "json");
}
BENCHMARK(BM_ShowTenThousandCasesJson)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
