// Each failed check shows its message and offers a correction; the new value is checked
// again. Declining a correction ends the checks except the surface-data check, which
// needs no answer and always runs.
#include "treva/checks.h"

#include <string>

#include "fixedio/fortran_format.h"
#include "treva/line_plume.h"

namespace treva {
namespace {

using fixedio::formatF;

enum class Answer { Yes, No, Ended };

Answer wantCorrection(batch::Console& console) {
    const auto yes =
        console.askYesNo(" WANT TO MAKE CORRECTION? YES/NO ", batch::kCorrectionMistake);
    if (!yes) return Answer::Ended;
    return *yes ? Answer::Yes : Answer::No;
}

// A new value read from the first 7 columns of the answer.
std::optional<float> newValue(batch::Console& console, std::string_view question) {
    return console.askReal(question, 7, batch::kCorrectionMistake);
}

// One check of the table: whether the case fails it, the message shown for a failure and the
// question that reads the new value (false when the console ended).
struct Check {
    CheckItem item;
    bool (*fails)(const TrevaCase&);
    void (*report)(const TrevaCase&, CheckOutcome&);
    bool (*correct)(TrevaCase&, batch::Console&);
};

// Runs one check until it passes; false when the checks cannot go on (declined or console
// ended).
bool runCheck(const Check& c, TrevaCase& k, batch::Console& console, CheckOutcome& out) {
    while (c.fails(k)) {
        out.anyFailed = true;
        out.failed[static_cast<std::size_t>(c.item)] = true;
        out.message.clear();
        c.report(k, out);
        for (const std::string& line : out.message) console.say(line);
        const Answer a = wantCorrection(console);
        if (a == Answer::No) {
            out.declined = c.item;
            return false;
        }
        if (a == Answer::Ended || !c.correct(k, console)) {
            out.consoleEnded = true;
            return false;
        }
        out.corrected[static_cast<std::size_t>(c.item)] = true;
    }
    return true;
}

bool readInto(float& value, batch::Console& console, std::string_view question) {
    const auto v = newValue(console, question);
    if (v) value = *v;
    return v.has_value();
}

float profileDepth(const TrevaCase& k) {
    return k.ambient.back().depth;
}

// The port must lie below the surface and within the profile. Both conditions are checked
// again after every new value, so a correction cannot bring back a depth that an earlier
// question already refused. A negative depth is above the water and fails like a zero depth.
bool portDepthFails(const TrevaCase& k) {
    return !(k.pdep > 0.0f) || k.pdep > profileDepth(k);
}

void reportPortDepth(const TrevaCase& k, CheckOutcome& out) {
    out.failedPortDepth = k.pdep;
    if (!(k.pdep > 0.0f)) {
        out.message = {" ZERO DISCHARGE DEPTH NOT ALLOWED."};
        return;
    }
    out.message = {" PORT DEPTH (" + formatF(k.pdep, 6, 2) + " M) IS DEEPER THAN",
                   " THE PROFILE DEPTH (" + formatF(profileDepth(k), 6, 2) + " M)."};
}

bool densityFails(const TrevaCase& k) {
    return effluentDensity(k.s, k.t) > checkDensityAtPort(k.ambient, k.pdep);
}

void reportDensity(const TrevaCase& k, CheckOutcome& out) {
    out.message = {
        " EFFLUENT DENSITY (" + formatF(effluentDensity(k.s, k.t), 7, 5) + " G/CM3) IS GREATER",
        " THAN THE AMBIENT DENSITY (" + formatF(checkDensityAtPort(k.ambient, k.pdep), 7, 5) +
            " G/CM3)"};
}

// The effluent by temperature and salinity, or by its density when its temperature is 0.
bool correctDensity(TrevaCase& k, batch::Console& console) {
    if (k.t == 0.0f) return readInto(k.s, console, " NEW DENSITY VALUE? ");
    const auto t = newValue(console, " NEW TEMP VALUE? ");
    if (!t) return false;
    const auto s = newValue(console, " NEW SAL VALUE? ");
    if (!s) return false;
    k.t = *t;
    k.s = *s;
    return true;
}

// The checks that offer a correction, in their order.
constexpr Check kChecks[] = {
    {CheckItem::PortDepth, portDepthFails, reportPortDepth,
     [](TrevaCase& k, batch::Console& c) { return readInto(k.pdep, c, " NEW VALUE? "); }},
    {CheckItem::Angle, [](const TrevaCase& k) { return k.hang < 0.0f || k.hang > 180.0f; },
     [](const TrevaCase&, CheckOutcome& out) {
         out.message = {
             " CURRENT ANGLE RELATIVE TO THE DIFFUSER IS NOT IN THE RANGE OF 0 TO 180 DEG"};
     },
     [](TrevaCase& k, batch::Console& c) { return readInto(k.hang, c, " NEW VALUE? "); }},
    {CheckItem::Ports, [](const TrevaCase& k) { return k.np < 2; },
     [](const TrevaCase&, CheckOutcome& out) {
         out.message = {" MODEL REQUIRES TWO OR MORE PORTS"};
     },
     [](TrevaCase& k, batch::Console& c) {
         const auto v = c.askInteger(" NEW VALUE? ", 4, batch::kCorrectionMistake);
         if (v) k.np = *v;
         return v.has_value();
     }},
    {CheckItem::Density, densityFails, reportDensity, correctDensity},
};

// Stops at the first declined correction; returns whether all checks passed (the outcome
// records why not).
bool runCorrectableChecks(TrevaCase& k, batch::Console& console, CheckOutcome& out) {
    for (const Check& c : kChecks) {
        if (!runCheck(c, k, console, out)) return false;
    }
    return true;
}

}  // namespace

CheckOutcome runChecks(TrevaCase& kase, batch::Console& console) {
    CheckOutcome out;
    if (kase.ambient.empty()) {
        out.noSurfaceData = true;
        return out;
    }
    if (!runCorrectableChecks(kase, console, out) && out.consoleEnded) return out;
    if (kase.ambient.front().depth != 0.0f) {
        out.anyFailed = true;
        out.noSurfaceData = true;
        // Behind the message of a declined correction, which is the first reason.
        if (!out.declined) out.message.clear();
        out.message.insert(out.message.end(), kSurfaceDataLines.begin(), kSurfaceDataLines.end());
        for (const std::string_view line : kSurfaceDataLines) console.say(line);
    }
    return out;
}

}  // namespace treva
