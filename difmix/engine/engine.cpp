// Evaluate target in its four modes, derive all, collect and trace, and the port bracket_.
#include "difmix/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "difmix/base/number_format.h"
#include "difmix/engine/guarded_power.h"
#include "difmix/engine/seawater.h"

namespace difmix {

namespace {

// A temperature comes from inverting the density equation, which takes the cell's entry in
// previous_ as the root to follow. runAlternatives uses this test to decide which cells write that
// entry back.
bool isTemperatureTarget(CellNo c) {
    return c == kT || kTempColumn.contains(c);
}
// Salinity rows of the ambient table are exempt from going pending when their inversion fails; see
// salinityFrom.
bool isAmbientSalinity(CellNo c) {
    return kSalinityColumn.contains(c);
}
bool isSignQuestionTarget(CellNo c) {
    return c == kU || c == kV;
}

// The reasons end in question marks because they are guesses from the kind of comparison that
// failed, not from the formula itself.
const char* reasonText(Fails kind) {
    switch (kind) {
        case Fails::Equal:
            return "division by 0?";
        case Fails::AtLeast:
        case Fails::Above:
            return "too large?";
        case Fails::AtMost:
            return "unphysical quantity?";
        case Fails::Below:
            return "negative square root?";
    }
    return "";
}

// The kind names the condition that rejects the value, not the one it must meet: AtMost with bound
// 0 rejects 0 and -1 and accepts 0.5. A NaN compares false in each case and so passes here; a
// result that is not finite is dropped later, in runAlternatives.
bool fails(double v, Fails kind, double b) {
    switch (kind) {
        case Fails::Equal:
            return v == b;
        case Fails::AtLeast:
            return v >= b;
        case Fails::Above:
            return v > b;
        case Fails::AtMost:
            return v <= b;
        case Fails::Below:
            return v < b;
    }
    return false;
}

}  // namespace

// The context one alternative's formula runs in.
class Engine::Evaluation final : public FormulaContext {
  public:
    Evaluation(Engine& engine, CellNo target, const Alternative& alt)
        : engine_(engine), target_(target), alt_(alt) {}

    // The symbol is resolved at the moment of reading, so a bracket input follows the bracket_ of
    // now, and a fixed input may depend on the target.
    double operator[](InputRef ref) const override {
        return engine_.cells_.value(engine_.resolve(ref, target_));
    }
    std::uint8_t target() const override { return target_; }

    // The tested value is stored before the test, so checked() returns it after a failure too. A
    // false result does not stop the formula: the formula must itself return no value, otherwise
    // runAlternatives would store what it returns.
    bool check(double v, Fails kind, double bound) override {
        engine_.checkedValue_ = v;
        if (!fails(v, kind, bound)) return true;
        // Alternatives are numbered one lower than the equations the user sees: number 8 shows as
        // Eqn 9, padded with a blank to line up with two-digit numbers.
        const int eqn = alt_.number + 1;
        std::string note = std::string(" Note: ") + reasonText(kind) + "  Eqn ";
        if (eqn < 10) note += ' ';
        note += std::to_string(eqn) + " of " + engine_.label(target_);
        engine_.dialogue_.note(note);
        engine_.markPending(target_);
        return false;
    }
    double checked() const override { return engine_.checkedValue_; }

    double power(double x, double y) override { return guardedPower(x, y, &engine_.dialogue_); }
    double density(double s, double t) override { return sigmaT(s, t); }
    std::optional<double> salinityFrom(double t, double sigma) override {
        auto s = salinityFromSigmaT(t, sigma);
        // A failed salinity row keeps the state it had, where other targets become pending.
        if (!s && !isAmbientSalinity(target_)) engine_.markPending(target_);
        return s;
    }
    std::optional<double> temperatureFrom(double s, double sigma) override {
        auto t = temperatureFromSigmaT(s, sigma, engine_.previous_[target_], engine_.dialogue_);
        if (!t) engine_.markPending(target_);
        return t;
    }
    void markPending() override { engine_.markPending(target_); }
    EngineDialogue& dialogue() override { return engine_.dialogue_; }

