// The shallow-water surface-discharge screen (^Z): sets up a single-port case so that TD can
// stand in for a discharge in shallow water or at the surface. The port's spacing becomes the
// water depth it sees (doubled, with the flow and the port area, for a port at the surface or
// the bottom, whose plume is mirrored at that boundary); the effective channel width becomes
// the depth of the ambient row above the port and twice the port depth.
#pragma once

#include <string_view>

namespace difmix {

class Session;

inline constexpr std::string_view kOnePortOnly = "To use command, number of ports must = 1";
inline constexpr std::string_view kNoChanges = "No changes made";
inline constexpr std::string_view kWidthPrompt = "Input effective channel width (m):";

// The screen and its changes to the case. The caller then redraws the sheet and re-derives the
// case around the current cell.
void surfaceDischarge(Session& session);

}  // namespace difmix
