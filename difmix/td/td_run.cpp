// The TD run driver and its output table.
#include "difmix/td/td_run.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/nonlinear_ambient.h"

namespace difmix {

namespace {

constexpr std::size_t kRowWidth = 77;
constexpr std::size_t kEventWrap = 79;
constexpr std::string_view kRunning = kTdRunningPrompt;
constexpr std::string_view kQuitQuestion = "~Quit (or ~<esc~>), all others to continue";
constexpr std::string_view kLeaving = "Leaving defined depth range ";
constexpr std::string_view kNoEntrainment =
    "TD stopped: the element entrains nothing (asp coeff 0 in still water?)";
constexpr std::string_view kNotANumber = "TD stopped: a result is not a number";
constexpr std::string_view kStepLimit =
    "TD stopped after 100000 steps without reaching a stop criterion";
constexpr std::string_view kNotMerged = "Plumes not merged, Brooks method may be invalid.";
constexpr std::string_view kNoFarVel = "No farfield prediction when far vel = 0.";
constexpr std::string_view kNoFarCells =
    "No farfield prediction; far dif, far inc, far dis, or far vel defined?";
constexpr std::string_view kBottomGeometry =
    "bottom geometry consistent?  Try increasing port elev and/or ambient depth";

// Anything at or below kSentinel counts as empty. A NaN fails the comparison too, so it also reads
// as empty; finiteState has to catch it before a row is printed.
bool hasValue(double v) {
    return v > kSentinel;
}

std::string cellName(CellNo c) {
    return removeBlanks(kCatalogue[c].shortName);
}

std::string emptyCellLine(CellNo c) {
    return "NO GO, cell " + cellName(c) + " is empty.";
}

// `a` is the element's value and `b` the value of the kHalt cell. With relation 1, 5.2 against 5
// holds and 4.9 does not. Relations 0 and 5 compare doubles exactly, so a stepped value that jumps
// over `b` never equals it. An unknown code never holds.
bool relationHolds(int relation, double a, double b) {
    switch (relation) {
        case 0:
            return a == b;
        case 1:
            return a >= b;
        case 2:
            return a > b;
        case 3:
            return a <= b;
        case 4:
            return a < b;
        case 5:
            return a != b;
        default:
            return false;
    }
}

// The run's destination and dialogue with the caller's options beside them.
struct TdIo : RunIo {
    TdObserver* observer;
    bool keepRows;
    bool text;  // the destination keeps the table: false skips formatting it
};

class TdRunner {
  public:
    TdRunner(const CellTable& table, const Config& config, RunIo& io, const TdRunOptions& options)
        : table_(table),
          config_(config),
          io_{io, options.observer, options.keepRows, !io.out.discards()} {
        surfaceMode_ = table.title().starts_with("^Z");
        table.outputVariables().forEach([&](int v) {
            if ((v >= kFirstCell && v <= kLastCell) || (v >= kDil && v <= kX))
                outputs_.push_back(static_cast<VarNo>(v));
        });
        const double f = std::round(table.value(kIfrq));
        printEvery_ = f >= 1 && f < 2e9 ? static_cast<long>(f) : 1;
        haltSet_ = table.state(kHalt) == CellState::Independent;
    }

    TdRunResult run();

  private:
    // What one step of the loop came to.
    enum class Step {
        Going,   // the stop checks decide
        Left,    // the element left the depths of the table: no far field unless the flags say so
        Failed,  // a stop without a far field (no entrainment, not a number)
    };

    bool begin();
    std::optional<std::string> refusal(bool nonlinear, const AmbientOrError& ambient) const;
    Step advance();
    Step leaveDepthRange();
    bool printWanted(bool haltNow) const;
    void checkKeys();
    bool stopped();
    bool halt() const;
    bool printRow();
    void printHeader();
    void appendRowText();
    void appendEvents(std::string& row, std::vector<std::string>* events);
    void emit(std::string& row);
    void stopWith(TdStop stop, std::string_view line);
    void end(bool failed);
    bool farFieldStarts() const;
    void handOverToFarField();

