// `difmix report` of 100 cases (a 20-port diffuser at 30 m in a three-row stratified ambient,
// the flow varying from case to case) with TD and NKG on each and their figures, by the real
// program with --jobs 8: the whole command as a user runs it, start-up and figures included.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "difmix/cases/case_record.h"
#include "difmix/cases/cell_table.h"

namespace {

namespace fs = std::filesystem;
using namespace difmix;

constexpr int kCases = 100;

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
const fs::path& reportFolder() {
    static const ScratchFolder folder{[] {
        std::string tmpl = (fs::temp_directory_path() / "difmix_report_bench_XXXXXX").string();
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

void BM_ReportHundredCasesTwoModels(benchmark::State& state) {
    const fs::path& dir = reportFolder();
    const std::string command = "cd '" + dir.string() +
                                "' && '" DIFMIX_EXE
                                "' report cases.var --model td,nkg --jobs 8 -o report.html";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("difmix report failed");
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_ReportHundredCasesTwoModels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
