// Preparing the catalogue for the engine: same-row symbols and plain cells resolved per target.
#include "difmix/engine/alternative_table.h"

#include "difmix/engine/catalogue.h"

namespace difmix {
namespace {

bool isBracketSymbol(InputRef ref) {
    return ref >= kDepthAbove && ref <= kCurrentBelow;
}

}  // namespace

CellNo resolveFixedInput(InputRef ref, CellNo target) {
    const auto sameRow = [target](CellNo columnBase) {
        if (target < depthCell(1) || target > concCell(10)) return kNoRow;
        return static_cast<CellNo>((target - depthCell(1)) % 10 + columnBase);
    };
    switch (ref) {
        case kSameRowDepth:
            return sameRow(depthCell(1));
        case kSameRowCurrent:
            return sameRow(currentCell(1));
        case kSameRowDensity:
            return sameRow(densityCell(1));
        case kSameRowSalinity:
            return sameRow(salinityCell(1));
        case kSameRowTemperature:
            return sameRow(tempCell(1));
        default:
            return ref < kVariableCount ? ref : kNoRow;
    }
}

AlternativeTable::AlternativeTable(CatalogueLookup catalogue) {
    for (int c = 0; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        ranges_[cell].first = static_cast<std::uint16_t>(prepared_.size());
        for (const Alternative& alt : catalogue(cell)) {
            PreparedAlternative p;
            p.alternative = &alt;
            if (alt.onlyWhenTargetIs != kAnyTarget) {
                if (isBracketSymbol(alt.onlyWhenTargetIs))
                    p.onlyWhenTargetIs = alt.onlyWhenTargetIs;
                else if (resolveFixedInput(alt.onlyWhenTargetIs, cell) != cell)
                    continue;  // limited to another cell for good
            }
            for (InputRef ref : alt.inputs) {
                if (ref == 0) continue;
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
    static const std::shared_ptr<const AlternativeTable> table =
        std::make_shared<const AlternativeTable>(alternativesOf);
    return table;
}

}  // namespace difmix
