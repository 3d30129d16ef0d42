// Any bytes read as the equations document "eqns": the line reader ends, never gives a line
// longer than the help reads, and the block search over those lines stops.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "difmix/engine/equations_document.h"

using namespace difmix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    std::string line;
    std::size_t lines = 0;
    bool inBlock = false;
    const std::string key = searchKey(kQt);
    while (readEquationLine(in, line)) {
        if (line.size() > kEquationLineLength) std::abort();
        if (++lines > size + 1) std::abort();
        if (!inBlock && line.find(key) != std::string::npos) inBlock = true;
        if (inBlock && endsBlock(line)) inBlock = false;
    }
    return 0;
}
