// The catalogue's lists by the group of cells they derive; catalogue.cpp joins them.
#pragma once

#include <span>

#include "difmix/engine/catalogue.h"

namespace difmix::alt {

// qt, np, q, spc, hang, espc: the diffuser's flows and port spacing.
std::span<const CatalogueList> flowLists();
// pdep, rdia, dia, vang, conc, vel, u, v: the port and its jet.
std::span<const CatalogueList> portLists();
// s, t, den: the effluent's salinity, temperature and density.
std::span<const CatalogueList> effluentLists();
// dena, uw: the ambient density and current at the port depth.
std::span<const CatalogueList> portAmbientLists();
// Fr, FTov, ak, SP, N, gp, bflu: dimensionless numbers, buoyancy frequency, reduced gravity,
// buoyancy flux.
std::span<const CatalogueList> numberLists();
// ltt, lm, lmx, lb, lms, lbs: the length scales.
std::span<const CatalogueList> scaleLists();
// The ambient table d1..d9, ua1..ua9, da1..dax, sa1..sax, ta1..tax.
std::span<const CatalogueList> ambientLists();

}  // namespace difmix::alt
