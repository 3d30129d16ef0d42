// Preparing the catalogue for the engine: same-row symbols and plain cells resolved per target.
#include "difmix/engine/alternative_table.h"

#include "difmix/engine/catalogue.h"

namespace difmix {
namespace {

bool isBracketSymbol(InputRef ref) {
    // Relies on the six bracket constants being consecutive, 200 to 205; the same-row symbols from
    // 210 up must stay outside this range.
    return ref >= kDepthAbove && ref <= kCurrentBelow;
}

}  // namespace

CellNo resolveFixedInput(InputRef ref, CellNo target) {
    // The cell of the given column in the table row of `target`.
    const auto sameRow = [target](CellRange column) {
        const int row = ambientRow(target);
        // Row 0 means the target lies outside the ambient table, so no same-row cell exists for
        // it.
        return row == 0 ? kNoRow : rowCell(column, row);
    };
    switch (ref) {
        case kSameRowDepth:
            return sameRow(kDepthColumn);
        case kSameRowCurrent:
            return sameRow(kCurrentColumn);
        case kSameRowDensity:
            return sameRow(kDensityColumn);
        case kSameRowSalinity:
            return sameRow(kSalinityColumn);
        case kSameRowTemperature:
            return sameRow(kTempColumn);
        default:
            return ref < kVariableCount ? ref : kNoRow;
    }
}

AlternativeTable::AlternativeTable(CatalogueLookup catalogue) {
    for (int c = 0; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        // Lists lie back to back in one vector, so a range holds an index, which stays valid when
        // the vector reallocates.
        ranges_[cell].first = static_cast<std::uint16_t>(prepared_.size());
        for (const Alternative& alt : catalogue(cell)) {
            PreparedAlternative p;
            // Points into the catalogue's own array, which must outlive this table.
            p.alternative = &alt;
            if (alt.onlyWhenTargetIs != kAnyTarget) {
                // A bracket limit can't be settled here because the port may move: d3 keeps all
                // four depth alternatives, each with its limit.
                if (isBracketSymbol(alt.onlyWhenTargetIs))
                    p.onlyWhenTargetIs = alt.onlyWhenTargetIs;
                else if (resolveFixedInput(alt.onlyWhenTargetIs, cell) != cell)
                    continue;  // limited to another cell for good
            }
            for (InputRef ref : alt.inputs) {
                // Zero marks an unused place, so cell 0 cannot be named as an input.
                if (ref == 0) continue;
                // For alternative 1 of da3, pdep and dena go into the set and three bracket
                // symbols are kept, giving bracketCount 3.
                if (isBracketSymbol(ref))
                    p.bracketInputs[p.bracketCount++] = ref;
                else
                    p.inputs.insert(resolveFixedInput(ref, cell));
            }
            prepared_.push_back(p);
        }
        ranges_[cell].count = static_cast<std::uint16_t>(prepared_.size() - ranges_[cell].first);
    }
}

std::shared_ptr<const AlternativeTable> catalogueTable() {
    // Built on the first call; later calls copy the pointer, not the table.
    static const std::shared_ptr<const AlternativeTable> table =
        std::make_shared<const AlternativeTable>(alternativesOf);
    return table;
}

}  // namespace difmix
