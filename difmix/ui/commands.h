// The key commands of the main loop as one table: each command's key code, its hot letters in
// the main and the movement menu, and a small function that changes the session and the loop
// state and returns what the loop must do next. The menus find their commands in the table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "difmix/ui/stop.h"

namespace difmix {

class Session;
struct LoopState;

// What must follow a command: a set of steps for the loop, and possibly a stop that ends the
// loop instead (the program then ends with the stop's status and message).
class After {
  public:
    enum Step : std::uint8_t {
        Redraw = 1 << 0,    // the sheet was overwritten (help, notes): draw it again
        Rederive = 1 << 1,  // redraw, then clear the dependents and re-derive from the typed cells
        ShowCase = 1 << 2,  // another case is in the table: show case
        Quit = 1 << 3,      // Save or Discard is done: the loop ends, exit status 0
    };
    static const After Nothing;

    constexpr After() = default;
    constexpr After(Step step) : steps_(step) {}  // NOLINT: a step is a set of one
    After(Stop stop) : stop_(std::move(stop)) {}  // NOLINT: so is a stop with no steps

    constexpr bool has(Step step) const { return (steps_ & step) != 0; }
    constexpr bool none() const { return steps_ == 0 && !stop_; }
    const std::optional<Stop>& stop() const { return stop_; }

    friend After operator|(After a, After b) {
        a.steps_ = static_cast<std::uint8_t>(a.steps_ | b.steps_);
        if (!a.stop_) a.stop_ = std::move(b.stop_);
        return a;
    }
    friend bool operator==(const After&, const After&) = default;

  private:
    std::uint8_t steps_ = 0;
    std::optional<Stop> stop_;
};
inline const After After::Nothing{};

using Command = After (*)(Session&, LoopState&);

struct CommandEntry {
    unsigned char code;     // key code (keycode::...): control keys 1..26, Esc 27, space 32, F1 59
    char mainLetter;        // its hot letter in the main menu, 0 if it is not there
    char movementLetter;    // its hot letter in the movement menu, 0 if it is not there
    std::string_view name;  // what it does, for tests and failure messages
    Command run;
};

// Every key code that does something; a code not listed does nothing.
std::span<const CommandEntry> commandTable();
// The entry of a key code, if it has one.
const CommandEntry* findCommand(unsigned char code);

// Carries out the command of a key code.
After dispatch(Session& session, LoopState& state, unsigned char code);

// The key code of a main-menu answer (a hot letter or its control code; Enter and space stand
// for themselves), 0 for none.
unsigned char mainMenuCode(int answer);
// The key code of a movement-menu answer; 'P' gives keycode::kPrecision, which the movement
// menu takes as the return to the remembered cell.
unsigned char movementMenuCode(int answer);

// The items of the two menus, capital letters hot; 0x10 (a right-pointing triangle) marks a
// submenu.
inline constexpr std::string_view kMainMenuItems =
    " run-nkG-program run-Td-program show-Independents units-Konversion List-equations"
    " get-Work-file fill-New-file add-to-Output cell-Precision shallow/surface-Z"
    " configuRe-models--\x10 moVement-commands-\x10 miscellanY-menu---\x10 <esc>";
inline constexpr std::string_view kMovementItems =
    " A-cell-left S-char-left D-char-right F-cell-right-<space> E-cell-up X-cell-down"
    " go-to-next-Case Jump-cell-blocks P(return-last-cell) <esc> <bckspc>-del-left"
    " ^t-del-word-right ^ql-sorry-key (more:-see-manual)";

inline constexpr std::string_view kMainMenuMessage =
    "Hit bold letters or arrow keys and ~<enter~>; use control sequences for speed";
inline constexpr std::string_view kMovementMessage =
    "Use control key sequences or see the Guide for better movement and control";
inline constexpr std::string_view kTitleHelp = "A descriptive title. ~<key~>";

}  // namespace difmix
