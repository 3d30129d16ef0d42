// Any bytes as a file of timed casts: read or refused with a message; every cast read gives
// every cell of the ambient table, and the casts follow each other in time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "difmix/cli/cast_series.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = difmix::cli::readCasts(bytes);
    if (auto* error = std::get_if<std::string>(&read)) {
        if (error->empty()) std::abort();
        return 0;
    }
    const auto& casts = std::get<std::vector<difmix::cli::TimedCast>>(read);
    if (casts.empty()) std::abort();
    for (std::size_t k = 0; k < casts.size(); ++k) {
        if (casts[k].profile.cells.size() != 60) std::abort();
        if (k > 0 && !(casts[k].seconds > casts[k - 1].seconds)) std::abort();
        if (difmix::cli::castInForce(casts, casts[k].seconds) != k) std::abort();
    }
    return 0;
}