  private:
    Engine& engine_;
    CellNo target_;
    const Alternative& alt_;
};

// The table and the dialogue are held by reference and must outlive the engine.
Engine::Engine(CellTable& cells, EngineDialogue& dialogue, CatalogueLookup catalogue)
    : cells_(cells),
      dialogue_(dialogue),
      alternatives_(catalogue == alternativesOf
                        ? catalogueTable()
                        : std::make_shared<const AlternativeTable>(catalogue)) {}

std::string Engine::label(CellNo cell) const {
    return cells_.descriptor(cell).label;
}

// Bracket symbols ignore the target, which is why inputsOf and computable can pass kNoRow for it.
// The answer holds only until the next findPortBracket.
CellNo Engine::resolve(InputRef ref, CellNo target) const {
    switch (ref) {
        case kDepthAbove:
            return bracket_.depthAbove;
        case kDepthBelow:
            return bracket_.depthBelow;
        case kDensityAbove:
            return bracket_.densityAbove;
        case kDensityBelow:
            return bracket_.densityBelow;
        case kCurrentAbove:
            return bracket_.currentAbove;
        case kCurrentBelow:
            return bracket_.currentBelow;
        default:
            return resolveFixedInput(ref, target);
    }
}

// Derive and Collect ask for this only after computable has passed, so there each bracket symbol
// stands for a real row. Trace asks without that test.
CellSet Engine::inputsOf(const PreparedAlternative& alt) const {
    CellSet s = alt.inputs;
    for (InputRef ref : alt.bracketRefs()) s.insert(resolve(ref, kNoRow));
    return s;
}

bool Engine::computable(const PreparedAlternative& alt) const {
    // The no-row value is never a cell, so an alternative that needs a missing bracket row
    // never passes.
    const CellSet& known = cells_.known();
    if (!known.containsAll(alt.inputs) || alt.inputs.contains(kNoRow)) return false;
    for (InputRef ref : alt.bracketRefs()) {
        const CellNo c = resolve(ref, kNoRow);
        if (c == kNoRow || !known.contains(c)) return false;
    }
    return true;
}

// True lets runAlternatives run the formula, which only Derive and Check can bring about. Collect
// and Trace do their whole work here on inputSet_ and always refuse, so they compute nothing and
// raise no notes.
bool Engine::guard(const PreparedAlternative& prepared, EngineMode mode) {
    const Alternative& alt = *prepared.alternative;
    switch (mode) {
        case EngineMode::Derive:
            if (!computable(prepared)) return false;
            inputSet_ = inputsOf(prepared);
            // Recorded before the formula runs. Derive stops at the first value, so when there is
            // one, this is the alternative that gave it, and applySignQuestion relies on that.
            lastUsed_ = alt.number;
            return true;
        case EngineMode::Check: {
            current_ = alt.number;
            // Numbers below lastUsed_ were handled in earlier rounds of checkConsistency. With
            // lastUsed_ at 5 and a cell that has only 0, 1 and the last alternative, the first two
            // are passed over and the last is tried.
            const bool passes = alt.number >= lastUsed_ && computable(prepared);
            // Tells checkConsistency that this cell has no further alternative, which ends its
            // loop.
            if (alt.number == kLastAlternative) lastUsed_ = kLastAlternative;
            return passes;
        }
        case EngineMode::Collect:
            if (computable(prepared)) inputSet_ |= inputsOf(prepared);
            return false;
        case EngineMode::Trace: {
            // This replaces the set, while the widening below runs for each alternative on
            // whatever the set holds; repeated inserts change nothing.
            if (alt.number == lastUsed_) inputSet_ = inputsOf(prepared);
            // Ambient widening: a salinity, temperature or concentration row stands for its
            // column, and any of those columns for the density column.
            bool anyWater = false;
            bool anySalinity = false;
            bool anyTemperature = false;
            for (int row = 1; row <= kAmbientRows; ++row) {
                anySalinity = anySalinity || inputSet_.contains(salinityCell(row));
                anyTemperature = anyTemperature || inputSet_.contains(tempCell(row));
                anyWater = anyWater || inputSet_.contains(densityCell(row)) ||
                           inputSet_.contains(concCell(row));
            }
            // Only the first ambient row has a label on the sheet, so the highlight needs the row
            // 1 cell. An input in salinity row 3 thus brings in row 1 of both salinity and
            // density.
            if (anySalinity) inputSet_.insert(salinityCell(1));
            if (anyTemperature) inputSet_.insert(tempCell(1));
            if (anyWater || anySalinity || anyTemperature) inputSet_.insert(densityCell(1));
            return false;
        }
    }
    return false;
}

// Asked before each alternative except the first. In Check it ends the run once an alternative at
// or past lastUsed_ has been reached: with lastUsed_ at 2, numbers 0 and 1 go by, 2 is tried and
// the run stops.
bool Engine::continueWith(EngineMode mode) const {
    switch (mode) {
        case EngineMode::Derive:
            return !isComputed(result_);
        case EngineMode::Check:
            return current_ < lastUsed_;
        case EngineMode::Collect:
        case EngineMode::Trace:
            return true;
    }
    return true;
}

void Engine::markPending(CellNo cell) {
    // A typed value is never given up because a derivation of it failed: independent cells
    // are only evaluated to compare or to trace, never to replace what the user typed.
    if (cells_.state(cell) == CellState::Independent) return;
    cells_.setCellState(cell, CellState::Pending);
}

// The reset keeps a value left by another cell from being returned as this one's.
std::optional<double> Engine::evaluateTarget(CellNo cell, EngineMode mode) {
    result_ = kSentinel;
    runAlternatives(cell, mode);
    if (!isComputed(result_)) return std::nullopt;
    return result_;
}

// The value travels in result_. An alternative that fails leaves the register alone, so in Derive
// the next one gets its turn.
void Engine::runAlternatives(CellNo cell, EngineMode mode) {
    bool first = true;
    bool ran = false;  // some alternative passed its guard
    for (const PreparedAlternative& prepared : alternatives_->of(cell)) {
        if (prepared.onlyWhenTargetIs != kAnyTarget &&
            resolve(prepared.onlyWhenTargetIs, cell) != cell)
            continue;  // exists only for another bracket row
        // Until guard has run once, current_ still belongs to an earlier cell, so the first
        // eligible alternative goes ahead unasked. Those skipped above do not count as the first.
        if (!first && !continueWith(mode)) break;
        first = false;
        if (!guard(prepared, mode)) continue;
        const Alternative& alt = *prepared.alternative;
        // The inputs are known but there is nothing to compute with, so the cell waits as pending
        // and the search goes on.
        if (alt.formula == nullptr) {
            markPending(cell);
            continue;
        }
        ran = true;
        Evaluation context(*this, cell, alt);
        const std::optional<double> value = alt.formula(context);
        if (!value || !std::isfinite(*value)) continue;
        // Tested again after rounding, since a finite double can lie beyond the range of a 48-bit
        // real.
        const double stored = roundToReal48(*value);
        if (std::isfinite(stored)) result_ = stored;
    }
    // The sign question only makes sense for a value just derived; in collect and trace mode
    // no alternative computes, so the register could only hold a value left from elsewhere.
    if (mode == EngineMode::Derive && isSignQuestionTarget(cell)) applySignQuestion(cell);
    // Root memory of the temperatures: kept unless the inversion actually ran, so that a
    // temperature evaluated before its inputs are known keeps the root the user chose.
    if (isTemperatureTarget(cell) && ran) previous_[cell] = result_;
}

void Engine::applySignQuestion(CellNo cell) {
    if (result_ == kSentinel) return;
    if (lastUsed_ != 2 && lastUsed_ != kLastAlternative) return;  // the square-root alternatives
    const double p = previous_[cell];
    const double r = result_;
    // The same magnitude as last time takes the remembered sign without asking: with -0.5
    // remembered, a new root of 0.5 becomes -0.5. Otherwise each new derivation after an edit
    // would repeat the question.
    if (p == r || p == -r) {
        result_ = p;
    } else {
        const std::string question = "At " + label(cell) + " ~Change sign or" + " ~<key~>" +
                                     " to accept " + formatNumber(r, 10, 4) +
                                     cells_.descriptor(cell).units[0];
        const DialogueKey key = dialogue_.askKey(question, true);
        result_ = answerKey(key) == 'C' ? -r : r;
    }
    // Remembered in both branches, so the user's answer holds until the magnitude changes.
    previous_[cell] = result_;
}

// Tries depth, then density, then current, and stops at the first that succeeds. The two fields
// reset here are the marks the later stages test; the others may hold old rows until fromRow
// overwrites them or the last line clears everything.
void Engine::findPortBracket() {
    bracket_.currentAbove = kNoRow;
    bracket_.densityAbove = kNoRow;
    const auto fromRow = [this](int rowAbove) {
        bracket_.depthAbove = depthCell(rowAbove);
        bracket_.depthBelow = depthCell(rowAbove + 1);
        bracket_.densityAbove = densityCell(rowAbove);
        bracket_.densityBelow = densityCell(rowAbove + 1);
        bracket_.currentAbove = currentCell(rowAbove);
        bracket_.currentBelow = currentCell(rowAbove + 1);
    };

    // Depth: the first row from 2 on at or below the port. The stop test reads the stored
    // value whatever the state, so a dependent depth just cleared still stops the search.
    if (cells_.isKnown(kPdep)) {
        bracket_.depthAbove = kNoRow;
        const double pdep = cells_.value(kPdep);
        for (int row = 2; row <= kAmbientRows; ++row) {
            // With depths 0, 5 and 10, a port at 7 stops at row 3 and lies between rows 2 and 3. A
            // port at exactly 5 has row 2 as its lower row, which portCurrentFill relies on.
            if (pdep <= cells_.value(depthCell(row))) {
                if (cells_.isKnown(depthCell(row))) fromRow(row - 1);
                break;
            }
        }
    }
    // Density: the first row from 2 on at least as dense as the water at the port.
    if (bracket_.densityAbove == kNoRow) {
        const double dena = cells_.value(kDena);
        for (int row = 2; row <= kAmbientRows; ++row) {
            if (dena <= cells_.value(densityCell(row))) {
                if (cells_.isKnown(kDena)) fromRow(row - 1);
                break;
            }
        }
    }
    if (bracket_.currentAbove != kNoRow) return;

    // Current: the first pair of known currents that encloses the current at the port.
    if (cells_.isKnown(kUw)) {
        const double uw = cells_.value(kUw);
        for (int row = 2; row <= kAmbientRows; ++row) {
            const CellNo upper = currentCell(row - 1);
            const CellNo lower = currentCell(row);
            // An unknown current only skips its pair; the search goes on further down.
            if (!cells_.isKnown(upper) || !cells_.isKnown(lower)) continue;
            const double a = cells_.value(upper);
            const double b = cells_.value(lower);
            // Current may rise or fall with depth, so both orders count: 0.2 lies between 0.3
            // above and 0.1 below.
            if ((a <= uw && uw <= b) || (b <= uw && uw <= a)) {
                fromRow(row - 1);
                return;
            }
        }
    }
    bracket_ = PortBracket{};
}

std::string derivedCellText(const CellTable& cells, CellNo cell) {
    std::string text;
    // Starting from at least one digit makes the loop run even for a precision of 0. If one digit
    // is still too long, that text is returned as it is.
    for (int digits = std::max<int>(cells.precision(cell), 1); digits >= 1; --digits) {
        text = formatNumber(cells.value(cell), cells.descriptor(cell).width, digits);
        if (text.size() <= kMaxCellText) break;
    }
    return text;
}

void Engine::storeDerived(CellNo cell, double value) {
    cells_.setValue(cell, value);
    // The value must already be in the table, because derivedCellText reads it from there.
    cells_.setText(cell, derivedCellText(cells_, cell));
    cells_.setCellState(cell, CellState::Dependent);
    dialogue_.drawField(cell, FieldLook::Derived);
}

// Passes repeat until one derives nothing, since a value found late in a pass can supply a cell
// with a lower number. A stored cell becomes dependent and is not evaluated again, so the loop
// ends.
void Engine::deriveAll() {
    bool changed = true;
    while (changed) {
        findPortBracket();
        changed = false;
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const CellNo cell = static_cast<CellNo>(c);
            const CellState s = cells_.state(cell);
            if (s != CellState::Empty && s != CellState::Pending) continue;
            const std::optional<double> value = evaluateTarget(cell, EngineMode::Derive);
            if (!value) continue;
            storeDerived(cell, *value);
            // The new value may be a depth, density or current that moves the bracket, and the
            // cells still to come in this pass resolve their inputs through it.
            findPortBracket();
            changed = true;
        }
    }
    portCurrentFill();
}

