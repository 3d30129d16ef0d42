// Any bytes as a current record: read to its end or refused with a message naming the line;
// every line read has a speed and a direction per bin, directions within 0..360, and times that
// increase.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "difmix/cli/current_record.h"
#include "difmix/cli/ensemble_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    difmix::cli::CurrentRecord record;
    if (auto problem = difmix::cli::CurrentRecord::open(in, record)) {
        if (problem->rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    const std::vector<double>& bins = record.binDepths();
    if (bins.empty()) std::abort();
    std::optional<double> last;
    for (;;) {
        difmix::cli::CurrentLine line;
        const difmix::cli::RecordRead r = record.next(line);
        if (r.kind == difmix::cli::RecordRead::Kind::End) return 0;
        if (r.kind == difmix::cli::RecordRead::Kind::Error) {
            if (r.error.rfind("line ", 0) != 0) std::abort();
            return 0;
        }
        if (line.speeds.size() != bins.size() || line.directions.size() != bins.size())
            std::abort();
        if (!line.time.empty()) {
            if (last && !(line.seconds > *last)) std::abort();
            last = line.seconds;
        }
        if (line.gap) continue;
        for (double d : line.directions)
            if (!(d >= 0 && d <= 360)) std::abort();
        const double h = difmix::cli::hangOf(line.directions.front(), 0);
        if (!(h >= 0 && h < 180)) std::abort();
        static_cast<void>(difmix::cli::speedAtDepth(bins, line.speeds, 12.5));
    }
}
