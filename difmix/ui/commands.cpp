// The command table of the main loop and the small commands that need no room of their own.
#include "difmix/ui/commands.h"

#include <array>

#include "difmix/ui/case_navigation.h"
#include "difmix/ui/cell_moves.h"
#include "difmix/ui/fill_new_file.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/miscellany.h"
#include "difmix/ui/quit_dialogue.h"
#include "difmix/ui/session.h"
#include "difmix/ui/surface_discharge.h"
#include "difmix/ui/variable_help.h"
#include "difmix/ui/widgets/menu.h"
#include "difmix/ui/widgets/message_line.h"
#include "difmix/ui/work_file.h"

namespace difmix {

namespace {

constexpr std::uint8_t kLastAlternative = 12;

// The items of the two menus; 0x10 (a right-pointing triangle) marks a submenu.
constexpr std::string_view kMainMenuItems =
    " run-nkG-program run-Td-program show-Independents units-Konversion List-equations"
    " get-Work-file fill-New-file add-to-Output cell-Precision shallow/surface-Z"
    " configuRe-models--\x10 moVement-commands-\x10 miscellanY-menu---\x10 <esc>";
constexpr std::string_view kMovementItems =
    " A-cell-left S-char-left D-char-right F-cell-right-<space> E-cell-up X-cell-down"
    " go-to-next-Case Jump-cell-blocks P(return-last-cell) <esc> <bckspc>-del-left"
    " ^t-del-word-right ^ql-sorry-key (more:-see-manual)";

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
    else if (c <= 24)
        s.currentCell = depthCell(1);
    else if (c <= 88)
        s.currentCell = kFr;
    else if (c == kHalt)
        s.currentCell = kOn;
    else
        s.currentCell = kHalt;
    return After::Nothing;
}

After goToCaseCommand(Session& s, LoopState& st) {
    const bool loaded = goToCase(s, st);
    if (st.quit) return After::Quit;
    return loaded ? After::ShowCase : After::Nothing;
}

// Tab: the next alternative of the current cell; the next pass shows its inputs.
After showIndependents(Session& s, LoopState&) {
    std::uint8_t& alt = s.engine.lastUsed;
    alt = alt >= kLastAlternative ? 0 : static_cast<std::uint8_t>(alt + 1);
    return After::Nothing;
}

// The help for variables has a screen of its own; the title has a one-line help.
After listEquations(Session& s, LoopState&) {
    const bool title = s.currentCell == kOn;
    showVariableHelp(s);
    return title ? After::Nothing : After::Redraw;
}

After fillNewFileCommand(Session& s, LoopState&) {
    return fillNewFile(s) ? After::ShowCase : After::Nothing;
}

// The TD output columns: the discharge cells that a model run can print.
After addToOutput(Session& s, LoopState&) {
    const CellNo c = s.currentCell;
    if (c != kQt && (c < kQ || c > kUw)) return After::Nothing;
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

After getWorkFileCommand(Session& s, LoopState& st) {
    getWorkFile(s, st);
    return st.quit ? After::Quit : After::ShowCase;
}

After quitCommand(Session& s, LoopState& st) {
    if (!quitDialogue(s)) return After::Nothing;
    st.exitStatus = 0;
    return After::Quit;
}

After movementMenu(Session& s, LoopState& st) {
    s.console.setUpVideo();  // the colours may have been changed in "video,dfg" meanwhile
    showMessage(s.console, true, kMovementMessage);
    const unsigned char code =
        movementMenuCode(menu(s.console, "Movement commands", kMovementItems));
    if (code == 16) {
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

// Commands whose screens come with later parts of the program: the model runs and the
// configuration menu.
After notYetAvailable(Session&, LoopState&) {
    return After::Nothing;
}

// Units-Konversion: the next pass starts the edit in the next unit.
After nextUnitCommand(Session&, LoopState&) {
    return After::Nothing;
}

constexpr std::array<CommandEntry, 23> kCommands = {{
    {1, "cell left", cellLeft},
    {2, "run NKG", notYetAvailable},
    {3, "go to case", goToCaseCommand},
    {5, "cell up", cellUp},
    {6, "cell right", cellRight},
    {9, "show independents", showIndependents},
    {10, "block jump", blockJump},
    {11, "units konversion", nextUnitCommand},
    {12, "list equations", listEquations},
    {13, "cell right (Enter)", cellRight},
    {14, "fill new file", fillNewFileCommand},
    {15, "add to output", addToOutput},
    {16, "cell precision", cellPrecision},
    {18, "configure models", notYetAvailable},
    {21, "run TD", notYetAvailable},
    {22, "movement menu", movementMenu},
    {23, "get work file", getWorkFileCommand},
    {24, "cell down", cellDown},
    {25, "miscellany menu", miscellanyMenu},
    {26, "shallow/surface", shallowSurface},
    {27, "quit", quitCommand},
    {32, "cell right (space)", cellRight},
    {59, "main menu", mainMenu},
}};

unsigned char letterCode(int answer) {
    // A control code stands for its letter.
    if (answer >= 1 && answer <= 26) return static_cast<unsigned char>(answer + 64);
    if (answer >= 'A' && answer <= 'Z') return static_cast<unsigned char>(answer);
    return 0;
}

}  // namespace

std::span<const CommandEntry> commandTable() {
    return kCommands;
}

After dispatch(Session& session, LoopState& state, unsigned char code) {
    for (const CommandEntry& e : kCommands)
        if (e.code == code) return e.run(session, state);
    return After::Nothing;
}

unsigned char mainMenuCode(int answer) {
    if (answer == 13 || answer == 32) return static_cast<unsigned char>(answer);  // cell right
    switch (letterCode(answer)) {
        case 'G':
            return 2;
        case 'T':
            return 21;
        case 'I':
            return 9;
        case 'K':
            return 11;
        case 'L':
            return 12;
        case 'W':
            return 23;
        case 'N':
            return 14;
        case 'O':
            return 15;
        case 'P':
            return 16;
        case 'Z':
            return 26;
        case 'R':
            return 18;
        case 'V':
            return 22;
        case 'Y':
            return 25;
        default:
            return 0;
    }
}

unsigned char movementMenuCode(int answer) {
    switch (letterCode(answer)) {
        case 'A':
            return 1;
        case 'S':
            return 19;
        case 'D':
            return 4;
        case 'F':
            return 6;
        case 'E':
            return 5;
        case 'X':
            return 24;
        case 'C':
            return 3;
        case 'J':
            return 10;
        case 'P':
            return 16;
        default:
            return 0;
    }
}

}  // namespace difmix
