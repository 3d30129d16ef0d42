// The rules by which a run over a range of cases refuses what it is given: a last case before
// the current one, and a destination that appended text would ruin. The questions themselves
// are the sheet's; these are the answers' judges.
#pragma once

#include <filesystem>
#include <string_view>

namespace difmix {

inline constexpr std::string_view kRangeInvalid = "Inputted case # invalid, reset ~<key~>";
inline constexpr std::string_view kAccessDenied = "File access denied; directory name? ~<key~>";

// The last case (1-based) of the range from `current` to the answer at the range question, and
// whether the answer was refused (then the range is the current case alone). Cut to `count`.
struct RangeAnswer {
    int last = 1;
    bool invalid = false;
};
RangeAnswer rangeOf(std::string_view answer, int current, int count);

// Whether the destination `name` (as the destination question turns an answer into a name:
// "PRN", "" for the screen, or a file name in `dir`) is one of the files a run must not append
// to, whatever name or link it is reached by: the VAR file in use, the setup, the backup, or any
// other VAR file (a file of whole case records that does not begin with the sheet an earlier run
// recorded).
bool ruinedByAppending(std::string_view name, const std::filesystem::path& dir,
                       std::string_view varFileName);

}  // namespace difmix
