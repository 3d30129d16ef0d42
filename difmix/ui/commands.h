// The key commands of the main loop as a table: each command is a small function that changes
// the session and the loop state and returns what the loop must do next. Menus give the same
// commands by their hot letters.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace difmix {

class Session;
struct LoopState;

// What must follow a command.
enum class After : std::uint8_t {
    Nothing,
    Redraw,    // the sheet was overwritten (help, notes): draw it again
    Rederive,  // redraw, then clear the dependents and re-derive from the typed cells
    ShowCase,  // another case is in the table: show case
    Quit,      // the loop ends (LoopState::exitStatus says how)
};

using Command = After (*)(Session&, LoopState&);

struct CommandEntry {
    unsigned char code;     // key code: control keys 1..26, Esc 27, space 32, F1 59, ...
    std::string_view name;  // what it does, for tests and failure messages
    Command run;
};

// Every key code that does something; a code not listed does nothing.
std::span<const CommandEntry> commandTable();

// Carries out the command of a key code.
After dispatch(Session& session, LoopState& state, unsigned char code);

// The key code of a main-menu answer (a hot letter or its control code), 0 for none.
unsigned char mainMenuCode(int answer);
// The key code of a movement-menu answer; 'P' gives 16 (return to the remembered cell).
unsigned char movementMenuCode(int answer);

inline constexpr std::string_view kMainMenuMessage =
    "Hit bold letters or arrow keys and ~<enter~>; use control sequences for speed";
inline constexpr std::string_view kMovementMessage =
    "Use control key sequences or see the Guide for better movement and control";
inline constexpr std::string_view kTitleHelp = "A descriptive title. ~<key~>";

}  // namespace difmix
