// Whether a case carries salinity and temperature through a plume model (nonlinear mode, the
// density computed from them) or mixes the density directly (linear mode). The sheet shows the
// answer on its title row and the TD model decides its mode by it.
#pragma once

#include "difmix/cases/cell_table.h"

namespace difmix {

// Nonlinear when the effluent salinity and temperature, those of ambient rows 1 and 2, and
// those of every further row whose density was typed are all filled in (any state but empty).
bool nonlinearAmbient(const CellTable& table);

}  // namespace difmix
