// The table of models and the rules by which each refuses a case.
#include "difmix/run/run_models.h"

#include <array>

namespace difmix {
namespace {

std::optional<std::string_view> tdCannotRun(const CellTable& table) {
    if (!tdCellsComplete(table)) return kIncompleteBlocks;
    return std::nullopt;
}

ModelRun runTdModel(const CellTable& table, const Config& config, int /*caseIndex*/, RunIo& io,
                    const TdRunOptions& options) {
    ModelRun r;
    r.td = runTd(table, config, io, options);
    r.aborted = r.td->aborted;
    return r;
}

std::string_view keyWait(const CellTable& table) {
    return tdCellsComplete(table) ? std::string_view(" ~<key~>") : std::string_view();
}

std::optional<std::string_view> nkgCannotRun(const CellTable& table) {
    // NKG is a multiport model: two ports are refused as well as one.
    if (!(table.value(kNp) > 2)) return kNkgPorts;
    return std::nullopt;
}

ModelRun runNkgModel(const CellTable& table, const Config& config, int caseIndex, RunIo& io,
                     const TdRunOptions& /*options*/) {
    ModelRun r;
    r.nkg = nkg::runNkg(table, config, caseIndex, io);
    return r;  // NKG has no steps to interrupt
}

// NKG's own inputs decide whether it ran and wrote to the screen, not TD's: a case it ran on
// keeps its block (or its refusal) and the far field on the screen until a key.
std::string_view nkgWait(const CellTable& table) {
    const double decay = table.value(kDcay);
    if (table.isKnown(kDcay) && decay != 0) return kNkgDecayNote;
    if (!nkgCannotRun(table)) return " ~<key~>";
    return keyWait(table);
}

constexpr std::array<RunModel, 2> kModels = {{
    {"TD", "td", tdCannotRun, runTdModel, keyWait},
    {"NKG", "nkg", nkgCannotRun, runNkgModel, nkgWait},
}};

}  // namespace

const RunModel& tdModel() {
    return kModels[0];
}

const RunModel& nkgModel() {
    return kModels[1];
}

std::span<const RunModel> modelTable() {
    return kModels;
}

const RunModel* findRunModel(std::string_view key) {
    for (const RunModel& m : kModels)
        if (m.key == key) return &m;
    return nullptr;
}

}  // namespace difmix
