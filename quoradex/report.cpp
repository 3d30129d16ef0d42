// Writing the report table in its fixed column widths.
#include "quoradex/report.h"

#include "quoradex/number_text.h"

namespace quoradex {

// Builds the report as one string: a head with the title, the input values and the calculated
// flow, then for each section its pipe data, the table headings and one row per port. The diffuser
// supplies the layout and the solution the results. Both must belong together: solution.f needs an
// entry for each section and solution.ports one for each port number the sections name. Nothing is
// checked or written to a file here.
std::string formatReport(const Diffuser& diffuser, const Solution& solution) {
    // Nine columns with four decimals, so 0.025 becomes "   0.0250".
    const auto f94 = [](double v) { return formatFixed(v, 9, 4); };
    const auto f104 = [](double v) { return formatFixed(v, 10, 4); };
    const std::string nineBlanks(9, ' ');

    std::string out;
    const auto line = [&out](const std::string& text) {
        out += text;
        out += '\n';
    };
    line(diffuser.title);
    line("");
    line("Number of ports      = " + formatInteger(diffuser.np, 4));
    line("drho/rho             = " + f94(diffuser.drho));
    line("Number of sections   = " + formatInteger(static_cast<long>(diffuser.sections.size()), 4));
    line(diffuser.shape == PortShape::BellMouthed ? "bell" : "sharp");
    line("");
    line("Mannings N           = " + f94(diffuser.manningN));
    line("Desired Q            = " + f94(diffuser.Qd));
    line("Calculated Q         = " + f94(solution.Qcalc));
    line("");
    for (std::size_t i = 0; i < diffuser.sections.size(); ++i) {
        const Section& sec = diffuser.sections[i];
        line("Friction factor F    = " + f94(solution.f[i]) + nineBlanks +
             "Pipe diameter     =" + f94(sec.D));
        line("Length between ports = " + f94(sec.L) + nineBlanks +
             "dz between ports  =" + f94(sec.dz));
        line("Port diameter        = " + f94(sec.d));
        line("");
        line(" Port   Specific    Coeff     Pipe      Port      Port      Port");
        line("number   energy       cd    velocity  velocity discharge  Froude #");
        line("           (m)              (m/sec)   (m/sec)  (m^3/sec)");
        line("");
        line("");
        for (int port = sec.firstPort; port <= sec.lastPort; ++port) {
            // Ports are numbered from 1 through all sections, while the vector starts at 0: port
            // 4, the first of a second section, is ports[3].
            const PortValues& p = solution.ports[static_cast<std::size_t>(port - 1)];
            // A row is 6 + 6 x 10 = 66 characters when the values fit their columns.
            line(formatInteger(port, 6) + f104(p.E) + f104(p.cd) + f104(p.V) +
                 f104(p.portVelocity) + f104(p.q) + f104(p.froude));
        }
        line("");
    }
    return out;
}

}  // namespace quoradex
