// Any bytes as a QUORADEX input file: the reader must either accept them or
// name a line, and an accepted diffuser must solve or fail without a crash or
// a hang, its report laid out for every port.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "quoradex/hydraulics.h"
#include "quoradex/input_file.h"
#include "quoradex/report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = quoradex::parseDiffuser(text);
    if (const auto* error = std::get_if<quoradex::InputError>(&parsed)) {
        if (error->line < 1 || error->message.empty()) std::abort();
        return 0;
    }
    const auto& diffuser = std::get<quoradex::Diffuser>(parsed);
    if (diffuser.np < 1 || diffuser.np > quoradex::kMaxPorts || diffuser.sections.empty() ||
        diffuser.sections.size() > quoradex::kMaxSections) {
        std::abort();
    }
    const auto solved = quoradex::solve(diffuser);
    if (const auto* solution = std::get_if<quoradex::Solution>(&solved)) {
        if (solution->ports.size() != static_cast<std::size_t>(diffuser.np)) std::abort();
        const std::string report = quoradex::formatReport(diffuser, *solution);
        if (report.empty()) std::abort();
    }
    return 0;
}
