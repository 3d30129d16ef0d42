// The report file ("hyd.ex"): the diffuser, the desired and calculated flow,
// and for each section its pipe data and a table of the ports.
#pragma once

#include <string>

#include "quoradex/diffuser.h"
#include "quoradex/hydraulics.h"

namespace quoradex {

// The whole report, lines ending in LF.
std::string formatReport(const Diffuser& diffuser, const Solution& solution);

}  // namespace quoradex