    const CellTable& table_;
    const Config& config_;
    TdIo io_;
    TdElement element_;
    AmbientProfile ambient_;
    TdRunResult result_;
    std::vector<VarNo> outputs_;
    std::string row_;  // the row being printed, its buffer kept for the next
    long printEvery_ = 1;
    bool haltSet_ = false;
    bool surfaceMode_ = false;
    bool surfaceReported_ = false;
    bool quit_ = false;
    bool haltNow_ = false;  // the halt condition after the last step
    int maxReversals_ = 1;
};

// Returns the first reason not to run, or nothing. It relies on ambient_ having been filled from
// the same reading as `ambient`. The element has already been started by then, but a refused case
// never steps it.
std::optional<std::string> TdRunner::refusal(bool nonlinear, const AmbientOrError& ambient) const {
    if (ambient.error) return ambient.error;
    for (CellNo c : {kVel, kDia, kEspc})
        if (!(table_.value(c) > 0)) return "NO GO, " + cellName(c) + " must be above 0.";
    if (nonlinear)
        for (CellNo c : {kS, kT})
            if (!table_.isKnown(c)) return emptyCellLine(c);
    // A port below the deepest row runs and leaves the table at its first step; a table of one
    // depth has no bracket to read anywhere.
    if (ambient_.rows < 2) return emptyCellLine(depthCell(2));
    return std::nullopt;
}

// Compares the element's current value, not the one in the case table, with the limit typed in the
// case.
bool TdRunner::halt() const {
    return haltSet_ && relationHolds(table_.haltRelation(), element_.cell(table_.haltVariable()),
                                     table_.value(kHalt));
}

void TdRunner::emit(std::string& row) {
    io_.out.line(row);
    row.clear();
}

void TdRunner::appendEvents(std::string& row, std::vector<std::string>* events) {
    TdEvents& ev = element_.events();
    TdVariables& r = element_.vars();
    auto add = [&](std::string_view text) {
        if (events) events->emplace_back(text);
        if (!io_.text) return;
        const std::string piece = " -> " + std::string(text);
        if (row.size() + piece.size() > kEventWrap) emit(row);
        row += piece;
        if (row.size() > kRowWidth) row.resize(kRowWidth);
    };
    if (ev.trap) add("trap level");
    if (ev.surface && !surfaceReported_) add(surfaceMode_ ? "bank(s) reached" : "surface hit");
    if (ev.bottom) add("bottom hit");
    if (ev.reversal) {
        add("local maximum rise or fall");
        r.z1 = r.z2;
        r.d1 = r.d2;
        r.z2 = element_.cell(kPdep);
        r.d2 = element_.cell(kDia);
    }
    const double fr = element_.cell(kFr);
    if (r.step == 1 && hasValue(fr) && std::fabs(fr) < 1)
        add("absolute value Froude # < 1, potential diffuser intrusion");
    if (ev.merging) add(surfaceMode_ ? "surface reflection begins" : "merging");
    if (ev.overlap && !ev.overlapBefore) {
        add("begin overlap");
        if (config_.farFieldStart != 'O') add("dilution overestimated");
    }
    if (ev.overlapBefore && !ev.overlap) add("end overlap");
}

// The two header lines: the output variables' labels and units, 10 characters each.
void TdRunner::printHeader() {
    std::string names, units;
    for (VarNo v : outputs_) {
        const CellDescriptor& d = table_.descriptor(v);
        std::string name = v == kPdep ? std::string(" plume dep") : " " + d.label;
        name.resize(10, ' ');
        names += name;
        const std::string& unit = d.units[0];
        units += pad(' ', 10 - static_cast<int>(unit.size())) + unit;
    }
    io_.out.line(names);
    io_.out.line(units);
}

// The numbers of the row in one buffer kept from row to row; a field that would pass the row's
// width goes on a line of its own after the fields before it.
void TdRunner::appendRowText() {
    std::string& row = row_;
    row.clear();
    for (VarNo v : outputs_) {
        const double value = element_.cell(v);
        const std::size_t before = row.size();
        if (hasValue(value))
            appendNumber(row, value, 10, v <= kGp ? table_.precision(v) : 4);
        else
            row.append(10, ' ');
        if (row.size() > kRowWidth) {
            io_.out.line(std::string_view(row).substr(0, before));
            row.erase(0, before);
        }
    }
}

// Writes one row (and the two header lines before the first) and keeps its numbers when asked;
// false when a value to print is not a number. The events are taken in either way: a reversal
// moves the depths the far field and the next reversal start from.
bool TdRunner::printRow() {
    const int step = element_.vars().step;
    if (step == 0 && io_.text) printHeader();
    element_.centreLineConcentration();
    if (!std::isfinite(element_.cell(kCLco))) return false;
    TdPrintedRow numbers;
    numbers.step = step;
    if (io_.keepRows) {
        std::vector<std::pair<VarNo, double>>& values = result_.rowValues;
        numbers.firstValue = values.size();
        for (VarNo v : outputs_)
            if (const double value = element_.cell(v); hasValue(value))
                values.emplace_back(v, value);
        numbers.valueCount = values.size() - numbers.firstValue;
    }
    row_.clear();
    if (io_.text) appendRowText();
    appendEvents(row_, io_.keepRows ? &numbers.events : nullptr);
    if (!row_.empty()) emit(row_);
    if (io_.keepRows) result_.rows.push_back(std::move(numbers));
    return true;
}

// For stops that have a message of their own. The other stops set result_.stop directly and leave
// stopLine alone.
void TdRunner::stopWith(TdStop stop, std::string_view line) {
    result_.stop = stop;
    result_.stopLine = std::string(line);
    io_.out.line(line);
}

TdRunResult TdRunner::run() {
    if (!begin()) return std::move(result_);
    Step step = Step::Going;
    do {
        step = advance();
    } while (step == Step::Going && !stopped());
    end(step == Step::Failed);
    return std::move(result_);
}

// Start or refuse: the element from the case, the maximum number of reversals, the title line
// and the first row. False when the run ended there.
bool TdRunner::begin() {
    const bool nonlinear = nonlinearAmbient(table_);
    result_.nonlinear = nonlinear;
    const AmbientOrError ambient = readAmbient(table_, nonlinear);
    ambient_ = ambient.profile;
    CaseValues values{};
    for (int v = 0; v < kVariableCount; ++v) values[v] = table_.value(static_cast<VarNo>(v));
    element_.start(values, ambient_, nonlinear);
    io_.screen.prepareForRun(io_.out.isScreen());
    if (const std::optional<std::string> no = refusal(nonlinear, ambient)) {
        stopWith(TdStop::Refused, *no);
        if (!io_.out.isScreen()) io_.screen.screenLine(*no);
        return false;
    }
    // A discharge that starts against its buoyancy turns twice before it settles.
    const bool againstBuoyancy = (element_.cell(kDrho) < 0 && element_.cell(kV) > 0) ||
                                 (element_.cell(kDrho) > 0 && element_.cell(kV) < 0);
    maxReversals_ = againstBuoyancy ? 2 : 1;
    if (config_.reversals > 0) maxReversals_ = config_.reversals;

    io_.out.line(std::string("TD INITIAL DILUTION CALCULATION (") +
                 (nonlinear ? "nonlinear mode)" : "linear mode)"));
    if (!element_.finiteState() || !printRow()) {
        stopWith(TdStop::NotANumber, kNotANumber);
        end(true);
        return false;
    }
    if (io_.observer) io_.observer->stepped(element_, true);
    io_.messages.show(kRunning, false);
    io_.out.line("");
    return true;
}

// One step: the depth range, the ambient, the element's step, the row it asks for, the keys.
TdRunner::Step TdRunner::advance() {
    TdVariables& r = element_.vars();
    TdEvents& ev = element_.events();
    ++r.step;
    switch (element_.advance()) {
        case TdElement::StepResult::Done:
            break;
        case TdElement::StepResult::LeftTable:
            return leaveDepthRange();
        case TdElement::StepResult::NoEntrainment:
            stopWith(TdStop::NoEntrainment, kNoEntrainment);
            return Step::Failed;
        case TdElement::StepResult::NotANumber:
            stopWith(TdStop::NotANumber, kNotANumber);
            return Step::Failed;
    }
    haltNow_ = halt();
    const bool print = printWanted(haltNow_);
    if (print && !printRow()) {
        stopWith(TdStop::NotANumber, kNotANumber);
        return Step::Failed;
    }
    if (ev.surface) surfaceReported_ = true;
    if (io_.control.keyPressed()) checkKeys();
    ev.overlapBefore = ev.overlap;
    if (io_.observer) io_.observer->stepped(element_, print);
    return Step::Going;
}

// The element is below the deepest row: one last row, then the line that says so.
TdRunner::Step TdRunner::leaveDepthRange() {
    if (!printRow()) {
        stopWith(TdStop::NotANumber, kNotANumber);
        return Step::Failed;
    }
    io_.screen.clearToLineEnd();
    io_.out.line(kLeaving);
    result_.stop = TdStop::DepthRange;
    return Step::Left;
}

// A row at the print frequency and at every event.
bool TdRunner::printWanted(bool haltNow) const {
    const TdEvents& ev = element_.events();
    return ev.trap || ev.reversal || element_.vars().step % printEvery_ == 0 || ev.merging ||
           (ev.surface && !surfaceReported_) || (ev.bottom && !ev.bottomBefore) ||
           ev.overlap != ev.overlapBefore || haltNow;
}

// A key was pressed: quit, or go on.
void TdRunner::checkKeys() {
    const unsigned char key = answerKey(io_.messages.askKey(kQuitQuestion, true));
    if (key == 'Q' || key == keych::kEsc) {
        quit_ = true;
        result_.aborted = true;
    } else {
        io_.messages.show(kRunning, false);
    }
    io_.out.line("");
}

// The stop criteria after a step, in their order of precedence.
bool TdRunner::stopped() {
    const TdEvents& ev = element_.events();
    const bool farFieldStart =
        (config_.farFieldStart == 'O' && ev.overlap) || (config_.farFieldStart == 'P' && haltNow_);
    if (element_.vars().reversals >= maxReversals_)
        result_.stop = TdStop::Reversals;
    else if (ev.surface)
        result_.stop = TdStop::Surface;
    else if (farFieldStart)
        result_.stop = TdStop::FarFieldStart;
    else if (quit_)
        result_.stop = TdStop::Quit;
    else if (element_.vars().step >= kTdMaxSteps)
        stopWith(TdStop::StepLimit, kStepLimit);
    else
        return false;
    return true;
}

void TdRunner::end(bool failed) {
    const TdVariables& r = element_.vars();
    result_.steps = r.step;
    if (!failed) {
        const double farv = table_.value(kFarv);
        const bool known = table_.isKnown(kFard) && table_.isKnown(kFarv) &&
                           table_.isKnown(kDinc) && table_.isKnown(kDmax);
        if (farFieldStarts() && known && farv != 0)
            handOverToFarField();
        else
            io_.screen.screenLine(farv == 0 ? kNoFarVel : kNoFarCells);
    }
    if (element_.events().bottom && r.step < 3) {
        io_.screen.clearToLineEnd();
        io_.screen.screenLine(kBottomGeometry);
    }
    io_.out.line("");
}

// The flags as the last step left them: the far field starts from a reversal, the surface or
// the configured start.
bool TdRunner::farFieldStarts() const {
    const TdEvents& ev = element_.events();
    return ev.reversal || ev.surface || (config_.farFieldStart == 'O' && ev.overlap) ||
           (config_.farFieldStart == 'P' && halt());
}

void TdRunner::handOverToFarField() {
    const TdVariables& r = element_.vars();
    const double np = table_.value(kNp);
    const double espc = element_.cell(kEspc);
    const double dia = element_.cell(kDia);
    if (espc > dia && np > 1) io_.out.line(kNotMerged);
    FarFieldStart plume;
    // The wastefield takes in the water around it where the element ended.
    plume.ambientConc = ambientAtDepth(ambient_, element_.cell(kPdep), r.nonlinear).conc;
    plume.dilution = element_.cell(kDil);
    plume.referenceMass = r.mass0;
    plume.mass = r.mass;
    plume.pollutantMass = r.pollutant;
    plume.width = (std::round(np) - 1) * espc + dia;
    plume.startX = element_.cell(kX);
    FarFieldSettings settings;
    settings.fard = table_.value(kFard);
    settings.farv = table_.value(kFarv);
    settings.dinc = table_.value(kDinc);
    settings.dmax = table_.value(kDmax);
    settings.cellsKnown = true;
    settings.decayPerSecond = r.decay;
    settings.askStart = config_.brooksInput == 'R';
    result_.farField = farField(plume, settings, io_.out, io_.messages, io_.screen);
}

}  // namespace

TdRunResult runTd(const CellTable& table, const Config& config, RunIo& io,
                  const TdRunOptions& options) {
    TdRunner runner(table, config, io, options);
    return runner.run();
}

bool tdCellsComplete(const CellTable& table) {
    // The effluent from its velocity on (salinity and temperature are the nonlinear mode's)
    // and the port's surroundings up to the current at the port.
    constexpr CellRange kFlowAndSurroundings{kVel, kUw};
    for (const CellRange range : {kDiffuserCells, kFlowAndSurroundings})
        for (CellNo c = range.first; c <= range.last; ++c)
            if (!table.isKnown(c)) return false;
    return table.isKnown(kA) && table.isKnown(kIfrq);
}

std::string_view tdStopName(TdStop stop) {
    // Without a default label a compiler can warn when a new TdStop value has no name here; the
    // return after the switch covers values outside the enumeration.
    switch (stop) {
        case TdStop::Reversals:
            return "reversals";
        case TdStop::Surface:
            return "surface";
        case TdStop::FarFieldStart:
            return "farfield start";
        case TdStop::Quit:
            return "quit";
        case TdStop::DepthRange:
            return "depth range";
        case TdStop::StepLimit:
            return "step limit";
        case TdStop::NoEntrainment:
            return "no entrainment";
        case TdStop::NotANumber:
            return "not a number";
        case TdStop::Refused:
            return "refused";
    }
    return "refused";
}

// Returns a filled profile even when it also sets an error, so the caller must look at `error`
// before using it. With no depth known, rows is 0 and no error is set; the runner's refusal
// catches that through its two-row minimum.
AmbientOrError readAmbient(const CellTable& table, bool nonlinear) {
    AmbientOrError a;
    int rows = 0;
    // There is no early exit, so `rows` ends as the deepest known row and gaps above it are found
    // below: depths in rows 1, 2 and 4 give rows = 4 and an error for row 3. kAmbientRows must not
    // exceed kAmbientTableRows, the size of the profile's arrays.
    for (int row = 1; row <= kAmbientRows; ++row)
        if (table.isKnown(depthCell(row))) rows = row;
    a.profile.rows = rows;
    // Empty cells read 0. This also covers the columns the chosen mode does not need, such as
    // salinity in linear mode, which may be empty without an error.
    auto known = [&](CellNo c) { return table.isKnown(c) ? table.value(c) : 0.0; };
    for (int row = 1; row <= rows; ++row) {
        const std::size_t i = static_cast<std::size_t>(row - 1);
        // Rows above the deepest depth are all read by the interpolation: a gap would give
        // a bracket from a placeholder number.
        std::vector<CellNo> needed = {depthCell(row)};
        if (nonlinear) {
            needed.push_back(salinityCell(row));
            needed.push_back(tempCell(row));
        } else {
            needed.push_back(densityCell(row));
        }
        // Only the first empty cell is reported, going down the rows and, within a row, taking the
        // depth first.
        for (CellNo c : needed)
            if (!table.isKnown(c) && !a.error) a.error = emptyCellLine(c);
        a.profile.depth[i] = known(depthCell(row));
        a.profile.density[i] = known(densityCell(row));
        a.profile.salinity[i] = known(salinityCell(row));
        a.profile.temperature[i] = known(tempCell(row));
        // No current or ambient pollutant typed means none.
        a.profile.current[i] = known(currentCell(row));
        a.profile.conc[i] = known(concCell(row));
    }
    return a;
}

}  // namespace difmix
