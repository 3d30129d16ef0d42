// The welcome screen shown at every start and, for someone who lingers on it
// for more than five seconds, a second screen that reassures a new user.
#pragma once

#include <array>
#include <string_view>

namespace difmix {

class Console;

inline constexpr std::string_view kWelcomeTitle =
    " Welcome to DIFMIX, the initial dilution spreadsheet and model manager ";
inline constexpr std::array<std::string_view, 19> kWelcomeLines = {
    "Edition 3, by the DIFMIX authors, with thanks to all who tried the earlier ones.",
    "",
    "DIFMIX is a program that serves as an interface between you, the user, and",
    "the initial dilution models TD and NKG that it manages.  In addition, DIFMIX",
    "automatically links in the 4/3 power law farfield algorithm and calculates",
    "the VEXLOR1 flow categories, using them to offer provisional recommendations",
    "on the model to use.  RISCOL, TREVA and QUORADEX and a guide come with it.",
    "",
    "New in this edition:",
    "  (a) the built-in models TD and NKG, run over any range of cases,",
    "  (b) negatively buoyant plumes,",
    "  (c) inclusion of the effect of ambient contamination on dilution,",
    "  (d) a screen for shallow-water surface discharges,",
    "  (e) first order decay,",
    "  (f) and, of course, an interactive spreadsheet input format.",
    "",
    "Your cases are kept in VAR files in this folder, one record per case.",
    "",
    "Thank you for using DIFMIX; we hope it serves you well.",
};

inline constexpr std::string_view kNewUserTitle =
    "DIFMIX detected a pause longer than 5 sec, so maybe you're new to the program.";
inline constexpr std::array<std::string_view, 7> kNewUserLines = {
    "If you are, the last thing we, the authors, want is for you to feel overwhelmed",
    "by the subsequent input screen, or interface.  It helps to know that ONLY PART",
    "OF IT WILL BE FILLED OUT BY YOU!  DIFMIX will do the rest.  After you become",
    "familiar with the program we think you will find it very fast and easy to use.",
    "However, we recommend that you look through the manual before you start and",
    "work through some of the examples.  If you do not have a copy there is one in",
    "the documentation that came with this program (its README says where).",
};

inline constexpr int kNewUserPauseSeconds = 5;

// Shows the welcome screen, waits for a key and, after a pause of more than five
// seconds, the second screen and a second key. Ends with the screen cleared in
// yellow on black.
void showWelcome(Console& console);

}  // namespace difmix
