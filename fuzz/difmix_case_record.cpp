// Any 1132 bytes read as a case record: reading must survive them, and whatever case comes out
// must write back as a record that reads again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "difmix/cases/case_record.h"

using namespace difmix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RecordBytes record{};
    // Input shorter than the record leaves the tail zero, and bytes past the record size are
    // ignored, so every input gives one full record.
    for (std::size_t i = 0; i < size && i < record.size(); ++i) record[i] = data[i];

    CellTable table;
    table.build();
    Config config;
    PreviousValues previous;
    // A refused record is a normal outcome here. The later refusal of our own encoding aborts.
    if (decodeCase(record, table, config, previous) != RecordStatus::Ok) return 0;
    restoreCellStates(table);
    if (table.title().size() > kMaxTitle) std::abort();
    if (config.reversals < 0 || config.reversals > 9) std::abort();
    if (!isHaltVariable(table.haltVariable())) std::abort();
    for (int c = kFirstCell; c <= kLastCell; ++c)
        if (!std::isfinite(table.value(static_cast<CellNo>(c)))) std::abort();

    const RecordBytes again = encodeCase(table, config, previous);
    CellTable back;
    back.build();
    Config backConfig = config;
    PreviousValues backPrevious;
    // The second table does not go through restoreCellStates, so its independent marks must come
    // from decoding alone.
    if (decodeCase(again, back, backConfig, backPrevious) != RecordStatus::Ok) std::abort();
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        const bool independent = table.state(cell) == CellState::Independent;
        // Only independent or not is compared: a cell that goes from Dependent to Empty passes,
        // and its text is not checked.
        if ((back.state(cell) == CellState::Independent) != independent) std::abort();
        if (independent && back.text(cell) != table.text(cell)) std::abort();
    }
    return 0;
}
