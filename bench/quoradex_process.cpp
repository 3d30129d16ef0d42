// QUORADEX as a user starts it: the executable run in a child process on a two-section
// diffuser, from exec to exit. Most of it is loading the program and its runtime, which is
// what a statically linked C++ runtime saves. Real time, and the child's own CPU time as a
// counter: the work is in the child.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

void BM_QuoradexProcess(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("quoradex_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string input = (dir / "hyd.in").string();
    const std::string report = (dir / "hyd.ex").string();
    std::ofstream(input) << "Bench diffuser two sections\n6 2 0.025\nsharp\n"
                            "1 3 0.5 4.0 0.0 0.1\n4 6 0.6 4.0 0.0 0.1\n0.013 0.3\n";
    char* argv[] = {const_cast<char*>(QUORADEX_EXE), const_cast<char*>(input.c_str()),
                    const_cast<char*>(report.c_str()), nullptr};
    double childCpu = 0;  // microseconds of CPU the children used, which load does not inflate
    for (auto _ : state) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, QUORADEX_EXE, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start quoradex");
            break;
        }
        int status = 0;
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        childCpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("quoradex failed");
            break;
        }
    }
    state.counters["child_cpu_us"] =
        benchmark::Counter(childCpu, benchmark::Counter::kAvgIterations);
    fs::remove_all(dir);
}
BENCHMARK(BM_QuoradexProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
