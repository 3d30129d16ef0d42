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

namespace {

// What every check looks at: the inputs, the profile and their texts for the messages.
struct CheckContext {
    const CaseInputs& in;
    const AmbientProfile& ambient;
    float profileDepth;
    std::string depthText;
    std::string profileText;
};

// One check of the table: the item a correction changes, whether the inputs fail it, the
// console lines that explain the failure and the rule shown when a correction is declined.
struct Check {
    CheckItem item;
    bool (*fails)(const CheckContext&);
    std::vector<std::string> (*message)(const CheckContext&);
    const char* rule;
};

float effluentOf(const CheckContext& c) {
    return effluentDensity(c.in.si, c.in.ti);
}

float ambientAtPort(const CheckContext& c) {
    return densityAtDepth(c.ambient, c.in.depth);
}

// The profile's surface line comes first because nothing can be corrected without it (the
// ambient density at the port needs the lines above it). A negative port depth puts the
// port above the water and is refused like a zero depth.
constexpr Check kChecks[] = {
    {CheckItem::Surface,
     [](const CheckContext& c) { return c.ambient.lines.front().depth != 0.0f; },
     [](const CheckContext&) -> std::vector<std::string> {
         return {" NO SURFACE DATA FOR THE AMBIENT DENSITY/CURRENT PROFILE.",
                 " WITHOUT THESE DATA, COMPUTATIONAL ERRORS MAY OCCUR.",
                 "MAKE CORRECTIONS TO DATA SET(S) AND REENTER."};
     },
     " THE FIRST AMBIENT LINE MUST BE AT DEPTH 0 (THE SURFACE)."},
    {CheckItem::Flow, [](const CheckContext& c) { return !(c.in.q > 0.0f); },
     [](const CheckContext& c) -> std::vector<std::string> {
         return {" EFFLUENT FLOW (" + numberText(c.in.q, 10, 4) +
                 " CMS) MUST BE GREATER THAN ZERO."};
     },
     " THE EFFLUENT FLOW MUST BE GREATER THAN ZERO."},
    {CheckItem::Ports, [](const CheckContext& c) { return c.in.np < 1; },
     [](const CheckContext& c) -> std::vector<std::string> {
         return {" NUMBER OF PORTS (" + std::to_string(c.in.np) + ") MUST BE AT LEAST 1."};
     },
     " THE NUMBER OF PORTS MUST BE AT LEAST 1."},
    {CheckItem::Diameter, [](const CheckContext& c) { return !(c.in.dia > 0.0f); },
     [](const CheckContext& c) -> std::vector<std::string> {
         return {" PORT DIAMETER (" + numberText(c.in.dia, 10, 4) +
                 " M) MUST BE GREATER THAN ZERO."};
     },
     " THE PORT DIAMETER MUST BE GREATER THAN ZERO."},
    {CheckItem::PortDepth, [](const CheckContext& c) { return c.in.depth <= 0.0f; },
     [](const CheckContext&) -> std::vector<std::string> {
         return {" ZERO DISCHARGE DEPTH NOT ALLOWED, CHANGE PORT DEPTH."};
     },
     " THE PORT DEPTH MUST BE GREATER THAN ZERO."},
    {CheckItem::PortDepth, [](const CheckContext& c) { return c.in.depth > c.profileDepth; },
     [](const CheckContext& c) -> std::vector<std::string> {
         return {" PORT DEPTH (" + c.depthText + " M) IS DEEPER THAN",
                 " THE PROFILE DEPTH (" + c.profileText + " M), CHANGE PORT DEPTH."};
     },
     " THE PORT DEPTH MUST NOT BE DEEPER THAN THE PROFILE DEPTH."},
    {CheckItem::PortDepth,
     [](const CheckContext& c) { return c.in.angle < 0.0f && c.in.depth > c.profileDepth - 1.0f; },
     [](const CheckContext& c) -> std::vector<std::string> {
         return {" FOR A NEGATIVE DISCHARGE ANGLE, THE PORT DEPTH (" + c.depthText + ") MUST BE AT",
                 " LEAST ONE METER LESS THAN THE PROFILE DEPTH (" + c.profileText +
                     " M), CHANGE PORT DEPTH."};
     },
     " FOR A NEGATIVE DISCHARGE ANGLE THE PORT DEPTH MUST BE AT LEAST ONE METER LESS"
     " THAN THE PROFILE DEPTH."},
    {CheckItem::Angle,
     [](const CheckContext& c) { return c.in.angle < -5.0f || c.in.angle > 90.0f; },
     [](const CheckContext& c) -> std::vector<std::string> {
         return {" DISCHARGE ANGLE (" + numberText(c.in.angle, 8, 1) +
                 ") IS NOT IN THE RANGE OF -5 TO 90 DEG"};
     },
     " THE DISCHARGE ANGLE MUST BE FROM -5 TO 90 DEG."},
    {CheckItem::EffluentDensity,
     [](const CheckContext& c) { return !(effluentOf(c) < ambientAtPort(c)); },
     [](const CheckContext& c) -> std::vector<std::string> {
         return {
             " EFFLUENT DENSITY (" + numberText(effluentOf(c), 11, 5) + " G/CM3) MUST BE",
             " LESS THAN THE AMBIENT DENSITY (" + numberText(ambientAtPort(c), 11, 5) + " G/CM3)"};
     },
     " THE EFFLUENT DENSITY MUST BE LESS THAN THE AMBIENT DENSITY AT THE PORT."},
};

}  // namespace

std::optional<CheckFailure> firstFailedCheck(const CaseInputs& in, const AmbientProfile& ambient) {
    const float profileDepth = ambient.lines.back().depth;
    const CheckContext context{in, ambient, profileDepth, numberText(in.depth, 8, 2),
                               numberText(profileDepth, 8, 2)};
    for (const Check& check : kChecks) {
        if (check.fails(context))
            return CheckFailure{check.item, check.message(context), check.rule};
    }
    return std::nullopt;
}

}  // namespace riscol
