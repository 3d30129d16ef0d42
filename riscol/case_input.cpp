// A case's values copied into the input structs of the checks and of the integration.
#include "riscol/case_input.h"

namespace riscol {

CaseInputs caseInputs(const UdfCase& c) {
    CaseInputs in{c.q, c.np, c.dia, c.space, c.angle, c.depth, c.si, c.ti};
    if (in.np == 1) in.space = kSinglePortSpacing;
    return in;
}

PlumeInput plumeInput(const UdfCase& c, const CaseInputs& in) {
    PlumeInput pi;
    pi.q = in.q;
    pi.np = in.np;
    pi.dia = in.dia;
    pi.angle = in.angle;
    pi.depth = in.depth;
    pi.space = in.space;
    pi.printInterval = c.printInterval;
    pi.effluentDensity = effluentDensity(in.si, in.ti);
    pi.ambient = &c.ambient;
    return pi;
}

}  // namespace riscol
