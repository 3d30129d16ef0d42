// Realistic UDF cases for the batch programs' benchmarks: outfalls of 1 to 40 ports and 5 cm
// to 1 m, 5 to 80 m deep, at every angle, in profiles of 2 to 8 lines given by salinity and
// temperature or by density, some of them out of depth order; all pass the input checks of
// RISCOL and TREVA so that no question is asked (TREVA needs two ports or more: `rows` keeps
// single ports out). The same seed gives the same file.
#pragma once

#include <cstdio>
#include <random>
#include <string>

namespace bench {

inline std::string realisticUdf(int cases, unsigned seed, bool rows = false) {
    std::mt19937 rng(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto pick = [&](auto const& values) {
        return values[std::uniform_int_distribution<std::size_t>(0, std::size(values) - 1)(rng)];
    };
    const int portCounts[] = {1, 1, 2, 4, 8, 12, 20, 40};
    const double diameters[] = {0.05, 0.08, 0.1, 0.15, 0.2, 0.3, 0.5, 0.75, 1.0};
    const double angles[] = {0, 0, 15, 30, 45, 60, 90};
    std::string udf;
    char line[128];
    for (int i = 0; i < cases; ++i) {
        int np = pick(portCounts);
        if (rows && np == 1) np = 2;
        const double dia = pick(diameters);
        const double depth = uniform(5, 80);
        const double q = uniform(0.005, 0.5) * np * (dia / 0.15) * (dia / 0.15);
        const double angle = pick(angles);
        udf += "CASE " + std::to_string(i + 1) + " RANDOM OUTFALL\r\n";
        udf += i % 7 == 0 ? " 0 1 0 0 0 0 0 0   1 0 1 0         3       0.0\r\n"
                          : " 0 0 0 0 0 0 0 0   1 0 1 0         3       0.0\r\n";
        std::snprintf(line, sizeof line, "%10.4f%10d%10.3f%10.2f%10.2f       0.0       0.0\r\n", q,
                      np, dia, angle, depth);
        udf += line;
        std::snprintf(line, sizeof line,
                      "%10.1f%10.1f%10.2f       0.0       0.0       0.0       0.0\r\n", 0.1,
                      uniform(0, 180), uniform(1, 20));
        udf += line;
        const int n = std::uniform_int_distribution<int>(2, 8)(rng);
        const bool densities = uniform(0, 1) < 0.25;
        if (densities) {
            std::snprintf(line, sizeof line,
                          "%10d%10.5f       0.0   1.00000       0.0       0.0  0\r\n", n,
                          uniform(0.998, 1.01));
        } else {
            std::snprintf(line, sizeof line,
                          "%10d%10.2f%10.2f   1.00000       0.0       0.0  0\r\n", n, uniform(0, 5),
                          uniform(10, 28));
        }
        udf += line;
        const double s0 = uniform(28, 33);
        const double t0 = uniform(12, 24);
        const double bottom = depth * uniform(1.0, 1.5);
        const bool reversed = uniform(0, 1) < 0.3;
        for (int k = 0; k < n; ++k) {
            const int at = reversed ? n - 1 - k : k;
            const double z = at == 0 ? 0.0 : at == n - 1 ? bottom : bottom * at / (n - 1);
            const double sal = densities ? 1.02 + 0.005 * z / depth : s0 + 2.5 * z / depth;
            const double temp = densities ? 0.0 : t0 - 8 * z / depth;
            std::snprintf(line, sizeof line, "%10.2f%10.5f%10.2f%10.3f   1.02400       0.0\r\n", z,
                          sal, temp, uniform(0.01, 0.5));
            udf += line;
        }
    }
    return udf;
}

}  // namespace bench
