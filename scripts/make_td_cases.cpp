// Writes a VAR file of generated TD cases for comparing two builds of `difmix run`: single
// ports and diffusers of up to 40 ports, rising, horizontal and falling jets, linear and
// nonlinear stratified ambients of 2 to 10 rows (a few out of depth order) with currents
// either way, decay, ambient pollutant, every far-field start and reversal count, a halt
// condition on some cases and the surface-discharge mark on others. Only what a user types is
// stored; `difmix run` derives the rest as the sheet does. Built and run by
// scripts/compare-td-runs.
//
//   make_td_cases OUT.var COUNT SEED
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "difmix/cases/case_record.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/variable_catalogue.h"

namespace {

using namespace difmix;

class Generator {
  public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
    int integer(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    // Types a value as a user would: at most ten characters, `decimals` after the point.
    void type(CellTable& cells, CellNo c, double v, int decimals) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        std::string s(text);
        if (s.size() > 10) s.resize(10);
        if (!s.empty() && s.back() == '.') s.pop_back();
        cells.setText(c, s);
        cells.setValue(c, std::atof(s.c_str()));
        cells.setCellState(c, CellState::Independent);
    }

    RecordBytes makeCase(int index) {
        CellTable cells;
        cells.build();
        Config config;
        config.farFieldStart = "MOP"[integer(0, 2)];
        config.reversals = chance(0.6) ? 0 : integer(1, 3);
        config.brooksInput = chance(0.05) ? 'R' : 'T';
        std::string title = "generated case " + std::to_string(index + 1);
        if (chance(0.08)) title = (chance(0.5) ? "^ZM " : "^ZS ") + title;
        cells.setTitle(title);

        const int np = chance(0.3) ? 1 : integer(2, 40);
        const double pdep = uniform(4, 90);
        type(cells, kNp, np, 0);
        type(cells, kQt, uniform(0.01, 0.15) * np, 4);
        type(cells, kSpc, uniform(0.5, 15), 2);
        type(cells, kPdep, pdep, 2);
        type(cells, kRdia, uniform(0.04, 0.3), 3);
        type(cells, kHo, uniform(0.3, 4), 2);
        type(cells, kVang, chance(0.15) ? uniform(-60, 0) : uniform(0, 90), 1);
        type(cells, kHang, uniform(0, 180), 1);
        // conc is the port's contraction coefficient (sharp-edged 0.61 to bell-mouthed 1.0);
        // echi the effluent's pollutant concentration.
        type(cells, kConc, uniform(0.61, 1.0), 2);
        type(cells, kEchi, uniform(1, 1e5), 1);
        if (chance(0.3)) type(cells, kDcay, uniform(0, 20), 2);
        type(cells, kA, uniform(0.05, 0.15), 3);
        const int ifrq[] = {1, 3, 10, 50, 200, 500, 2000};
        type(cells, kIfrq, ifrq[integer(0, 6)], 0);

        const bool nonlinear = chance(0.5);
        const double effluentT = uniform(5, 35);
        type(cells, kT, effluentT, 2);
        if (nonlinear || chance(0.5)) type(cells, kS, uniform(0, chance(0.5) ? 10 : 32), 2);
        ambient(cells, pdep, nonlinear);
        farField(cells);
        if (config.farFieldStart == 'P' || chance(0.1)) halt(cells);
        return encodeCase(cells, config, PreviousValues{});
    }

  private:
    void ambient(CellTable& cells, double pdep, bool nonlinear) {
        const int rows = integer(2, 10);
        // Usually the table reaches below the port; now and then it stops above it.
        const double bottom = chance(0.9) ? pdep + uniform(0.5, 40) : pdep * uniform(0.5, 1);
        double salinity = uniform(20, 34), temp = uniform(10, 28), sigma = uniform(15, 25);
        double current = chance(0.2) ? 0 : uniform(-0.4, 0.5);
        const double strength = uniform(0.1, 3);  // of the stratification
        // Now and then two rows typed out of depth order, which a run searches every step.
        const int swapped = rows >= 4 && chance(0.05) ? integer(2, rows - 1) : 0;
        for (int row = 1; row <= rows; ++row) {
            const int place = row == swapped ? row + 1 : row == swapped + 1 ? swapped : row;
            const double depth = row == 1 ? 0 : bottom * (place - 1) / (rows - 1);
            type(cells, depthCell(row), depth, 2);
            type(cells, currentCell(row), current, 3);
            if (nonlinear) {
                type(cells, salinityCell(row), salinity, 3);
                type(cells, tempCell(row), temp, 3);
            } else {
                type(cells, densityCell(row), sigma, 3);
            }
            if (chance(0.2)) type(cells, concCell(row), uniform(0, 5), 3);
            salinity += uniform(-0.1, strength);
            temp -= uniform(-0.2, 2.5 * strength);
            sigma += uniform(-0.05, strength);
            current += uniform(-0.1, 0.05);
        }
    }

    void farField(CellTable& cells) {
        if (chance(0.05)) return;  // no far field
        type(cells, kFard, uniform(0.0001, 0.005), 5);
        type(cells, kFarv, chance(0.05) ? 0 : uniform(0.02, 0.5), 3);
        const double dinc = uniform(10, 500);
        type(cells, kDinc, dinc, 1);
        type(cells, kDmax, dinc * uniform(0.5, 40), 1);
    }

    void halt(CellTable& cells) {
        const VarNo variables[] = {kPdep, kDia, kDil, kTime, kX};
        const VarNo v = variables[integer(0, 4)];
        cells.setHaltVariable(v);
        const double value = v == kPdep   ? uniform(0, 30)
                             : v == kDia  ? uniform(0.5, 10)
                             : v == kDil  ? uniform(5, 300)
                             : v == kTime ? uniform(10, 600)
                                          : uniform(5, 300);
        type(cells, kHalt, value, 2);
    }

    std::mt19937 rng_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_td_cases OUT.var COUNT SEED\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    Generator gen(static_cast<unsigned>(std::atoi(argv[3])));
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const RecordBytes r = gen.makeCase(i);
        out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
    }
    return out ? 0 : 1;
}
