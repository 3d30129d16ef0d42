// The last 20 messages shown on the message line, which the user can review.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace difmix {

inline constexpr int kNoteSlots = 20;
inline constexpr std::size_t kMessageWidth = 77;

class NotesHistory {
  public:
    // Stores a message (cut to 77 characters) in the slot after the newest one.
    void add(std::string_view text);
    // All slots empty, the newest-slot index back at 1.
    void clear();
    // The n-th newest message, n = 1..20 (1 the newest); empty slots give "".
    const std::string& newest(int n) const;
    int newestSlot() const { return newest_; }  // 1..20

  private:
    std::array<std::string, kNoteSlots> slots_{};
    int newest_ = 1;
};

}  // namespace difmix
