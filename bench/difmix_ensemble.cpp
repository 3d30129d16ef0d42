// `difmix ensemble` over a year: a 20-port diffuser at 30 m, 8,760 hourly currents in three
// depth bins (a semidiurnal tide flooding and ebbing across the diffuser line, over a weak
// residual), twelve monthly casts of five depths, TD and NKG with two distances, a criterion and
// RESULT.csv, on 15 jobs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "difmix/cases/case_record.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cli/command_line.h"

namespace {

namespace fs = std::filesystem;
using namespace difmix;

void type(CellTable& cells, CellNo c, const std::string& text) {
    cells.setText(c, text);
    cells.setValue(c, std::stod(text));
    cells.setCellState(c, CellState::Independent);
}

struct ScratchFolder {
    fs::path path;
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void writeCase(const fs::path& dir) {
    CellTable cells;
    cells.build();
    cells.setTitle("20-port outfall");
    for (auto [c, v] : {std::pair<CellNo, const char*>{kQt, "0.5"},
                        {kNp, "20"},
                        {kSpc, "5"},
                        {kPdep, "30"},
                        {kRdia, "0.1"},
                        {kHo, "1"},
                        {kT, "20"},
                        {kFarv, "0.1"},
                        {kDinc, "100"},
                        {kDmax, "1000"},
                        {kEchi, "1000"}})
        type(cells, c, v);
    const char* depth[] = {"0", "20", "40"};
    const char* salinity[] = {"33", "34", "34.5"};
    const char* temp[] = {"15", "12", "10"};
    for (int row = 1; row <= 3; ++row) {
        type(cells, depthCell(row), depth[row - 1]);
        type(cells, salinityCell(row), salinity[row - 1]);
        type(cells, tempCell(row), temp[row - 1]);
    }
    const RecordBytes r = encodeCase(cells, Config{}, PreviousValues{});
    std::ofstream(dir / "outfall.var", std::ios::binary)
        .write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
}

void writeRecord(const fs::path& dir) {
    std::ofstream out(dir / "currents.csv");
    out << "time,speed@5,direction@5,speed@15,direction@15,speed@25,direction@25\n";
    char line[200];
    for (int h = 0; h < 8760; ++h) {
        const int day = h / 24;
        int month = 1, d = day;
        static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        while (d >= kDays[month - 1]) d -= kDays[month++ - 1];
        const double tide = std::sin(2 * 3.14159265 * h / 12.42);
        const double speed = 0.03 + 0.3 * std::abs(tide);
        const double direction = tide >= 0 ? 95 : 275;
        std::snprintf(line, sizeof line,
                      "2023-%02d-%02dT%02d:00:00Z,%.3f,%.0f,%.3f,%.0f,%.3f,%.0f\n", month, d + 1,
                      h % 24, speed, direction, 0.8 * speed, direction + 5, 0.6 * speed,
                      direction + 10);
        out << line;
    }
}

void writeCasts(const fs::path& dir) {
    std::ofstream out(dir / "casts.csv");
    out << "time,depth,temp,sal\n";
    for (int m = 1; m <= 12; ++m) {
        const double surface = 10 + 6 * std::sin(3.14159265 * (m - 2) / 6);  // warm in summer
        for (int k = 0; k < 5; ++k)
            out << "2023-" << (m < 10 ? "0" : "") << m << "-15T00:00:00Z," << 10 * k << ","
                << surface - k * (surface - 8) / 5 << "," << 33 + 0.4 * k << "\n";
    }
}

const fs::path& ensembleFolder() {
    static const ScratchFolder folder{[] {
        std::string tmpl = (fs::temp_directory_path() / "difmix_ensemble_bench_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        writeCase(tmpl);
        writeRecord(tmpl);
        writeCasts(tmpl);
        return fs::path(tmpl);
    }()};
    return folder.path;
}

void BM_EnsembleYearTdNkg(benchmark::State& state) {
    const fs::path& dir = ensembleFolder();
    const std::string jobs = std::to_string(state.range(0));
    for (auto _ : state) {
        std::ostringstream out, err;
        cli::CommandIo io{dir, out, err};
        const std::vector<std::string_view> args = {
            "ensemble",   "outfall.var", "--case", "1",       "--currents",  "currents.csv",
            "--profiles", "casts.csv",   "--at",   "100,300", "--criterion", "50",
            "--model",    "td,nkg",      "--jobs", jobs,      "-o",          "result.csv"};
        if (cli::runCommandLine(args, io) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        benchmark::DoNotOptimize(out.str());
    }
}
BENCHMARK(BM_EnsembleYearTdNkg)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
