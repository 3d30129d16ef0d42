// The NKG run: colours, the block or its refusal, the wait before the far field, the far field.
#include "difmix/nkg/run_nkg.h"

#include <cmath>

#include "difmix/base/physical_constants.h"

namespace difmix::nkg {

namespace {

// A cell's value, or 0 when it is empty: an unknown concentration adds no pollutant, an
// unknown decay rate takes none away.
double valueOrZero(const CellTable& cells, CellNo c) {
    return cells.isKnown(c) ? cells.value(c) : 0.0;
}

}  // namespace

FarFieldStart farFieldStart(const CellTable& cells, const NkgResult& r) {
    const double ca = valueOrZero(cells, concCell(1));
    const double echi = valueOrZero(cells, kEchi);
    // Mass of effluent per unit of dilution. The far field's dilutions and concentrations
    // scale out K, so a port velocity that is unknown or 0 only needs some finite K.
    double K = r.n * kPi * r.d * r.d * r.d * (cells.value(kDen) + 1000) / (4 * cells.value(kVel));
    if (!cells.isKnown(kVel) || !std::isfinite(K) || !(K > 0)) K = 1;
    FarFieldStart start;
    start.ambientConc = ca;
    start.dilution = r.Sfa;
    start.referenceMass = K;
    start.mass = K * r.Sfa;
    start.pollutantMass = K * echi + K * ca * (r.Sfa - 1);
    start.width = r.n * cells.value(kEspc);
    start.startX = r.xi;
    return start;
}

FarFieldSettings farFieldSettings(const CellTable& cells, const Config& config) {
    FarFieldSettings settings;
    settings.fard = cells.value(kFard);
    settings.farv = cells.value(kFarv);
    settings.dinc = cells.value(kDinc);
    settings.dmax = cells.value(kDmax);
    settings.cellsKnown = cells.isKnown(kFard) && cells.isKnown(kFarv) && cells.isKnown(kDinc) &&
                          cells.isKnown(kDmax);
    settings.decayPerSecond = valueOrZero(cells, kDcay) / kSecondsPerDay;
    settings.askStart = config.brooksInput == 'R';
    return settings;
}

NkgRunReport runNkg(const CellTable& cells, const Config& config, int caseIndex, RunIo& io) {
    OutputSink& out = io.out;
    MessageSide& messages = io.messages;
    RunScreen& screen = io.screen;
    NkgRunReport report;
    screen.setColours(15, 1);  // white on blue
    screen.clearScreen();

    const NkgOutcome outcome = computeNkg(cells, &messages);
    if (outcome.reason) {
        report.reason = outcome.reason;
        out.line(std::string(kIncompatiblePrefix) + std::string(reasonText(*outcome.reason)));
        return report;
    }
    const NkgResult& r = outcome.result;
    report.result = r;
    writeNkgBlock(r, caseIndex + 1, cells.title(), out, screen);
    if (r.extrapolated) report.warnings.emplace_back(kExtrapolatedText);
    if (r.truncated) report.warnings.push_back(cautionText(r.steps));

    if (out.isScreen()) messages.askKey(kFarFieldKeyPrompt, false);
    out.line("");

    const FarFieldSettings settings = farFieldSettings(cells, config);
    if (!settings.cellsKnown || cells.value(kUw) == 0 || settings.farv == 0) {
        report.farFieldNote = settings.farv == 0 ? kNoFarVelocity : kFarFieldMissing;
    } else if (!cells.isKnown(kEspc)) {
        report.farFieldNote = kNoReducedSpacing;
    }
    if (!report.farFieldNote.empty()) {
        out.line(report.farFieldNote);
        return report;
    }
    report.farField = farField(farFieldStart(cells, r), settings, out, messages, screen);
    return report;
}

}  // namespace difmix::nkg
