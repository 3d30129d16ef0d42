// RISCOL over a UDF of 1,000 cases (stratified multiport, uniform single port and
// trapped buoyant cases in turn), run as the program runs it: read, checked,
// integrated and written to the report file, without any dialogue.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "riscol/program.h"
#include "riscol/test_udf.h"

namespace {

namespace fs = std::filesystem;

std::string thousandCases() {
    std::vector<riscol::testing::UdfCaseLines> cases;
    for (int i = 0; i < 1000; ++i) {
        riscol::testing::UdfCaseLines c;
        c.title = "CASE " + std::to_string(i + 1);
        switch (i % 3) {
            case 0:  // stratified, four ports, merging
                c.q = std::to_string(0.1 + 0.001 * (i % 100));
                break;
            case 1:  // uniform ambient, one horizontal port: rises to the surface
                c.np = "1";
                c.angle = "0.";
                c.depth = "30.";
                c.ambient = {{"0.0", "33.", "12."}, {"40.", "33.", "12."}};
                break;
            default:  // linear stratification given as densities: trapped deep down
                c.q = "0.01";
                c.np = "1";
                c.dia = "0.3";
                c.depth = "100.";
                c.si = "1.023";
                c.ti = "0.";
                c.ambient = {{"0.0", "1.0200", "5."}, {"100.", "1.0250", "0."}};
                break;
        }
        cases.push_back(c);
    }
    return riscol::testing::udfText(cases);
}

void BM_ThousandCaseReport(benchmark::State& state) {
    const std::string stem =
        (fs::temp_directory_path() / ("riscol_bench_" + std::to_string(::getpid()))).string();
    const std::string udf = stem + ".udf";
    const std::string report = stem + ".rep";
    std::ofstream(udf, std::ios::binary) << thousandCases();
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream out, err;
        const int status = riscol::runRiscol({udf, report}, in, out, err);
        if (status != riscol::kExitOk) state.SkipWithError("riscol failed");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    fs::remove(udf);
    fs::remove(report);
}
BENCHMARK(BM_ThousandCaseReport)->Unit(benchmark::kMillisecond);

}  // namespace
