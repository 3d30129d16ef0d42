// Any bytes as a UDF: the reader must end (no case is read twice, nothing is read
// past the end), and every case it hands out must survive the checks and, when it
// passes them, the whole plume computation and report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fixedio/fortran_format.h"
#include "riscol/case_input.h"
#include "riscol/checks.h"
#include "riscol/plume.h"
#include "riscol/report.h"
#include "riscol/udf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    riscol::UdfReader reader(in);
    std::size_t cases = 0;
    for (;;) {
        riscol::ReadResult r = reader.next();
        if (r.status == riscol::ReadStatus::End) break;
        if (++cases > size + 1) std::abort();  // every case uses at least one line
        if (r.status != riscol::ReadStatus::Case) {
            if (r.message.empty()) std::abort();
            continue;
        }
        riscol::UdfCase& c = r.udfCase;
        if (c.ambient.lines.empty() ||
            c.ambient.lines.size() > static_cast<std::size_t>(riscol::kMaxAmbientLines)) {
            std::abort();
        }
        riscol::prepareProfile(c.ambient);
        const riscol::CaseInputs inputs = riscol::caseInputs(c);
        if (riscol::firstFailedCheck(inputs, c.ambient)) continue;
        const riscol::PlumeInput pi = riscol::plumeInput(c, inputs);
        const auto init = riscol::initialConditions(pi);
        if (!init) continue;
        const riscol::PlumeRun run = riscol::runPlume(pi, *init);
        if (run.rows.empty() || run.steps > riscol::kMaxSteps) std::abort();
        std::ostringstream text;
        fixedio::PrintFile out(text);
        riscol::ReportCase rc;
        rc.udfName = "fuzz.udf";
        rc.udf = &c;
        rc.inputs = inputs;
        rc.ambient = &c.ambient;
        rc.effluentDensity = pi.effluentDensity;
        riscol::writeCaseReport(out, rc, run);
    }
    return 0;
}
