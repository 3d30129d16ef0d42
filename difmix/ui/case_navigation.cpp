// Going to another case.
#include "difmix/ui/case_navigation.h"

#include <algorithm>
#include <string>

#include "difmix/base/keys.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/var_file.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

// PgUp does not wrap: from the last case it gives count + 1, which goToCase takes as a request to
// append. PgDn does wrap, so case 1 of 3 leads to 3. The beep for U sounds on arriving at the last
// case as well as on going past it: with 3 cases, from 2 and from 3.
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
        // Capping at count + 1 after each digit keeps n from overflowing however many digits are
        // typed. With 5 cases, "99" goes 9 to 6, then 69 to 6. The loop still runs to the end, so
        // a later non-digit gives 1.
        n = std::min<long long>(n * 10 + (c - '0'), static_cast<long long>(count) + 1);
    }
    if (negative || n < 1) return 1;
    return static_cast<int>(n);
}

After goToCase(const CaseFiles& cases, Console& console, LoopState& state) {
    if (auto stop = writeCurrentCase(cases, console)) return *stop;
    Workspace& files = cases.files;
    const int count = files.caseCount();
    const int current = files.caseIndex() + 1;
    const char letter = state.caseMove;
    // Cleared once taken, since a letter left here would make a later ^C move by it instead of
    // asking.
    state.caseMove = 0;

    int target = current;
    if (letter == 0) {
        showMessage(console, false, kGoToCasePrompt);
        TextScreen& screen = console.screen();
        Backend& backend = console.backend();
        const EditResult r = generalInput(screen, backend, std::to_string(current + 1),
                                          [&] { writeClock(screen, backend); });
        if (r.keyCode == keych::kEsc) return After::Nothing;
        target = typedCaseNumber(r.text, count);
    } else {
        const CaseTarget t = caseTargetOf(letter, current, count);
        if (t.beep) console.messageBeep();
        target = t.number;
    }
    // A VAR file holds at most kMaxCases records: there is nothing past the last of them.
    target = std::clamp(target, 1, std::min(count + 1, kMaxCases));

    if (target <= count) {
        if (auto stop = loadCase(cases, console, target - 1)) return *stop;
    } else {
        // One past the last case: the new case starts as a copy of the current one.
        files.setCaseIndex(count);
        // Indexes are 0-based, so count is the slot just after the last record. It must be set
        // before the write, or the copy would go over the current case again. With kMaxCases
        // records the clamp keeps the target at count, so this branch is not reached.
        if (auto stop = writeCurrentCase(cases, console)) return *stop;
    }
    return After::ShowCase;
}

}  // namespace difmix
