// Any bytes read as a setup file: reading must survive them, and the full form written from
// what was read must read back to the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "difmix/cases/setup_file.h"

using namespace difmix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SetupData d = parseSetup(text);
    if (d.varFileName.empty() || d.varFileName.size() > kMaxFileName) std::abort();
    if (d.caseIndex < 0) std::abort();
    if (d.currentCell < kFirstCell || d.currentCell > kLastCell) std::abort();

    const SetupData back = parseSetup(fullSetupText(d));
    if (back.varFileName != d.varFileName || back.caseIndex != d.caseIndex ||
        back.currentCell != d.currentCell || !(back.outputVariables == d.outputVariables))
        std::abort();
    return 0;
}
