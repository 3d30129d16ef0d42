// The tones DIFMIX sounds, as frequency and duration: the two-note error tone and the short beep
// of a message. Whoever plays them may make them the terminal bell or nothing.
#pragma once

namespace difmix {

inline constexpr int kErrorToneHz1 = 325, kErrorToneMs1 = 100;
inline constexpr int kErrorToneHz2 = 162, kErrorToneMs2 = 80;
inline constexpr int kBeepHz = 225, kBeepMs = 25;

}  // namespace difmix
