// What the engine does around user edits: the after-edit step, clear dependents, conflict
// resolution, the independents highlight and the consistency check.
#include <cmath>
#include <string>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/base/tones.h"
#include "difmix/engine/engine.h"

namespace difmix {

namespace {

// Conflict choice keys: upper-cased; the Del key counts as "D".
unsigned char choiceKey(DialogueKey key) {
    if (key == extendedKey(scan::kDel)) return 'D';
    return answerKey(key);
}

// Offers the members of `offered` one after another, blinking, round and round, until one is
// deleted (Del or D); Esc gives up the typed value of `cell` instead.
CellNo chooseVictim(EngineDialogue& dialogue, const CellSet& offered, CellNo cell) {
    for (;;) {
        for (int m = 0; m < CellSet::kSize; ++m) {
            if (!offered.contains(m)) continue;
            const CellNo member = static_cast<CellNo>(m);
            dialogue.drawField(member, FieldLook::Blinking);
            const unsigned char key = choiceKey(dialogue.readKey());
            if (key == 'D') return member;
            if (key == keych::kEsc) return cell;
            dialogue.drawField(member, FieldLook::Highlighted);
        }
    }
}

}  // namespace

std::optional<CellNo> Engine::afterEdit(CellNo cell, bool valueEdited, bool hadText, int lastKey) {
    std::optional<CellNo> cursor;
    if (valueEdited) {
        if (cells_.text(cell).empty()) {
            cells_.clearValue(cell);
            cells_.setCellState(cell, CellState::Empty);
        } else if (cells_.state(cell) == CellState::Pending ||
                   cells_.state(cell) == CellState::Dependent) {
            highlightIndependents(cell, false);
            cursor = resolveConflict(cell);
        } else {
            cells_.setCellState(cell, CellState::Independent);
        }
        if (hadText) clearDependents();
        deriveAll();
    }
    highlightIndependents(cell, false);
    if (lastKey != keych::kTab) lastUsed_ = 0;
    return cursor;
}

void Engine::clearDependents() {
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const CellNo cell = static_cast<CellNo>(c);
        if (cells_.state(cell) == CellState::Independent) continue;
        cells_.setCellState(cell, CellState::Empty);
        dialogue_.drawField(cell, FieldLook::Cleared);
    }
}

void Engine::highlightIndependents(CellNo cell, bool on) {
    inputSet_.clear();
    traceInputs(cell);
    inputSet_.forEach(
        [&](int member) { dialogue_.highlightLabel(static_cast<CellNo>(member), on); });
}

std::optional<CellNo> Engine::resolveConflict(CellNo cell) {
    const std::string typedText = cells_.text(cell);
    const double typedValue = cells_.value(cell);
    // The ambient rows below the first have no label of their own on the sheet: the question
    // names them by their short name ("d3") rather than by nothing.
    std::string name = label(cell);
    if (name.find_first_not_of(' ') == std::string::npos)
        name = removeBlanks(kCatalogue[cell].shortName);
    std::optional<CellNo> deleted;

    for (;;) {
        dialogue_.show("With regard to " + name + ", resolve conflicts: ~Delete," + " ~<key~>",
                       false);
        collectInputs(cell);
        inputSet_ &= cells_.independent();
        if (inputSet_.empty()) {
            dialogue_.tone(kErrorToneHz1, kErrorToneMs1);
            dialogue_.tone(kErrorToneHz2, kErrorToneMs2);
            dialogue_.askKey(
                "No direct independents to hilite for " + name + ", remove others." + " ~<key~>",
                true);
            return deleted;
        }
        inputSet_.insert(cell);
        inputSet_.forEach(
            [&](int m) { dialogue_.drawField(static_cast<CellNo>(m), FieldLook::Highlighted); });

        const CellNo victim = chooseVictim(dialogue_, inputSet_, cell);
        cells_.setCellState(victim, CellState::Empty);
        dialogue_.redrawFields();
        inputSet_.erase(victim);
        cells_.setText(victim, "");
        deleted = victim;
        if (victim == cell) return deleted;  // the typed value is dropped

        cells_.setText(cell, "");
        cells_.setCellState(cell, CellState::Empty);
        clearDependents();
        deriveAll();
        if (cells_.state(cell) != CellState::Empty) continue;  // still derivable: go on

        cells_.setText(cell, typedText);
        cells_.setValue(cell, typedValue);
        cells_.setCellState(cell, CellState::Independent);
        dialogue_.drawField(cell, FieldLook::Independent);
        return deleted;
    }
}

std::optional<DialogueKey> Engine::checkConsistency() {
    std::optional<DialogueKey> answer;
    state_ = EngineState::Checking;
    cells_.setFrozen(true);
    findPortBracket();
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const CellNo cell = static_cast<CellNo>(c);
        const CellState s = cells_.state(cell);
        if (s != CellState::Dependent && s != CellState::Independent) continue;
        const bool typed = s == CellState::Independent;
        lastUsed_ = 0;
        double reference = typed ? cells_.value(cell) : kSentinel;
        double last = reference;
        // A typed cell is compared with each alternative; a derived one compares its
        // alternatives with each other, one after the next.
        for (;;) {
            // The register as it stands, even a value below the sentinel, is what is compared.
            result_ = kSentinel;
            runAlternatives(cell, EngineMode::Check);
            if (!typed) reference = last;
            last = result_;
            if (reference != kSentinel && last != kSentinel && reference != 0.0 &&
                std::fabs(reference - last) > 0.001 * std::fabs(reference)) {
                answer = dialogue_.askKey("Inconsistency at " + label(cell) + ": " +
                                              formatNumber(reference, 12, 4) + " vs. " +
                                              formatNumber(last, 12, 4) + " ~<key~>",
                                          false);
            }
            if (lastUsed_ == kLastAlternative) break;
            ++lastUsed_;
            if (lastUsed_ == kLastAlternative) break;
        }
    }
    state_ = EngineState::Checked;
    cells_.setFrozen(false);
    // Leaves the port depth's alternative and result as the last thing evaluated. A failed
    // check here cannot take a typed port depth away (markPending spares independent cells).
    runAlternatives(kPdep, EngineMode::Derive);
    return answer;
}

}  // namespace difmix
