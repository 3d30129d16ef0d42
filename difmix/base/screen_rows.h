// The rows of DIFMIX's 80 x 25 screen by what they hold. The sheet draws its header and title on
// rows 1 and 2 and its cells below them; a model run's table scrolls on rows 1 to kLastTableRow
// while the three rows below it keep the classification, the message and the help line.
#pragma once

namespace difmix {

inline constexpr int kHeaderRow = 1;
inline constexpr int kTitleRow = 2;
inline constexpr int kLastTableRow = 22;
inline constexpr int kVexlorRow = 23;
inline constexpr int kMessageRow = 24;  // the message line: notes, messages and questions
inline constexpr int kStatusRow = 24;   // the status line of the current cell, between messages
inline constexpr int kHelpRow = 25;

}  // namespace difmix
