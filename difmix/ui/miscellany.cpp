// The miscellany menu and its commands.
#include "difmix/ui/miscellany.h"

#include <cmath>
#include <string>

#include "difmix/base/keys.h"
#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/real48.h"
#include "difmix/engine/engine.h"
#include "difmix/sheetview/sheet_cells.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/ambient_fill.h"
#include "difmix/ui/case_files.h"
#include "difmix/ui/case_navigation.h"
#include "difmix/ui/construct_udf_file.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/session.h"
#include "difmix/ui/sheet_show_case.h"
#include "difmix/ui/vexlor_command.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/menu.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {

// Callers test this before they pass ambientRow(c) to a row operation, since a result of 0 or less
// means the cell has no ambient row.
bool isAmbient(CellNo c) {
    return ambientRow(c) > 0;
}

// A menu answer as its letter: a control code stands for its letter.
char letterOf(int answer) {
    // This test has to come before the casts: 339 (scan code 39) narrowed to a char would be 83,
    // the letter S, and would open the halt editor.
    if (answer > 255) return 0;  // an extended key (300 + its scan code) chooses nothing
    // Ctrl with a letter gives 1 to 26, so Ctrl-Z (26) becomes 90, 'Z', and still chooses its
    // command.
    if (answer >= 1 && answer <= 26) return static_cast<char>(answer + 64);
    if (answer >= 'a' && answer <= 'z') return static_cast<char>(answer - 32);
    return static_cast<char>(answer);
}

// Reports a file error of a command on the message line; the file keeps whole records.
void reportFileError(Session& s, const FileError& e) {
    s.console.errorTone();
    waitMessage(s.console, true, e.message + " ~<key~>");
}

// --- F, I: fill and interpolation start; the main loop does the rest ---------------------------

After startFill(Session& s, LoopState& st) {
    const CellNo c = s.currentCell;
    // Row 10 has nothing below it in its column (the next cell is row 1 of the next column),
    // and an empty cell has nothing to copy: its fill would only empty the cells below.
    if (!isAmbient(c) || ambientRow(c) == kAmbientRows || s.cells.text(c).empty())
        return After::Nothing;
    // Only the request is recorded here. Later passes of the main loop copy the cell downwards,
    // and pauseCell is where the cursor returns once the fill has ended.
    st.fill = true;
    st.pauseCell = c;
    return After::Nothing;
}

After startInterpolation(Session& s, LoopState& st) {
    const CellNo c = s.currentCell;
    if (!isAmbient(c)) return After::Nothing;
    // The refusal waits for a key and leaves the loop state untouched, so no interpolation is
    // pending afterwards.
    if (!canInterpolate(s.cells, c)) {
        waitMessage(s.console, false, kInterpolateRefused);
        return After::Nothing;
    }
    st.interpolate = true;
    st.pauseCell = c;
    return After::Nothing;
}

// --- C, D: copy and delete an ambient row --------------------------------------------------------

After copyLine(Session& s, LoopState&) {
    if (!isAmbient(s.currentCell)) return After::Nothing;
    // Row r is repeated in row r + 1 and the rows below move down, so the old last row is lost.
    copyAmbientRow(s.cells, ambientRow(s.currentCell));
    return After::Rederive;
}

After deleteLine(Session& s, LoopState&) {
    if (!isAmbient(s.currentCell)) return After::Nothing;
    // The rows below move up by one and the last row becomes empty.
    deleteAmbientRow(s.cells, ambientRow(s.currentCell));
    return After::Rederive;
}

// --- B: beget new cases --------------------------------------------------------------------------

