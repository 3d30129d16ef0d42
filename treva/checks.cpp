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

// One check: `fails` tells whether the case fails it, `report` shows the message and
// `correct` reads the new values (false when the console ended). Returns false when the
// checks cannot go on (declined or console ended).
template <typename Fails, typename Report, typename Correct>
bool check(CheckItem item, CheckOutcome& out, batch::Console& console, Fails fails, Report report,
           Correct correct) {
    while (fails()) {
        out.anyFailed = true;
        out.failed[static_cast<std::size_t>(item)] = true;
        report();
        const Answer a = wantCorrection(console);
        if (a == Answer::No) {
            out.declined = item;
            return false;
        }
        if (a == Answer::Ended || !correct()) {
            out.consoleEnded = true;
            return false;
        }
        out.corrected[static_cast<std::size_t>(item)] = true;
    }
    return true;
}

// The checks that offer a correction, in their order; stops at the first declined one.
// Returns whether all of them passed (the outcome records why not).
bool runCorrectableChecks(TrevaCase& k, batch::Console& console, CheckOutcome& out) {
    const float profileDepth = k.ambient.back().depth;
    auto readPortDepth = [&] {
        const auto v = newValue(console, " NEW VALUE? ");
        if (v) k.pdep = *v;
        return v.has_value();
    };
    // The port must lie below the surface and within the profile. Both conditions are
    // checked again after every new value, so a correction cannot bring back a depth
    // that an earlier question already refused. A negative depth is above the water
    // and fails like a zero depth.
    const bool portOk = check(
        CheckItem::PortDepth, out, console,
        [&] { return !(k.pdep > 0.0f) || k.pdep > profileDepth; },
        [&] {
            out.failedPortDepth = k.pdep;
            if (!(k.pdep > 0.0f)) {
                console.say(" ZERO DISCHARGE DEPTH NOT ALLOWED.");
            } else {
                console.say(" PORT DEPTH (" + formatF(k.pdep, 6, 2) + " M) IS DEEPER THAN");
                console.say(" THE PROFILE DEPTH (" + formatF(profileDepth, 6, 2) + " M).");
            }
        },
        readPortDepth);
    if (!portOk) return false;

    const bool angleOk = check(
        CheckItem::Angle, out, console, [&] { return k.hang < 0.0f || k.hang > 180.0f; },
        [&] {
            console.say(
                " CURRENT ANGLE RELATIVE TO THE DIFFUSER IS NOT IN THE RANGE OF 0 TO 180 DEG");
        },
        [&] {
            const auto v = newValue(console, " NEW VALUE? ");
            if (v) k.hang = *v;
            return v.has_value();
        });
    if (!angleOk) return false;

    const bool portsOk = check(
        CheckItem::Ports, out, console, [&] { return k.np < 2; },
        [&] { console.say(" MODEL REQUIRES TWO OR MORE PORTS"); },
        [&] {
            const auto v = console.askInteger(" NEW VALUE? ", 4, batch::kCorrectionMistake);
            if (v) k.np = *v;
            return v.has_value();
        });
    if (!portsOk) return false;

    return check(
        CheckItem::Density, out, console,
        [&] { return effluentDensity(k.s, k.t) > checkDensityAtPort(k.ambient, k.pdep); },
        [&] {
            const float x = effluentDensity(k.s, k.t);
            const float y = checkDensityAtPort(k.ambient, k.pdep);
            console.say(" EFFLUENT DENSITY (" + formatF(x, 7, 5) + " G/CM3) IS GREATER");
            console.say(" THAN THE AMBIENT DENSITY (" + formatF(y, 7, 5) + " G/CM3)");
        },
        [&] {
            if (k.t != 0.0f) {
                const auto t = newValue(console, " NEW TEMP VALUE? ");
                if (!t) return false;
                const auto s = newValue(console, " NEW SAL VALUE? ");
                if (!s) return false;
                k.t = *t;
                k.s = *s;
                return true;
            }
            const auto d = newValue(console, " NEW DENSITY VALUE? ");
            if (d) k.s = *d;
            return d.has_value();
        });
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
        for (const std::string_view line : kSurfaceDataLines) console.say(line);
    }
    return out;
}

}  // namespace treva
