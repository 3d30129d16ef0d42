// The catalogue's lists joined into one table, and the per-cell lookup the engine calls.
#include "difmix/engine/catalogue.h"

#include <algorithm>
#include <array>
#include <vector>

#include "difmix/engine/alternatives_groups.h"

namespace difmix {
namespace {

struct Table {
    std::vector<CatalogueList> lists;
    std::array<std::span<const Alternative>, kLastCell + 1> byCell{};
};

Table buildTable() {
    Table t;
    for (auto group :
         {alt::flowLists(), alt::portLists(), alt::effluentLists(), alt::portAmbientLists(),
          alt::numberLists(), alt::scaleLists(), alt::ambientLists()}) {
        for (const CatalogueList& list : group) {
            t.lists.push_back(list);
            // Each cell of a shared range gets the same span, so the alternatives are not copied
            // per row.
            for (int c = list.first; c <= list.last; ++c) t.byCell[c] = list.alternatives;
        }
    }
    // The groups are not joined in cell order, and catalogueLists promises ascending targets.
    // Sorting does not disturb byCell, whose spans refer to the alternatives and not to this
    // vector.
    std::sort(t.lists.begin(), t.lists.end(),
              [](const CatalogueList& a, const CatalogueList& b) { return a.first < b.first; });
    return t;
}

const Table& table() {
    // Built on the first call and kept, so the spans handed out stay valid.
    static const Table t = buildTable();
    return t;
}

}  // namespace

std::span<const Alternative> alternativesOf(std::uint8_t cell) {
    // Cell 0 is inside the array and simply holds an empty span.
    if (cell > kLastCell) return {};
    return table().byCell[cell];
}

std::span<const CatalogueList> catalogueLists() {
    return table().lists;
}

}  // namespace difmix
