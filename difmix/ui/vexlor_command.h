// The VEXLOR1 flow classification on the sheet: row 23 rewritten with the case's flow
// category, its bottom attachment and the model to use. The miscellany menu's vexloR-category
// entry runs it on demand; the main loop runs it after every command while the configuration's
// V switch is on.
#pragma once

#include "difmix/platform/text_screen.h"
#include "difmix/ui/commands.h"
#include "difmix/vexlor/flow_category.h"

namespace difmix {

// Row 23 from column 1, yellow on blue: the classification's 80 characters. Keeps the cursor
// and the current colours.
void drawFlowCategory(TextScreen& screen, const FlowClassification& flow);

// Classifies the current case and draws row 23.
FlowClassification showFlowCategory(Session& session);

// The vexloR-category command (the miscellany menu's R): the classification now, whatever the
// V switch.
After vexlorCategory(Session& session, LoopState& state);

}  // namespace difmix
