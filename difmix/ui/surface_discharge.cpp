// The surface/shallow water discharge screen.
#include "difmix/ui/surface_discharge.h"

#include <cmath>
#include <string>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/real48.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/session.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {

// The heading is on row 3 and the eight introduction lines fill rows 5 to 12, so row 14 leaves one
// blank row before the prompt.
constexpr int kWidthRow = 14;
// The prompt is 34 characters long from column 1, so the input field starts right after it.
constexpr int kWidthColumn = 35;
constexpr int kNoChangesPauseMs = 2000;

constexpr const char* kIntroduction[] = {
    "In lieu of better methods, TD may be used to estimate SINGLE PORT discharge",
    "plume parameters under shallow water, surface discharge conditions.  After",
    "running the model the DIAMETER of the plume should be compared with the",
    "WIDTH of the channel to ensure consistency.  (See Manual Example 3 for other",
    "applicable limitations).  Depending on port location in the water column,",
    "TD will adjust the spacing, depth, and, possibly, the diameter cells and add",
    "^Z (plus the character entered to specify port location) to the beginning of",
    "the title header to record the changes.",
};

// The text is made from the value read back, so the cell shows what the table holds and not the
// argument: 0.5 times sqrt(2) appears as "0.7071".
void setNumber(CellTable& cells, CellNo cell, double v) {
    cells.setValue(cell, v);
    cells.setText(cell, removeBlanks(formatNumber(cells.value(cell), 10, 4)));
}

bool readyForSurfaceMode(Session& s) {
    const CellTable& cells = s.cells;
    for (CellNo c : {kQt, kSpc, kPdep, kRdia, kHo})
        if (cells.state(c) != CellState::Independent) return false;
    const CellNo above = s.engine.bracket().depthAbove;
    return above >= depthCell(2) && above <= depthCell(kAmbientRows);
}

void brieflyShow(Session& s, bool beep, std::string_view text) {
    unsigned char key = kNoWaitKey;
    showMessageAndWait(s.console, beep, key, text);
}

// Whether the case can take the command; if not, the user is told why.
bool surfaceModeAllowed(Session& s) {
    if (s.cells.text(kNp) != "1") {
        brieflyShow(s, true, kOnePortOnly);
        return false;
    }
    if (!readyForSurfaceMode(s)) {
        waitMessage(s.console, false,
                    "Make tot flow, spacing, plume dep, port dia, port eleve cells independent,");
        waitMessage(s.console, false,
                    "and, a non-surface independent ambient depth cell must be defined,");
        waitMessage(s.console, false, "which must satisfy: ambient depth >= plume dep.");
        return false;
    }
    return true;
}

void showIntroduction(TextScreen& screen) {
    screen.fullWindow();
    screen.setColours(colour::kWhite, colour::kBlack);
    screen.clrScr();
    screen.gotoXY(1, 3);
    screen.print(pad(' ', 13) + "Surface/shallow water discharge input screen\r\n\r\n");
    for (const char* line : kIntroduction) screen.print(std::string(line) + "\r\n");
}

// The port in the middle of the water column sees the whole depth as its spacing; at a
// boundary the plume and its mirror image make one plume of twice the flow and twice the area.
// False (nothing changed) for any key but M and S.
bool placePort(CellTable& cells, unsigned char key) {
    const double depth = cells.value(kPdep) + cells.value(kHo);
    if (key == 'M') {
        setNumber(cells, kSpc, depth);
    } else if (key == 'S') {
        setNumber(cells, kRdia, cells.value(kRdia) * std::sqrt(2.0));
        setNumber(cells, kSpc, depth * 2.0);
        setNumber(cells, kQt, cells.value(kQt) * 2.0);
    } else {
        return false;
    }
    // "^Z" and the key letter in front of the title record the change.
    const std::string mark = std::string("^Z") + static_cast<char>(key);
    if (!cells.title().starts_with(mark)) cells.setTitle(mark + cells.title());
    return true;
}

// The width typed at its prompt, blanks removed.
std::string askChannelWidth(Session& s) {
    TextScreen& screen = s.screen;
    screen.write(1, kWidthRow, std::string(kWidthPrompt));
    EditParams p;
    p.maxLength = 10;
    p.col = kWidthColumn;
    p.row = kWidthRow;
    p.fg = colour::kWhite;
    p.bg = colour::kBlue;
    p.terminators = cellTerminators();
    Backend& backend = s.console.backend();
    const EditResult r = editLine(screen, backend, "", 0, p, [&] { writeClock(screen, backend); });
    return removeBlanks(r.text);
}

// The channel width becomes the depth of the ambient row above the port, and the port sits at
// half of it. Only a number can stand for the channel: anything else leaves the depths alone.
void setChannelWidth(CellTable& cells, CellNo depthAbove, const std::string& width) {
    const std::optional<double> w = parseReal(width);
    if (!w || !std::isfinite(*w) || std::fabs(*w) > kReal48Max) return;
    cells.setText(depthAbove, width);
    cells.setValue(depthAbove, *w);
    setNumber(cells, kPdep, *w / 2.0);
}

}  // namespace

void surfaceDischarge(Session& s) {
    s.engine.findPortBracket();
    if (!surfaceModeAllowed(s)) return;
    showIntroduction(s.screen);
    const unsigned char key =
        waitMessage(s.console, false, "Discharge in ~Middle or ~Surface/bottom of water column?");
    if (!placePort(s.cells, key)) {
        showMessage(s.console, true, kNoChanges);
        s.console.backend().delay(kNoChangesPauseMs);
        return;
    }
    const std::string width = askChannelWidth(s);
    setChannelWidth(s.cells, s.engine.bracket().depthAbove, width);
}

}  // namespace difmix
