// A ring of 20 message slots.
#include "difmix/ui/widgets/notes_history.h"

namespace difmix {

void NotesHistory::add(std::string_view text) {
    // Steps 1 to 20, then back to 1; the first message goes into slot 2.
    newest_ = newest_ % kNoteSlots + 1;
    slots_[newest_ - 1] = std::string(text.substr(0, kMessageWidth));
}

void NotesHistory::clear() {
    slots_.fill(std::string());
    newest_ = 1;
}

const std::string& NotesHistory::newest(int n) const {
    static const std::string kEmpty;
    if (n < 1 || n > kNoteSlots) return kEmpty;
    // C++ keeps the sign of a remainder: newest_ 1 with n 20 gives -19, then 1.
    const int slot = ((newest_ - n) % kNoteSlots + kNoteSlots) % kNoteSlots;  // 0-based
    return slots_[slot];
}

}  // namespace difmix