After beget(Session& s, LoopState&) {
    const CaseFiles cases = s.caseFiles();
    // The loop below loads cases into the same cell table, starting with this one, so edits that
    // exist only on screen must reach the VAR file first.
    if (auto stop = writeCurrentCase(cases, s.console)) return *stop;
    Workspace& files = s.files;
    const int count = files.caseCount();
    // Case numbers count from 1 as the user sees them, while the file index counts from 0; hence
    // the n - 1 in the calls below.
    const int current = files.caseIndex() + 1;
    showMessage(s.console, false, kBegetPrompt);
    Backend& backend = s.console.backend();
    const EditResult r = generalInput(s.screen, backend, std::to_string(count),
                                      [&] { writeClock(s.screen, backend); });
    if (r.keyCode == keych::kEsc) return After::Nothing;

    // The text is copied now because each loadCase overwrites the table it comes from. On kOn it
    // is the case title that is replicated, which is stored apart from the cell texts.
    const CellNo cell = s.currentCell;
    const std::string text = cell == kOn ? s.cells.title() : s.cells.text(cell);
    const std::optional<int> last = wholeNumber(r.text);
    // The range starts at the current case: on case 2 of 3, the answers 2 and 3 are accepted,
    // while 1, 4, "x" and "2.5" are refused before anything is replicated.
    if (!last || *last < current || *last > count) {
        waitMessage(s.console, false, kCaseRangeError);
        return After::Nothing;
    }
    for (int n = current; n <= *last; ++n) {
        if (auto stop = loadCase(cases, s.console, n - 1)) return *stop;
        CellTable& cells = s.cells;
        // The states must be rebuilt before the test below can tell typed cells from derived ones.
        // For example, with np = 4 and q = 0.25 a case derives qt = 1 and keeps it, while a case
        // with qt empty takes the replicated 7.
        restoreCellStates(cells);
        s.engine.clearDependents();
        s.engine.deriveAll();
        if (cell == kOn) {
            cells.setTitle(text);
        } else if (cells.state(cell) == CellState::Empty ||
                   cells.state(cell) == CellState::Independent) {
            // A cell the case derives (or waits for) is the case's own business.
            cells.setCellState(cell, text.empty() ? CellState::Empty : CellState::Independent);
            cells.setText(cell, text);
            const std::optional<double> v = parseReal(text);
            // A text that is no number, or one beyond the range of the 48-bit real, stays as text
            // but leaves the cell without a value.
            if (v && std::fabs(*v) <= kReal48Max)
                cells.setValue(cell, *v);
            else
                cells.clearValue(cell);
        }
        // A failed write ends the replication: earlier cases keep the new text and later ones stay
        // as they were. Leaving by break rather than return lets the starting case be loaded again
        // below.
        if (auto e = files.writeCase(n - 1, cells, s.config, s.engine.previous())) {
            reportFileError(s, *e);
            break;
        }
    }
    if (auto stop = loadCase(cases, s.console, current - 1)) return *stop;
    return After::ShowCase;
}

// --- H, N ----------------------------------------------------------------------------------------

After consistency(Session& s, LoopState&) {
    s.engine.checkConsistency();
    // The redraw stands between the check and the derivation, so it shows the sheet as the check
    // left it.
    redrawSheet(s);
    s.engine.deriveAll();
    return After::Nothing;
}

After notes(Session& s, LoopState&) {
    showNotes(s.console);
    return After::Redraw;
}

// --- O: the output columns -----------------------------------------------------------------------

After clearOutput(Session& s, LoopState&) {
    const unsigned char k = waitMessage(s.console, false, "~Default table, or ~New table? ");
    // This is a reference, so the assignments below change the table's own set; a key other than D
    // or N leaves it alone.
    CellSet& out = s.cells.outputVariables();
    if (k == 'D') {
        out = CellSet{};
        for (VarNo v : {kPdep, kDia, kEchi, kDil, kCLco, kX}) out.insert(v);
    } else if (k == 'N') {
        out = CellSet{};
    }
    return After::ShowCase;
}

// --- P: purge the cases after this one -----------------------------------------------------------

After purge(Session& s, LoopState&) {
    const unsigned char k =
        waitMessage(s.console, false, "Purge all cases after this one? (~y/~n) ");
    if (k == 'Y') {
        // The argument is the number of records to keep: on case 2 the index is 1, so two records
        // remain.
        if (auto e = s.files.varFile().truncate(s.files.caseIndex() + 1)) reportFileError(s, *e);
    }
    return After::Redraw;
}

// --- S: the halt condition -----------------------------------------------------------------------

void drawHaltLabel(Session& s) {
    const CellTable& cells = s.cells;
    const CellDescriptor& d = cells.descriptor(kHalt);
    // The colours follow the block of the chosen halt variable, not that of the halt cell itself.
    const LabelColours c = labelColours(cells.haltVariable());
    TextScreen& screen = s.screen;
    const std::uint8_t attr = screen.attr();
    screen.setColours(c.fg, c.bg);
    screen.write(d.column, d.row - 1, d.label);
    screen.setColours(colour::kWhite, colour::kBlue);
    screen.write(d.column + static_cast<int>(d.label.size()), d.row - 1,
                 kRelationTexts[static_cast<std::size_t>(cells.haltRelation())]);
    screen.setAttr(attr);
}

void stepHaltVariable(CellTable& cells, int by) {
    const int n = static_cast<int>(kHaltVariables.size());
    int i = 0;
    while (i < n && kHaltVariables[static_cast<std::size_t>(i)] != cells.haltVariable()) ++i;
    // Adding n before the second remainder keeps the index from going negative: from 0, a step of
    // -1 gives n - 1, and from n - 1 a step of +1 gives 0.
    i = ((i + by) % n + n) % n;
    cells.setHaltVariable(kHaltVariables[static_cast<std::size_t>(i)]);
}

