// Building the cell table from the catalogue and keeping the cell sets in step with the states.
#include "difmix/cases/cell_table.h"

#include <cmath>

#include "difmix/base/number_format.h"

namespace difmix {

namespace {

void fillFromCatalogue(CellDescriptor& d, const VariableInfo& info) {
    d.upper = info.upper;
    d.lower = info.lower;
    d.label = info.label;
    for (std::size_t i = 0; i < d.units.size(); ++i) d.units[i] = info.units[i];
}

// The density cells carry two more digits: sigma-t differences of 0.01 matter.
bool hasSixDigits(int cell) {
    return cell == kDen || cell == kDena || kDensityColumn.contains(cell);
}

}  // namespace

CellTable::CellTable() {
    values_.fill(kSentinel);
    // Placing the cells: the position code gives the label column and the value row.
    for (int c = 0; c <= kLastCell; ++c) {
        const ScreenPlace p = placeOf(static_cast<CellNo>(c));
        descriptors_[c].column = p.column;
        descriptors_[c].row = p.row;
    }
}

void CellTable::setText(CellNo c, std::string_view text) {
    const std::size_t limit = c == kOn ? kMaxTitle : kMaxCellText;
    entries_.at(c).text = std::string(text.substr(0, limit));
}

void CellTable::build() {
    // The title and the terminator have no label, bounds or units.
    for (CellNo v : {kOn, kOff}) {
        CellDescriptor& d = descriptors_[v];
        d.upper.clear();
        d.lower.clear();
        d.label.clear();
        for (auto& u : d.units) u.clear();
    }
    // Every other cell from the catalogue; the ambient table's labels and default text sit on
    // the first row of each column only, which the catalogue already says.
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        if (c == kHalt) continue;
        fillFromCatalogue(descriptors_[c], kCatalogue[c]);
        entries_[c].text = std::string(kCatalogue[c].defaultText);
    }
    // Values from texts; precisions and widths to their defaults.
    for (int c = 0; c <= kOff; ++c) {
        const auto cell = static_cast<CellNo>(c);
        const std::string& text = entries_[c].text;
        const std::optional<double> v = text.empty() ? std::nullopt : parseReal(text);
        if (v) {
            setValue(cell, *v);
            setCellState(cell, CellState::Independent);
        } else {
            clearValue(cell);
            setCellState(cell, CellState::Empty);
        }
        descriptors_[c].width = c == kOn ? kTitleFieldWidth : kCellFieldWidth;
        entries_[c].precision = hasSixDigits(c) ? 6 : kDefaultPrecision;
    }
    if (output_.empty()) output_ = CellSet{kPdep, kDia, kEchi, kDil, kX};
    // The hidden TD results borrow the title's, dena's and pdep's descriptors (and values) as
    // they are at this moment.
    const std::array<std::pair<VarNo, VarNo>, 5> hidden = {
        {{kDil, kOn}, {kCLco, kOn}, {kTime, kOn}, {kDrho, kDena}, {kX, kPdep}}};
    for (auto [v, source] : hidden) {
        descriptors_[v] = descriptors_[source];
        descriptors_[v].label = kCatalogue[v].label;
        values_[v] = values_[source];
    }
    CellDescriptor& halt = descriptors_[kHalt];
    halt.label = kCatalogue[kHalt].label;
    halt.upper.clear();
    halt.lower.clear();
    halt.units = descriptors_[kRdia].units;
    haltVariable_ = kDefaultHaltVariable;
    haltRelation_ = kDefaultHaltRelation;
}

void CellTable::setCellState(CellNo c, CellState s) {
    if (frozen_) return;
    states_.at(c) = s;
    switch (s) {
        case CellState::Independent:
            independent_.insert(c);
            known_.insert(c);
            break;
        case CellState::Dependent:
            independent_.erase(c);
            known_.insert(c);
            break;
        case CellState::Pending:
        case CellState::Empty:
            independent_.erase(c);
            known_.erase(c);
            entries_[c].text.clear();
            break;
    }
    if (observer_) observer_->cellStateChanged(c, s);
}

bool CellTable::setHaltVariable(VarNo v) {
    if (!isHaltVariable(v)) return false;
    haltVariable_ = v;
    descriptors_[kHalt].label = descriptors_[v].label;
    descriptors_[kHalt].units = descriptors_[v].units;
    return true;
}

bool CellTable::setHaltRelation(int relation) {
    if (relation < 0 || relation >= static_cast<int>(kRelationTexts.size())) return false;
    haltRelation_ = relation;
    return true;
}

void restoreCellStates(CellTable& table) {
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        const std::string text = table.text(cell);  // the state change may empty it
        table.setCellState(cell, table.state(cell));
        // A number beyond the largest Real is no value a cell can hold (rounding would make it
        // infinite): it counts as unconvertible, like any other text that is not a number.
        const std::optional<double> v = parseReal(text);
        table.setValue(cell, v && std::fabs(*v) <= kReal48Max ? *v : 0.0);
    }
}

void clearNonIndependent(CellTable& table) {
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        if (table.state(cell) == CellState::Independent) continue;
        table.setCellState(cell, CellState::Empty);
        table.clearValue(cell);
    }
}

}  // namespace difmix
