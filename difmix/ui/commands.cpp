// The command table of the main loop and the small commands that need no room of their own.
#include "difmix/ui/commands.h"

#include <array>

#include "difmix/ui/case_navigation.h"
#include "difmix/ui/cell_moves.h"
#include "difmix/ui/configuration_menu.h"
#include "difmix/ui/fill_new_file.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/miscellany.h"
#include "difmix/ui/quit_dialogue.h"
#include "difmix/ui/run_dispatch.h"
#include "difmix/ui/session.h"
#include "difmix/ui/surface_discharge.h"
#include "difmix/ui/variable_help.h"
#include "difmix/ui/widgets/menu.h"
#include "difmix/ui/widgets/message_line.h"
#include "difmix/ui/work_file.h"

namespace difmix {

namespace {

void move(Session& s, CellMove m) {
    s.currentCell = moveCell(m, s.currentCell, s.cells);
}

After cellLeft(Session& s, LoopState&) {
    move(s, CellMove::Left);
    return After::Nothing;
}

After cellRight(Session& s, LoopState&) {
    move(s, CellMove::Right);
    return After::Nothing;
}

After cellUp(Session& s, LoopState& st) {
    st.rememberedCell = s.currentCell;
    move(s, CellMove::Up);
    return After::Nothing;
}

After cellDown(Session& s, LoopState& st) {
    st.rememberedCell = s.currentCell;
    move(s, CellMove::Down);
    return After::Nothing;
}

// Block jump: the diffuser and effluent block, the ambient table, the derived block, the
// halt condition and the title, in turn.
After blockJump(Session& s, LoopState& st) {
    st.rememberedCell = s.currentCell;
    const CellNo c = s.currentCell;
    if (c == kOn)
        s.currentCell = kFirstCell;
    else if (kDischargeCells.contains(c))
        s.currentCell = depthCell(1);
    else if (c < kHalt)
        s.currentCell = kDerivedCells.first;
    else if (c == kHalt)
        s.currentCell = kOn;
    else
        s.currentCell = kHalt;
    return After::Nothing;
}

After goToCaseCommand(Session& s, LoopState& st) {
    return goToCase(s.caseFiles(), s.console, st);
}

// Tab: the next alternative of the current cell; the next pass shows its inputs.
After showIndependents(Session& s, LoopState&) {
    const std::uint8_t alt = s.engine.lastUsed();
    s.engine.setLastUsed(alt >= kLastAlternative ? 0 : static_cast<std::uint8_t>(alt + 1));
    return After::Nothing;
}

// The help for variables has a screen of its own; the title has a one-line help.
After listEquations(Session& s, LoopState&) {
    const bool title = s.currentCell == kOn;
    showVariableHelp(s);
    return title ? After::Nothing : After::Redraw;
}

After fillNewFileCommand(Session& s, LoopState&) {
    return fillNewFile(s.caseFiles(), s.console);
}

// The TD output columns: the discharge cells that a model run can print.
After addToOutput(Session& s, LoopState&) {
    const CellNo c = s.currentCell;
    if (c != kQt && (c < kQ || c > kUw)) return After::Nothing;  // 1 and 3..22
    CellSet& out = s.cells.outputVariables();
    if (out.contains(c))
        out.erase(c);
    else
        out.insert(c);
    drawLabel(s.screen, s.cells, c);
    return After::Nothing;
}

// The number of significant digits of a derived cell: 2..6, round and round.
After cellPrecision(Session& s, LoopState&) {
    const CellNo c = s.currentCell;
    CellTable& cells = s.cells;
    if (c == kOn || cells.state(c) != CellState::Dependent) return After::Nothing;
    CellEntry& e = cells.entry(c);
    e.precision = e.precision >= kMaxPrecision ? kMinPrecision : e.precision + 1;
    // Only the state byte goes: the cell stays known while derive all works it out again.
    cells.loadState(c, CellState::Empty);
    s.engine.deriveAll();
    if (cells.state(c) == CellState::Empty) cells.loadState(c, CellState::Dependent);
    cells.setText(c, derivedCellText(cells, c));
    drawValue(s.screen, cells, c, valueForeground(cells, c), colour::kBlack);
    return After::Nothing;
}

After getWorkFileCommand(Session& s, LoopState&) {
    return getWorkFile(s.caseFiles(), s.console);
}

After quitCommand(Session& s, LoopState&) {
    return quitDialogue(s.caseFiles(), s.console, s.currentCell);
}

After movementMenu(Session& s, LoopState& st) {
    s.console.setUpVideo();  // the colours may have been changed in "video,dfg" meanwhile
    showMessage(s.console, true, kMovementMessage);
    const unsigned char code =
        movementMenuCode(menu(s.console, "Movement commands", kMovementItems));
    if (code == keycode::kPrecision) {
        std::swap(s.currentCell, st.rememberedCell);
        return After::Nothing;
    }
    if (code == 0) return After::Nothing;
    // As if typed: the character moves (^S, ^D) are made by the next pass.
    st.keyCode = code;
    st.caseMove = 0;
    return dispatch(s, st, code);
}

After mainMenu(Session& s, LoopState& st) {
    showMessage(s.console, false, kMainMenuMessage);
    const unsigned char code = mainMenuCode(menu(s.console, "Main menu", kMainMenuItems));
    if (code == 0) return After::Nothing;
    st.keyCode = code;  // ^K and Tab act in the next pass
    st.caseMove = 0;
    return dispatch(s, st, code);
}

// ^Z: the case becomes a shallow-water or surface discharge; the sheet then re-derives it.
After shallowSurface(Session& s, LoopState&) {
    surfaceDischarge(s);
    return After::Rederive;
}

After runTdCommand(Session& s, LoopState& st) {
    return runModels(s, st, tdModel());
}

After runNkgCommand(Session& s, LoopState& st) {
    return runModels(s, st, nkgModel());
}

After configureModels(Session& s, LoopState&) {
    return configurationMenu(s);
}

// Units-Konversion: the next pass starts the edit in the next unit.
After nextUnitCommand(Session&, LoopState&) {
    return After::Nothing;
}

// ^S and ^D move inside the text: the next pass makes the move.
After characterMove(Session&, LoopState&) {
    return After::Nothing;
}

using namespace keycode;

constexpr CommandEntry kCommands[] = {
    {kCellLeft, 0, 'A', "cell left", cellLeft},
    {kRunNkg, 'G', 0, "run NKG", runNkgCommand},
    {kGoToCase, 0, 'C', "go to case", goToCaseCommand},
    {kCharRight, 0, 'D', "char right", characterMove},
    {kCellUp, 0, 'E', "cell up", cellUp},
    {kCellRight, 0, 'F', "cell right", cellRight},
    {kShowIndependents, 'I', 0, "show independents", showIndependents},
    {kBlockJump, 0, 'J', "block jump", blockJump},
    {kUnits, 'K', 0, "units konversion", nextUnitCommand},
    {kListEquations, 'L', 0, "list equations", listEquations},
    {kEnter, 0, 0, "cell right (Enter)", cellRight},
    {kFillNewFile, 'N', 0, "fill new file", fillNewFileCommand},
    {kAddToOutput, 'O', 0, "add to output", addToOutput},
    // In the movement menu the same code returns to the remembered cell (movementMenu).
    {kPrecision, 'P', 'P', "cell precision", cellPrecision},
    {kConfigure, 'R', 0, "configure models", configureModels},
    {kCharLeft, 0, 'S', "char left", characterMove},
    {kRunTd, 'T', 0, "run TD", runTdCommand},
    {kMovementMenu, 'V', 0, "movement menu", movementMenu},
    {kGetWorkFile, 'W', 0, "get work file", getWorkFileCommand},
    {kCellDown, 0, 'X', "cell down", cellDown},
    {kMiscellany, 'Y', 0, "miscellany menu", miscellanyMenu},
    {kShallow, 'Z', 0, "shallow/surface", shallowSurface},
    {kQuit, 0, 0, "quit", quitCommand},
    {kSpace, 0, 0, "cell right (space)", cellRight},
    {kMainMenu, 0, 0, "main menu", mainMenu},
};

// A menu answer as its letter: a control code stands for its letter.
unsigned char letterCode(int answer) {
    if (answer >= ctrlCode('A') && answer <= ctrlCode('Z'))
        return static_cast<unsigned char>(answer - ctrlCode('A') + 'A');
    if (answer >= 'A' && answer <= 'Z') return static_cast<unsigned char>(answer);
    return 0;
}

}  // namespace

std::span<const CommandEntry> commandTable() {
    return kCommands;
}

const CommandEntry* findCommand(unsigned char code) {
    for (const CommandEntry& e : kCommands)
        if (e.code == code) return &e;
    return nullptr;
}

After dispatch(Session& session, LoopState& state, unsigned char code) {
    const CommandEntry* e = findCommand(code);
    return e != nullptr ? e->run(session, state) : After::Nothing;
}

unsigned char mainMenuCode(int answer) {
    if (answer == kEnter || answer == kSpace) return static_cast<unsigned char>(answer);
    const unsigned char letter = letterCode(answer);
    for (const CommandEntry& e : kCommands)
        if (letter != 0 && static_cast<unsigned char>(e.mainLetter) == letter) return e.code;
    return 0;
}

unsigned char movementMenuCode(int answer) {
    const unsigned char letter = letterCode(answer);
    for (const CommandEntry& e : kCommands)
        if (letter != 0 && static_cast<unsigned char>(e.movementLetter) == letter) return e.code;
    return 0;
}

}  // namespace difmix
