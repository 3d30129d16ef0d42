// Row 23 of the sheet from the flow classification.
#include "difmix/ui/vexlor_command.h"

#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/session.h"

namespace difmix {

void drawFlowCategory(TextScreen& screen, const FlowClassification& flow) {
    const std::uint8_t attr = screen.attr();
    const int col = screen.cursorCol();
    const int row = screen.cursorRow();
    screen.setColours(colour::kYellow, colour::kBlue);
    screen.write(1, kVexlorRow, flow.line);
    screen.setAttr(attr);
    screen.gotoXY(col, row);
}

FlowClassification showFlowCategory(Session& session) {
    FlowClassification flow = classifyFlow(session.engine);
    drawFlowCategory(session.screen, flow);
    // The power's complaint is on the message line, which the next pass overwrites with the
    // status line at once: hold it there for a moment, as a note is held.
    if (flow.powerFailed) session.console.backend().pauseForKey(MessageSide::kNotePauseMs);
    return flow;
}

After vexlorCategory(Session& session, LoopState&) {
    showFlowCategory(session);
    return After::Nothing;
}

}  // namespace difmix
