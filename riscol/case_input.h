// From a case read from the UDF to what the checks and the plume integration take: the one
// place where the program and the fuzz target turn a case into a computation.
#pragma once

#include "riscol/checks.h"
#include "riscol/plume.h"
#include "riscol/udf_reader.h"

namespace riscol {

// The inputs of a case as read, with the spacing of a single port set to its default: one
// port has no neighbours to merge with.
CaseInputs caseInputs(const UdfCase& c);

// What the integration needs of a case whose profile is prepared and whose inputs (after
// corrections and changes) passed the checks. Keeps a pointer to the case's profile.
PlumeInput plumeInput(const UdfCase& c, const CaseInputs& in);

}  // namespace riscol
