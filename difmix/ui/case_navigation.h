// Going to another case of the VAR file: Home (first), PgUp (next), End (last), PgDn
// (previous) and ^C with a prompt for the number. The current case is written first; going one
// past the last case appends a copy of the current one.
#pragma once

#include <string_view>

#include "difmix/ui/case_files.h"
#include "difmix/ui/commands.h"

namespace difmix {

class Console;
struct LoopState;

inline constexpr std::string_view kGoToCasePrompt = "Go to case (~<space~> for default): ";

// The case number (1-based) a case-move letter leads to from case `current` of `count`, and
// whether the short beep sounds. Letter 0 is not handled here (the prompt decides).
struct CaseTarget {
    int number = 1;
    bool beep = false;
};
CaseTarget caseTargetOf(char letter, int current, int count);

// The case number typed at the prompt: a whole number; one that is not positive or not a
// number gives 1, one beyond count + 1 gives count + 1.
int typedCaseNumber(std::string_view text, int count);

// The go-to-case command on the case files, asking on the message side. Returns ShowCase when a
// case is loaded, Nothing when the user cancelled the prompt (the current case stays; it has
// been written all the same), and a stop when a case file cannot be used.
After goToCase(const CaseFiles& cases, Console& console, LoopState& state);

}  // namespace difmix