// Runs after the last pass, so nothing more is derived from these currents in this call. Only
// empty cells are filled; a pending one is left alone.
void Engine::portCurrentFill() {
    // A port exactly at a table depth moves with the current of that row.
    const CellNo below = bracket_.currentBelow;
    const CellNo above = bracket_.currentAbove;
    if (below == kNoRow || bracket_.depthBelow == kNoRow) return;
    if (cells_.state(below) != CellState::Empty) return;
    if (!cells_.isKnown(kPdep) || !cells_.isKnown(kUw)) return;
    if (cells_.value(bracket_.depthBelow) != cells_.value(kPdep)) return;
    const double uw = cells_.value(kUw);
    storeDerived(below, uw);
    if (above != kNoRow && cells_.state(above) == CellState::Empty) storeDerived(above, uw);
}

void Engine::collectInputs(CellNo cell) {
    inputSet_.clear();
    evaluateTarget(cell, EngineMode::Collect);
}

void Engine::traceInputs(CellNo cell) {
    evaluateTarget(cell, EngineMode::Trace);
    if (inputSet_.empty()) {
        // Nothing was found for lastUsed_, as can happen after afterEdit has set it to 0. The
        // fallback number stays in lastUsed_ after the call.
        lastUsed_ = kLastAlternative;
        evaluateTarget(cell, EngineMode::Trace);
    }
}

}  // namespace difmix
