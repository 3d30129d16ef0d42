// The main command loop: the whole interactive life of DIFMIX between start-up and quit. One
// pass puts the cursor on the current cell, lets the user edit it, turns the text into a value,
// re-derives the case when the value changed, and then carries out the key that ended the edit
// (a cursor move, a control-key command or a main-menu command).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "difmix/base/keys.h"
#include "difmix/cases/variable_catalogue.h"
#include "difmix/engine/cell_edit.h"
#include "difmix/ui/stop.h"

namespace difmix {

class After;
class Session;

// What the loop keeps from one pass to the next (the current cell itself lives in the
// session, which saves it at quit).
struct LoopState {
    CellNo rememberedCell = kPdep;  // for return-last-cell; set by up/down moves and block jumps
    unsigned char keyCode = keycode::kNoCommand;  // the key that ended the last edit, mapped
    char caseMove = 0;         // 'H', 'U', 'E', 'D' from Home/PgUp/End/PgDn, else 0
    int textPosition = 0;      // cursor inside the cell text, for the character moves
    std::string previousText;  // the current cell's text before the edit
    int unitIndex = 0;         // unit the user types the current cell in
    // Set when the edit changed the cell's text; the after-edit step re-derives only then. The
    // independents highlight and the after-edit step itself clear it.
    bool valueEdited = false;
    // Ambient-column fill and interpolation (set by the miscellany commands).
    bool fill = false;
    bool interpolate = false;
    bool pauseReturn = false;
    CellNo pauseCell = 0;
    bool nonlinear = false;
    bool quit = false;
    // Why the loop ended, when it was not Save or Discard.
    std::optional<Stop> stop;
};

class MainLoop {
  public:
    explicit MainLoop(Session& session);
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // Shows the first case (redraw and re-derive) on the cell the setup file named.
    void start();
    // One pass: edit the current cell, take the value, re-derive, dispatch the key.
    void pass();
    // start(), then passes until Save or Discard (or a stop) ends the loop. Returns the stop,
    // nothing after Save or Discard.
    std::optional<Stop> run();

    LoopState& state() { return state_; }
    bool finished() const { return state_.quit; }

  private:
    void characterMoves();
    void pauseAndFillFlags();
    void showCellInfo();
    // Edits the current cell; false when the key goes straight to the dispatch (^P).
    bool editCell();
    // Tidies the text, steps the unit for ^K, marks the field and prefills a new ambient row.
    CellEdit beginCellEdit();
    // Runs the line editor until the text converts or is empty, correcting what is not a
    // number; false for ^P.
    bool readCellText(CellEdit& edit);
    // One step of an ambient-column fill or interpolation, in place of the line editor.
    void ambientStep(CellEdit& edit);
    // Converts from the unit typed in and stores text and value when they changed.
    void storeCellEdit(const CellEdit& edit);
    void editTitle();
    void zeroGuard();
    void decayWarning();
    void redrawCurrent();
    // While the editor waits for a key: the header clock, and print jobs that failed.
    void idle();
    // The steps a command asked for.
    void carryOut(const After& after);

    Session& session_;
    LoopState state_;
};

// Runs the main loop on a session whose first case start-up has loaded. Returns the stop that
// ended it, nothing after Save or Discard.
std::optional<Stop> mainLoop(Session& session);

// Tells the user, each waiting for a key, of the print jobs that ended without printing; true
// when there were any.
bool reportPrintJobs(Session& session);

}  // namespace difmix
