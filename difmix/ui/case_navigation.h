// Going to another case of the VAR file: Home (first), PgUp (next), End (last), PgDn
// (previous) and ^C with a prompt for the number. The current case is written first; going one
// past the last case appends a copy of the current one.
#pragma once

#include <optional>
#include <string_view>

namespace difmix {

class Session;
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

// The go-to-case command. Returns false when the user cancelled the prompt (the current case
// stays; it has been written all the same), true when a case is loaded and must be shown.
// A corrupted record ends the loop through `state`.
bool goToCase(Session& session, LoopState& state);

// Writes the current case into its record and says so when typed cells did not fit into it;
// an I/O error ends the program.
void writeCurrentCase(Session& session);

}  // namespace difmix
