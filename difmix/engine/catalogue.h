// The equation catalogue: for every cell the engine can derive, its alternatives in trial order.
//
// The catalogue is a table of lists. Most lists belong to one target cell; the lists of the
// ambient table are shared by the cells of one column (d1..d9, ua1..ua9, da2..da9, sa1..sax,
// ta1..tax), because those alternatives read the port-bracket rows or the target's own row,
// which the engine resolves at run time. Written out that way the catalogue holds 113
// alternatives over 80 target cells: every shared list is counted once, not once per row.
#pragma once

#include <cstdint>
#include <span>

#include "difmix/cases/variable_catalogue.h"
#include "difmix/engine/alternative.h"

namespace difmix {

// One list of the catalogue and the consecutive target cells first..last that use it.
struct CatalogueList {
    CellNo first;
    CellNo last;
    std::span<const Alternative> alternatives;
};

// The alternatives of a cell in trial order; empty for a cell without alternatives (and for
// any number outside 1..102). Matches CatalogueLookup.
std::span<const Alternative> alternativesOf(std::uint8_t cell);

// Every list of the catalogue, in ascending order of target cells.
std::span<const CatalogueList> catalogueLists();

}  // namespace difmix
