// Going to another case.
#include "difmix/ui/case_navigation.h"

#include <algorithm>
#include <string>

#include "difmix/base/keys.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/var_file.h"
#include "difmix/platform/fatal.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/session.h"
#include "difmix/ui/startup.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

void writeCurrentCase(Session& session) {
    if (auto e =
            session.files.writeCurrentCase(session.cells, session.config, session.engine.previous))
        fatalExit(e->message);
    // A record has room for 69 typed cells; the user must know when some were left out.
    const std::string full = recordFullMessage(session.files.lastWriteReport());
    if (!full.empty()) waitMessage(session.console, true, full);
}

CaseTarget caseTargetOf(char letter, int current, int count) {
    switch (letter) {
        case 'H':
            return {1, false};
        case 'U':
            return {current + 1, current + 1 >= count};
        case 'D':
            return {current <= 1 ? count : current - 1, false};
        case 'E':
            return {count, true};
        default:
            return {current, false};
    }
}

int typedCaseNumber(std::string_view text, int count) {
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return 1;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 1;  // not a whole number
        n = std::min<long long>(n * 10 + (c - '0'), static_cast<long long>(count) + 1);
    }
    if (negative || n < 1) return 1;
    return static_cast<int>(n);
}

bool goToCase(Session& session, LoopState& state) {
    writeCurrentCase(session);
    Workspace& files = session.files;
    const int count = files.caseCount();
    const int current = files.caseIndex() + 1;
    const char letter = state.caseMove;
    state.caseMove = 0;

    int target = current;
    if (letter == 0) {
        showMessage(session.console, false, kGoToCasePrompt);
        TextScreen& screen = session.screen;
        Backend& backend = session.console.backend();
        const EditResult r = generalInput(screen, backend, std::to_string(current + 1),
                                          [&] { writeClock(screen, backend); });
        if (r.keyCode == keych::kEsc) return false;
        target = typedCaseNumber(r.text, count);
    } else {
        const CaseTarget t = caseTargetOf(letter, current, count);
        if (t.beep) session.console.messageBeep();
        target = t.number;
    }
    // A VAR file holds at most kMaxCases records: there is nothing past the last of them.
    target = std::clamp(target, 1, std::min(count + 1, kMaxCases));

    if (target <= count) {
        const FileOutcome out =
            files.readCase(target - 1, session.cells, session.config, session.engine.previous);
        if (out.kind == FileOutcome::Kind::Failed) fatalExit(out.messages.front());
        if (out.kind != FileOutcome::Kind::Ok) {
            for (const std::string& m : out.messages) waitMessage(session.console, false, m);
            state.quit = true;
            state.exitStatus = kStoppedExitCode;
            return false;
        }
        files.setCaseIndex(target - 1);
    } else {
        // One past the last case: the new case starts as a copy of the current one.
        files.setCaseIndex(count);
        writeCurrentCase(session);
    }
    return true;
}

}  // namespace difmix
