// Writes the realistic UDF of the batch benchmarks to standard output:
// realistic_udf CASES SEED [rows] ("rows" keeps single ports out, for TREVA).
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "bench/realistic_udf.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: realistic_udf CASES SEED [rows]\n";
        return 2;
    }
    const bool rows = argc > 3 && std::string_view(argv[3]) == "rows";
    std::cout << bench::realisticUdf(
        std::atoi(argv[1]), static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), rows);
    return 0;
}