// The relations the editor cycles through: " =", ">=", "<=".
int nextRelation(int relation) {
    switch (relation) {
        case 0:
            return 1;
        case 1:
            return 3;
        default:
            return 0;
    }
}

After haltEditor(Session& s, LoopState&) {
    Console& console = s.console;
    CellTable& cells = s.cells;
    unsigned char key = waitMessage(
        console, true, "~Back, ~Inequalities, ~Output, ~Variables(space), or ~<esc~> to quit");
    // Each change takes effect in the cell table at once, so leaving the editor keeps it; there is
    // no cancel.
    for (;;) {
        if (key == 'B') {
            stepHaltVariable(cells, -1);
        } else if (key == 'V' || key == ' ' || key == 22) {
            stepHaltVariable(cells, 1);
        } else if (key == 'I') {
            cells.setHaltRelation(nextRelation(cells.haltRelation()));
        } else if (key == 'O') {
            const VarNo v = cells.haltVariable();
            // Only variables from kDil to kX can be toggled. The refusal waits for a key, then
            // puts the prompt back because the message replaced it.
            if (v >= kDil && v <= kX) {
                CellSet& out = cells.outputVariables();
                if (out.contains(v))
                    out.erase(v);
                else
                    out.insert(v);
            } else {
                waitMessage(console, false,
                            "Only for adding hidden variables to the table. ~<key~>");
                showMessage(console, false,
                            "~Back, ~Inequalities, ~Output, ~Variables(space), ~<esc~>");
            }
        } else {
            showMessage(console, false, "Exit YStop");
            return After::Nothing;
        }
        drawHaltLabel(s);
        const Key k = console.backend().readKey();
        // Keys read here are raised to capitals by hand, as the comparisons above expect.
        key = k.ch >= 'a' && k.ch <= 'z' ? static_cast<unsigned char>(k.ch - 32) : k.ch;
    }
}

// --- Z: zap --------------------------------------------------------------------------------------

bool keptByZap(int c) {
    return c == kDcay || c == kFard || c == depthCell(1) || c == kA || c == kIfrq;
}

After zap(Session& s, LoopState&) {
    const unsigned char k =
        waitMessage(s.console, false, "Sure you want to zap variables? ~y/~n: ");
    // Any answer but Y leaves the title, cells and cursor as they were.
    if (k != 'Y') return After::Nothing;
    CellTable& cells = s.cells;
    s.currentCell = kFirstCell;
    cells.setTitle("");
    writeTitleRow(s.screen, cells);
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        if (keptByZap(c)) continue;
        const auto cell = static_cast<CellNo>(c);
        // State, text and value are set separately, so all three must be cleared for the cell to
        // be truly empty.
        cells.setCellState(cell, CellState::Empty);
        cells.setText(cell, "");
        cells.clearValue(cell);
        drawValue(s.screen, cells, cell, colour::kYellow, colour::kBlack);
    }
    return After::ShowCase;
}

struct MiscCommand {
    char letter;
    After (*run)(Session&, LoopState&);
};

// The letters must match the capitals in kMiscellanyItems, such as H in "cHeck-consistency"; a
// letter without an entry here does nothing.
constexpr MiscCommand kMiscCommands[] = {
    {'F', startFill}, {'I', startInterpolation}, {'C', copyLine},   {'D', deleteLine},
    {'B', beget},     {'H', consistency},        {'N', notes},      {'O', clearOutput},
    {'P', purge},     {'U', constructUdfFile},   {'S', haltEditor}, {'R', vexlorCategory},
    {'Z', zap},
};

}  // namespace

std::optional<int> wholeNumber(std::string_view text) {
    text = trimBlanks(text);
    // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int n = 0;
    for (char c : text) {
        // Signs and decimal points are refused too, so the result is never negative.
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

After miscellanyMenu(Session& s, LoopState& st) {
    // Zero means no key came within kTypeAheadMs; only then is the menu drawn, so a quick typist
    // goes straight to the command.
    int answer = typedAheadKey(s.console, kTypeAheadMs);
    if (answer == 0) {
        showMessage(s.console, false, "See guidance material for explanation");
        answer = menu(s.console, "Miscellany menu", kMiscellanyItems);
    }
    const char letter = letterOf(answer);
    for (const MiscCommand& c : kMiscCommands)
        if (c.letter == letter) return c.run(s, st);
    return After::Nothing;
}

}  // namespace difmix
