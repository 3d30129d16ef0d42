// Any bytes as a universal data file: every case is read, checked (a scripted console
// declines corrections and finally ends), computed and reported without a crash, an
// overrun or a hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "batchcommon/console.h"
#include "fixedio/fortran_format.h"
#include "treva/program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses the answers: corrections declined, or accepted with the
    // value 1, for a few questions before the input ends.
    std::string answers;
    if (size > 0) {
        const int kind = data[0] % 3;
        for (int i = 0; i < 8; ++i) {
            answers += kind == 0 ? "N\n" : kind == 1 ? "Y\n1\n" : "TITLE\nY\n3\n2.5\nN\n";
        }
        ++data;
        --size;
    }
    std::istringstream udf(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream reportText;
    fixedio::PrintFile report(reportText);
    std::istringstream in(answers);
    std::ostringstream out;
    batch::Console console(in, out);
    treva::processCases(udf, "fuzz.udf", report, console);
    return 0;
}
