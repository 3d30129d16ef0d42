// The temporary main loop.
#include "difmix/ui/temporary_loop.h"

#include <string>

#include "difmix/base/text_util.h"
#include "difmix/platform/keys.h"
#include "difmix/ui/quit_dialogue.h"
#include "difmix/ui/screen_dump.h"
#include "difmix/ui/session.h"

namespace difmix {

namespace {
constexpr int kListColumns = 5;
constexpr int kColumnWidth = 16;
constexpr int kFirstListRow = 3;

std::string padRight(std::string_view s, std::size_t width) {
    std::string out(s.substr(0, width));
    out += pad(' ', static_cast<int>(width - out.size()));
    return out;
}
}  // namespace

void drawCaseList(Session& session) {
    TextScreen& s = session.screen;
    s.fullWindow();
    session.console.setColours(colour::kWhite, colour::kBlack);
    s.clrScr();
    session.console.applyColours(colour::kWhite, colour::kBlue);
    s.write(1, 1, pad(' ', kScreenCols));
    s.write(2, 1, "DIFMIX");
    s.write(64, 1,
            "Case: " + std::to_string(session.files.caseIndex() + 1) + " of " +
                std::to_string(session.files.caseCount()));
    session.console.applyColours(colour::kYellow, colour::kBlack);
    s.write(2, 2, "Title " + session.cells.title());
    for (int cell = 1; cell <= 102; ++cell) {
        const int slot = cell - 1;
        const int col = 1 + (slot % kListColumns) * kColumnWidth;
        const int row = kFirstListRow + slot / kListColumns;
        const bool typed = session.cells.state(static_cast<CellNo>(cell)) == CellState::Independent;
        session.console.applyColours(typed ? colour::kYellow : colour::kWhite, colour::kBlack);
        s.write(col, row,
                padRight(kCatalogue[static_cast<std::size_t>(cell)].shortName, 5) +
                    padRight(session.cells.text(static_cast<CellNo>(cell)), 10));
    }
    session.console.applyColours(colour::kYellow, colour::kBlack);
    s.write(1, 25, "Quit: <esc>.  FILE: " + session.files.varFileName() + ";");
    session.console.restoreColours();
    s.gotoXY(1, 24);
}

void temporaryMainLoop(Session& session) {
    for (;;) {
        drawCaseList(session);
        const Key key = session.console.backend().readKey();
        if (key.ch == keych::kEsc) {
            if (quitDialogue(session)) return;
        } else if (key.ch == keych::kTilde) {
            dumpScreenToFile(session.console);
        }
    }
}

}  // namespace difmix
