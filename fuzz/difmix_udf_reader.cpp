// Any bytes read as a UDF by DIFMIX: every case stored must be a sound cell table (texts that
// fit, finite values, no NaN), and a case written again from what was read reads back as at
// most one case (a value too wide for its field may run into the next one, as it would for
// the batch readers).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "difmix/cases/case_record.h"
#include "difmix/udf/udf_reader.h"
#include "difmix/udf/udf_writer.h"

using namespace difmix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CellTable cells;
    cells.build();
    UdfInput input(std::string(reinterpret_cast<const char*>(data), size));
    importUdfCases(input, cells, [&cells](int) -> std::optional<std::string> {
        if (cells.title().size() > kMaxTitle) std::abort();
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const auto cell = static_cast<CellNo>(c);
            if (cells.text(cell).size() > kMaxCellText) std::abort();
            if (!std::isfinite(cells.value(cell))) std::abort();
        }
        (void)encodeCase(cells, Config{}, PreviousValues{});
        CellTable again;
        again.build();
        UdfInput written(udfCaseText(cells, Config{}));
        const UdfImport back = importUdfCases(written, again, [](int) { return std::nullopt; });
        if (back.casesRead > 1) std::abort();
        return std::nullopt;
    });
    return 0;
}
