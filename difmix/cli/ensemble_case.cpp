// Making the case of each record time.
#include "difmix/cli/ensemble_case.h"

#include <cmath>

#include "difmix/cli/case_edits.h"
#include "difmix/cli/profile_reader.h"

namespace difmix::cli {

double hangOf(double direction, double axis) {
    // fmod keeps the sign of its first argument: direction 30 on an axis of 100 gives -70 and
    // becomes 110, while 280 on the same axis gives 0, the flow along the line the other way.
    double h = std::fmod(direction - axis, 180.0);
    if (h < 0) h += 180.0;
    // -1e-18 + 180 rounds to 180; a direction 180 or 360 degrees below the axis leaves -0, which
    // the result's row would write as "-0".
    return h >= 180.0 || h == 0 ? 0.0 : h;
}

CaseCurrent caseCurrent(const CurrentLine& line, const std::vector<double>& binDepths,
                        const std::array<std::optional<double>, kAmbientRows>& rowDepths,
                        double pdep, double axis) {
    CaseCurrent c;
    for (int r = 0; r < kAmbientRows; ++r)
        if (rowDepths[r]) c.rowSpeeds[r] = speedAtDepth(binDepths, line.speeds, *rowDepths[r]);
    c.portSpeed = speedAtDepth(binDepths, line.speeds, pdep);
    // A direction is taken whole from one bin, since a linear blend does not work on a circle:
    // halfway between 350 and 10 it would give 180, the opposite way.
    c.direction = line.directions[nearestBin(binDepths, pdep)];
    c.hang = hangOf(c.direction, axis);
    return c;
}

namespace {

// The edits that put a cast into the ambient table; the record's current replaces the cast's
// (so its column is left out), and the port current is derived from the table again.
CaseEdits castEdits(const Profile* cast, const CellTable& table) {
    CaseEdits edits;
    if (cast)
        for (const CellAssignment& a : cast->cells)
            if (!kCurrentColumn.contains(a.cell)) edits.cells.push_back(a);
    // Typed values of these two would stand in the way of deriving them from each line's current
    // and angle, so they are emptied. Where they are not typed, no edit is needed.
    for (CellNo c : {kUw, kEspc})
        if (table.state(c) == CellState::Independent)
            edits.cells.push_back({c, "", "", "the case"});
    return edits;
}

std::string speedText(double v, CellNo cell) {
    // A still current is typed as the sheet types a zero current: 1e-5.
    return v == 0 ? std::string("1e-5") : castCellText(v, cell);
}

}  // namespace

std::variant<EnsembleCases, std::string> EnsembleCases::prepare(
    const RecordBytes& record, const std::vector<TimedCast>& casts) {
    EnsembleCases cases;
    // Without casts there is still one base, the case as it stands, and caseAt is called with 0.
    // With casts, base k belongs to casts[k], so an index from castInForce fits both lists.
    const std::size_t count = casts.empty() ? 1 : casts.size();
    for (std::size_t k = 0; k < count; ++k) {
        CaseEditor editor;
        if (!editor.load(record, kOn)) return std::string("the case record is corrupted");
        // castEdits empties a typed espc. Where spc is not typed either, the spacing given by the
        // case would be lost with it, so such a case is refused before the edits.
        if (editor.table().state(kEspc) == CellState::Independent &&
            editor.table().state(kSpc) != CellState::Independent)
            return std::string(
                "the case gives the reduced spacing espc but not the port spacing spc, so the "
                "current's direction cannot change it: type spc instead");
        const Profile* cast = casts.empty() ? nullptr : &casts[k].profile;
        if (auto problem = editor.apply(castEdits(cast, editor.table()), kOn))
            return casts.empty()
                       ? *problem
                       : "the cast of line " + std::to_string(casts[k].line) + ": " + *problem;
        auto bytes = editor.record();
        if (auto* problem = std::get_if<std::string>(&bytes)) return *problem;
        Base base;
        base.table.build();
        if (decodeCase(std::get<RecordBytes>(bytes), base.table, base.config, base.previous) !=
            RecordStatus::Ok)
            return std::string("the case record is corrupted");
        // The base holds the decoded record with its typed cells; depths may be derived ones, so
        // they and the port depth are read from the editor's table instead.
        const CellTable& derived = editor.table();
        // Counts the cells caseAt will leave typed: the case's own outside the current column, one
        // current per row with a known depth, and hang and farv where the first group does not
        // hold them already. With 40 typed cells, 6 depths and neither hang nor farv typed that
        // makes 48.
        int typed = 0;
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const auto cell = static_cast<CellNo>(c);
            if (base.table.state(cell) == CellState::Independent && !kCurrentColumn.contains(cell))
                ++typed;
        }
        for (int r = 1; r <= kAmbientRows; ++r) {
            if (!derived.isKnown(depthCell(r))) continue;
            base.depths[static_cast<std::size_t>(r - 1)] = derived.value(depthCell(r));
            ++typed;
        }
        typed += base.table.state(kHang) == CellState::Independent ? 0 : 1;
        typed += base.table.state(kFarv) == CellState::Independent ? 0 : 1;
        if (typed > kMaxRecordIndependents)
            return "with the record's currents the case has " + std::to_string(typed) +
                   " typed cells, more than the 69 a case record holds";
        if (!derived.isKnown(kPdep)) return std::string("the case has no port depth pdep");
        base.pdep = derived.value(kPdep);
        cases.bases_.push_back(std::move(base));
    }
    return cases;
}

RecordBytes EnsembleCases::caseAt(std::size_t cast, const CurrentLine& line,
                                  const std::vector<double>& binDepths, double axis,
                                  CaseCurrent* used) const {
    const Base& base = bases_.at(cast);
    const CaseCurrent current = caseCurrent(line, binDepths, base.depths, base.pdep, axis);
    // Each call works on its own copy of the table, so the base stays as prepared for the next
    // record line and for the other jobs.
    CellTable table = base.table;
    const auto type = [&](CellNo cell, std::string text) {
        table.setText(cell, text);
        table.loadState(cell, text.empty() ? CellState::Empty : CellState::Independent);
    };
    for (int r = 1; r <= kAmbientRows; ++r) {
        const auto& speed = current.rowSpeeds[static_cast<std::size_t>(r - 1)];
        // A row without a depth gets an empty text and the state Empty, which also clears a
        // current the stored case had in that row.
        type(currentCell(r), speed ? speedText(*speed, currentCell(r)) : std::string());
    }
    type(kHang, castCellText(current.hang, kHang));
    type(kFarv, speedText(current.portSpeed, kFarv));
    if (used) *used = current;
    return encodeCase(table, base.config, base.previous);
}

}  // namespace difmix::cli
