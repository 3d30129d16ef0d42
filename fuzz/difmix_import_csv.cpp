// Any bytes as a csv table of cases: read into changes to the default case, and the first
// cases typed into the cells as `difmix import` types them. A table that is refused must say
// why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "difmix/cli/case_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = difmix::cli::readCaseTable(bytes, difmix::cli::TableFormat::Csv);
    if (auto* error = std::get_if<std::string>(&read)) {
        if (error->empty()) std::abort();
        return 0;
    }
    const auto& cases = std::get<std::vector<difmix::cli::TableCase>>(read);
    for (std::size_t i = 0; i < cases.size() && i < 3; ++i) {
        difmix::cli::CaseEditor editor;
        if (auto error = editor.apply(cases[i].edits); error && error->empty()) std::abort();
        (void)editor.record();
    }
    return 0;
}
