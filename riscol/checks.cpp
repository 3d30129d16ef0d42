// Input checks. The profile's surface line is checked first because nothing can be
// corrected without it (the ambient density at the port needs the lines above it).
#include "riscol/checks.h"

#include "fixedio/fortran_format.h"

namespace riscol {

std::string numberText(double value, int w, int d) {
    std::string text = fixedio::formatF(value, w, d);
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}

std::optional<CheckFailure> firstFailedCheck(const CaseInputs& in, const AmbientProfile& ambient) {
    const auto& lines = ambient.lines;
    const float profileDepth = lines.back().depth;
    const std::string depthText = numberText(in.depth, 8, 2);
    const std::string profileText = numberText(profileDepth, 8, 2);
    if (lines.front().depth != 0.0f) {
        return CheckFailure{CheckItem::Surface,
                            {" NO SURFACE DATA FOR THE AMBIENT DENSITY/CURRENT PROFILE.",
                             " WITHOUT THESE DATA, COMPUTATIONAL ERRORS MAY OCCUR.",
                             "MAKE CORRECTIONS TO DATA SET(S) AND REENTER."},
                            " THE FIRST AMBIENT LINE MUST BE AT DEPTH 0 (THE SURFACE)."};
    }
    if (!(in.q > 0.0f)) {
        return CheckFailure{
            CheckItem::Flow,
            {" EFFLUENT FLOW (" + numberText(in.q, 10, 4) + " CMS) MUST BE GREATER THAN ZERO."},
            " THE EFFLUENT FLOW MUST BE GREATER THAN ZERO."};
    }
    if (in.np < 1) {
        return CheckFailure{
            CheckItem::Ports,
            {" NUMBER OF PORTS (" + std::to_string(in.np) + ") MUST BE AT LEAST 1."},
            " THE NUMBER OF PORTS MUST BE AT LEAST 1."};
    }
    if (!(in.dia > 0.0f)) {
        return CheckFailure{
            CheckItem::Diameter,
            {" PORT DIAMETER (" + numberText(in.dia, 10, 4) + " M) MUST BE GREATER THAN ZERO."},
            " THE PORT DIAMETER MUST BE GREATER THAN ZERO."};
    }
    // A negative depth puts the port above the water: refused like a zero depth.
    if (in.depth <= 0.0f) {
        return CheckFailure{CheckItem::PortDepth,
                            {" ZERO DISCHARGE DEPTH NOT ALLOWED, CHANGE PORT DEPTH."},
                            " THE PORT DEPTH MUST BE GREATER THAN ZERO."};
    }
    if (in.depth > profileDepth) {
        return CheckFailure{CheckItem::PortDepth,
                            {" PORT DEPTH (" + depthText + " M) IS DEEPER THAN",
                             " THE PROFILE DEPTH (" + profileText + " M), CHANGE PORT DEPTH."},
                            " THE PORT DEPTH MUST NOT BE DEEPER THAN THE PROFILE DEPTH."};
    }
    if (in.angle < 0.0f && in.depth > profileDepth - 1.0f) {
        return CheckFailure{
            CheckItem::PortDepth,
            {" FOR A NEGATIVE DISCHARGE ANGLE, THE PORT DEPTH (" + depthText + ") MUST BE AT",
             " LEAST ONE METER LESS THAN THE PROFILE DEPTH (" + profileText +
                 " M), CHANGE PORT DEPTH."},
            " FOR A NEGATIVE DISCHARGE ANGLE THE PORT DEPTH MUST BE AT LEAST ONE METER LESS"
            " THAN THE PROFILE DEPTH."};
    }
    if (in.angle < -5.0f || in.angle > 90.0f) {
        return CheckFailure{CheckItem::Angle,
                            {" DISCHARGE ANGLE (" + numberText(in.angle, 8, 1) +
                             ") IS NOT IN THE RANGE OF -5 TO 90 DEG"},
                            " THE DISCHARGE ANGLE MUST BE FROM -5 TO 90 DEG."};
    }
    const float effluent = effluentDensity(in.si, in.ti);
    const float ambientAtPort = densityAtDepth(ambient, in.depth);
    if (!(effluent < ambientAtPort)) {
        return CheckFailure{
            CheckItem::EffluentDensity,
            {" EFFLUENT DENSITY (" + numberText(effluent, 11, 5) + " G/CM3) MUST BE",
             " LESS THAN THE AMBIENT DENSITY (" + numberText(ambientAtPort, 11, 5) + " G/CM3)"},
            " THE EFFLUENT DENSITY MUST BE LESS THAN THE AMBIENT DENSITY AT THE PORT."};
    }
    return std::nullopt;
}

}  // namespace riscol
