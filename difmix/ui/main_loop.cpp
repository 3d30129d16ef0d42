// One pass of the main loop, and the loop itself.
#include "difmix/ui/main_loop.h"

#include <cmath>
#include <utility>
#include <vector>

#include "difmix/base/keys.h"
#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/real48.h"
#include "difmix/sheetview/sheet_cells.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/ambient_fill.h"
#include "difmix/ui/commands.h"
#include "difmix/ui/session.h"
#include "difmix/ui/sheet_show_case.h"
#include "difmix/ui/units.h"
#include "difmix/ui/vexlor_command.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"
#include "difmix/ui/widgets/screen_dump.h"

namespace difmix {

namespace {

// Compared with the magnitude of the decay in decayWarning, so both signs are covered and exactly
// 1e19 still passes.
constexpr double kLargestDecay = 1e19;
// The ambient columns that a new row starts from the row above: depth, current, salinity,
// temperature and ambient concentration (a density is worked out, not copied).
bool copiesCellAbove(CellNo c) {
    const int row = ambientRow(c);
    // Below row 2 there is no ambient row above to copy from.
    if (row < 2) return false;
    return !kDensityColumn.contains(c);
}

}  // namespace

// --- The loop ------------------------------------------------------------------------------

MainLoop::MainLoop(Session& session) : session_(session) {
    state_.rememberedCell = session.currentCell;
}

// run calls this once before the first pass. A current cell beyond kLastCell is replaced by kPdep
// before showCase uses it.
void MainLoop::start() {
    state_.unitIndex = 0;
    state_.keyCode = keycode::kNoCommand;
    if (session_.currentCell > kLastCell) session_.currentCell = kPdep;
    showCase(session_, state_);
}

// Works on the key and text position left by the previous pass. With "12.5" and position 3, a
// right key moves to 4 in the same cell; the next one finds 4 equal to the length and goes to
// position 0 of the following cell, wrapping from the last cell to the first. After any other key
// the position returns to 0.
void MainLoop::characterMoves() {
    CellNo& cell = session_.currentCell;
    if (state_.keyCode == keycode::kCharLeft) {
        if (state_.textPosition <= 0)
            cell = cell == kOn ? kFirstCell : static_cast<CellNo>(cell - 1);
        else
            --state_.textPosition;
    } else if (state_.keyCode == keycode::kCharRight) {
        const int length = static_cast<int>(session_.cells.text(cell).size());
        if (state_.textPosition < length) {
            ++state_.textPosition;
        } else {
            cell = cell == kLastCell ? kFirstCell : static_cast<CellNo>(cell + 1);
            state_.textPosition = 0;
        }
    } else {
        state_.textPosition = 0;
    }
}

// pauseReturn is used once and then cleared. It comes before the fill and interpolate steps, so
// those count from the restored cell: fill goes one cell forward, interpolate one back, and
// neither passes the end of the range.
void MainLoop::pauseAndFillFlags() {
    CellNo& cell = session_.currentCell;
    if (state_.pauseReturn) {
        cell = state_.pauseCell;
        state_.pauseReturn = false;
    }
    if (state_.fill && cell < kLastCell) cell = static_cast<CellNo>(cell + 1);
    if (state_.interpolate && cell > kFirstCell) cell = static_cast<CellNo>(cell - 1);
}

void MainLoop::showCellInfo() {
    const CellNo cell = session_.currentCell;
    session_.engine.highlightIndependents(cell, true);
    // Cleared before the edit, so that what pass later reads from it comes from this pass alone.
    state_.valueEdited = false;
    writeStatusLine(session_.screen, session_.cells, cell, state_.unitIndex, session_.config,
                    session_.files.varFileName());
    state_.nonlinear = nonlinearFlag(session_.cells);
    writeNonlinearIndicator(session_.screen, state_.nonlinear);
}

// The title is stored whichever key ended the edit. That key, the case move and the cursor
// position go into state_ for dispatch and for the next pass.
void MainLoop::editTitle() {
    EditParams p;
    p.maxLength = static_cast<int>(kMaxTitle);
    p.col = kTitleColumn;
    p.row = kTitleRow;
    p.terminators = titleTerminators();
    TextScreen& screen = session_.screen;
    Backend& backend = session_.console.backend();
    const EditResult r = editLine(screen, backend, session_.cells.title(),
                                  std::max(state_.textPosition, 0), p, [&] { idle(); });
    state_.keyCode = r.keyCode;
    state_.caseMove = r.caseMove;
    state_.textPosition = r.position;
    if (r.keyCode == keycode::kScreenDump) dumpScreenToFile(session_.console);
    session_.cells.setTitle(r.text);
}

// False only when the precision key ended the edit: nothing is stored then, and pass skips the
// engine and goes straight to dispatch.
bool MainLoop::editCell() {
    CellEdit edit = beginCellEdit();
    if (state_.fill || state_.interpolate)
        ambientStep(edit);
    else if (!readCellText(edit))
        return false;
    storeCellEdit(edit);
    return true;
}

// Stands in for readCellText while filling or interpolating: the text is computed from the table,
// not typed, but goes through the same blank removal, leading zero and range check before
// storeCellEdit gets it.
void MainLoop::ambientStep(CellEdit& edit) {
    const CellTable& cells = session_.cells;
    const CellNo cell = session_.currentCell;
    const std::string text =
        state_.fill ? fillStep(cells, state_, cell) : interpolateStep(cells, state_, cell);
    // No key ended this "edit": nothing is dispatched after it.
    state_.keyCode = keycode::kNoCommand;
    state_.caseMove = 0;
    edit.buffer = withLeadingZero(removeBlanks(text));
    const std::optional<double> v = parseReal(edit.buffer);
    if (v && std::fabs(*v) <= kReal48Max) {
        edit.typed = true;
        edit.typedValue = *v;
    } else if (!edit.buffer.empty()) {
        edit.buffer = edit.before;  // a text that is no number is not copied
    }
}

// Prepares what the editor or the ambient step starts from. After the units key the unit advances,
// while previousText keeps its earlier value and the buffer is not loaded from the cell; otherwise
// both take the cell's text and the unit index returns to 0.
CellEdit MainLoop::beginCellEdit() {
    CellTable& cells = session_.cells;
    TextScreen& screen = session_.screen;
    const CellNo cell = session_.currentCell;

    CellEdit edit;
    edit.before = removeBlanks(cells.text(cell));
    cells.setText(cell, edit.before);
    edit.startedWithUnits = state_.keyCode == keycode::kUnits;
    if (edit.startedWithUnits) {
        state_.unitIndex = nextUnit(screen, cells, cell, state_.unitIndex);
    } else {
        edit.buffer = edit.before;
        state_.previousText = edit.before;
        state_.unitIndex = 0;
    }

    const CellDescriptor& d = cells.descriptor(cell);
    const std::uint8_t attr = screen.attr();
    // The column just left of the field is blanked in the edit colours; the screen's own attribute
    // is restored so that later writes are unaffected.
    screen.setColours(colour::kYellow, colour::kBlack);
    screen.write(d.column - 1, d.row, " ");
    screen.setAttr(attr);

    // Cell numbers run down an ambient column, so cell - 1 is the row above. Only an independent
    // value is offered, and only to an empty cell; it goes into the edit buffer, and the table
    // itself is not changed here.
    if (session_.config.autoAmbient == 'A' && copiesCellAbove(cell) &&
        cells.state(static_cast<CellNo>(cell - 1)) == CellState::Independent &&
        cells.state(cell) == CellState::Empty)
        edit.buffer = cells.text(static_cast<CellNo>(cell - 1));
    return edit;
}

// Repeats the edit until it gives an empty text, a number within range or the precision key. An
// empty text is a valid answer: it returns true without marking a typed value.
bool MainLoop::readCellText(CellEdit& edit) {
    TextScreen& screen = session_.screen;
    Backend& backend = session_.console.backend();
    const CellDescriptor& d = session_.cells.descriptor(session_.currentCell);
    EditParams p;
    p.maxLength = d.width - 1;
    p.col = d.column;
    p.row = d.row;
    p.terminators = cellTerminators();
    for (;;) {
        const EditResult r = editLine(screen, backend, edit.buffer,
                                      std::max(state_.textPosition, 0), p, [&] { idle(); });
        state_.keyCode = r.keyCode;
        state_.caseMove = r.caseMove;
        state_.textPosition = r.position;
        if (r.keyCode == keycode::kScreenDump) dumpScreenToFile(session_.console);
        // Leaves before r.text is looked at, so a half-typed number raises no complaint.
        if (r.keyCode == keycode::kPrecision) return false;

        edit.buffer = withLeadingZero(removeBlanks(r.text));
        if (edit.buffer.empty()) return true;
        const std::optional<double> v = parseReal(edit.buffer);
        // A Real holds no more than kReal48Max: a larger number is no number DIFMIX can keep.
        // (The value is kept as a plain double: g++ -O2 sees through std::optional poorly and
        // warns.)
        if (v && std::fabs(*v) <= kReal48Max) {
            edit.typed = true;
            edit.typedValue = *v;
            return true;
        }
        session_.console.errorTone();
        showMessage(session_.console, true,
                    "Not a number: " + edit.buffer + "; correction attempted.");
        // The next round offers what numberCharacters keeps of the rejected text, with the cursor
        // at its start.
        edit.buffer = numberCharacters(edit.buffer);
        state_.textPosition = 0;
    }
}

void MainLoop::storeCellEdit(const CellEdit& edit) {
    // The qualifier is needed: inside the class the plain name finds this member, which takes one
    // argument, and not the free function.
    if (difmix::storeCellEdit(session_.cells, session_.currentCell, edit, state_.unitIndex,
                              state_.keyCode))
        state_.valueEdited = true;
}

void MainLoop::zeroGuard() {
    applyZeroGuard(session_.cells, session_.currentCell);
}

// Only warns: the value stays as entered. -2e19 brings the message, an empty cell does not.
void MainLoop::decayWarning() {
    const CellTable& cells = session_.cells;
    if (session_.currentCell != kDcay || cells.text(kDcay).empty()) return;
    if (std::fabs(cells.value(kDcay)) > kLargestDecay)
        waitMessage(session_.console, false,
                    "Absolute value of decay too large, reduce value. ~<key~>");
}

void MainLoop::redrawCurrent() {
    const CellNo cell = session_.currentCell;
    drawValue(session_.screen, session_.cells, cell, valueForeground(session_.cells, cell),
              colour::kBlack);
}

// The order matters: the cursor settles first, then the cell is shown and edited, the engine
// derives from the stored value, and only then is the ending key dispatched, so a command works on
// up-to-date values.
void MainLoop::pass() {
    characterMoves();
    pauseAndFillFlags();
    showCellInfo();

    bool taken = true;
    if (session_.currentCell == kOn) {
        editTitle();
    } else {
        taken = editCell();
        if (taken) zeroGuard();
    }
    if (taken) {
        const CellNo cell = session_.currentCell;
        const bool hadText = cell != kOn && !state_.previousText.empty();
        // Read and cleared in one step, so an edit is reported to the engine once.
        const bool edited = std::exchange(state_.valueEdited, false);
        // The engine may move the cursor; the decay check and the redraw below then apply to the
        // new cell.
        if (auto cursor = session_.engine.afterEdit(cell, edited, hadText, state_.keyCode))
            session_.currentCell = *cursor;
        decayWarning();
        redrawCurrent();
    }

    // Runs even when the edit was not taken, which is how the precision key reaches its command.
    carryOut(dispatch(session_, state_, state_.keyCode));
    // With the V switch on, every command ends with the flow category on row 23.
    if (!state_.quit && session_.config.vexlor == 'V') showFlowCategory(session_);
}

// The results are ranked: a stop or a quit ends the loop with no more drawing, and ShowCase makes
// any redraw or rederive flag beside it irrelevant.
void MainLoop::carryOut(const After& after) {
    if (after.stop()) {
        state_.stop = after.stop();
        state_.quit = true;
        return;
    }
    if (after.has(After::Quit)) {
        state_.quit = true;
        return;
    }
    if (after.has(After::ShowCase)) {
        showCase(session_, state_);
        return;
    }
    if (after.has(After::Redraw) || after.has(After::Rederive)) redrawSheet(session_);
    if (!after.has(After::Rederive)) return;
    Engine& engine = session_.engine;
    // Dependent values are dropped first, then rebuilt as if the current cell had just been
    // edited. The title is not a cell the engine can start from, so everything is derived instead.
    engine.clearDependents();
    const CellNo cell = session_.currentCell;
    if (cell == kOn) {
        engine.deriveAll();
    } else if (auto cursor = engine.afterEdit(cell, true, !session_.cells.text(cell).empty(),
                                              state_.keyCode)) {
        session_.currentCell = *cursor;
    }
}

// Both editors call this while they wait for keys, so the clock and finished print jobs are
// attended to during an edit.
void MainLoop::idle() {
    writeClock(session_.screen, session_.console.backend());
    // The edit goes on after the messages: the line shows the cell's status again, not a
    // "<key>" that is no longer asked for.
    if (reportPrintJobs(session_))
        writeStatusLine(session_.screen, session_.cells, session_.currentCell, state_.unitIndex,
                        session_.config, session_.files.varFileName());
}

std::optional<Stop> MainLoop::run() {
    start();
    while (!state_.quit) pass();
    return state_.stop;
}

// Each call builds a new MainLoop, so the quit, stop and fill state starts afresh, while the
// current cell lives in the session and carries over.
std::optional<Stop> mainLoop(Session& session) {
    MainLoop loop(session);
    return loop.run();
}

// Each message waits for a key. True tells idle that the status line was overwritten and must be
// written again.
bool reportPrintJobs(Session& session) {
    const std::vector<std::string> messages = session.destination.endedPrintJobs();
    for (const std::string& m : messages) waitMessage(session.console, true, m);
    return !messages.empty();
}

}  // namespace difmix
