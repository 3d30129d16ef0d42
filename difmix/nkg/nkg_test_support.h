// A diffuser site for the NKG tests, typed straight into a cell table: the cells NKG reads,
// each known, and the ambient rows as (depth, sigma-t).
#pragma once

#include <utility>
#include <vector>

#include "difmix/cases/cell_table.h"

namespace difmix::nkg {

struct Site {
    double qt = 2.0, np = 40, dia = 0.15, spc = 2.5, pdep = 30, uw = 0.1, hang = 90, den = -2.0;
    std::vector<std::pair<double, double>> ambient = {{0, 22.0}, {30, 24.0}};
    double ftov = 0.5, espc = 5.0;
};

inline void put(CellTable& t, CellNo c, double v) {
    t.setValue(c, v);
    t.setCellState(c, CellState::Independent);
}

inline CellTable cellsOf(const Site& site) {
    CellTable t;
    t.build();
    put(t, kQt, site.qt);
    put(t, kNp, site.np);
    put(t, kDia, site.dia);
    put(t, kSpc, site.spc);
    put(t, kPdep, site.pdep);
    put(t, kUw, site.uw);
    put(t, kHang, site.hang);
    put(t, kDen, site.den);
    put(t, kSP, 1.0);  // NKG only asks that the stratification is defined
    put(t, kFTov, site.ftov);
    put(t, kEspc, site.espc);
    for (std::size_t i = 0; i < site.ambient.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        put(t, depthCell(row), site.ambient[i].first);
        put(t, densityCell(row), site.ambient[i].second);
    }
    return t;
}

}  // namespace difmix::nkg
