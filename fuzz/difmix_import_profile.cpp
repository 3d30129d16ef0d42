// Any bytes as a cast for the ambient table: read (and reduced to ten rows when longer) or
// refused with a message; every cell of the table is given exactly once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "difmix/cli/profile_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = difmix::cli::readProfile(bytes);
    if (auto* error = std::get_if<std::string>(&read)) {
        if (error->empty()) std::abort();
        return 0;
    }
    const auto& profile = std::get<difmix::cli::Profile>(read);
    if (profile.cells.size() != 60) std::abort();
    if (!profile.reducedDepths.empty() && profile.reducedDepths.size() != 10) std::abort();
    return 0;
}
