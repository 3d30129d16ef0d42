// `difmix sweep VARFILE --case N --vary NAME=V1,V2,... | --vary NAME=FROM:TO:COUNT ... [-o OUT]`:
// the cross product of a stored case with every combination of the varied cells' values, each
// new case titled by the values it was given, added after the last case (or written to OUT).
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cli/case_edits.h"
#include "difmix/cli/command_line.h"

namespace difmix::cli {

// One --vary: the cell, the unit its values are typed in and the values as typed.
struct VariedCell {
    CellNo cell = 0;
    std::string unit;
    std::vector<std::string> values;
    std::string varyText;
};

// NAME=V1,V2,... or NAME=FROM:TO:COUNT (COUNT values evenly spaced from FROM to TO), the unit
// in brackets after the name or after the list; the message when it is none.
std::variant<VariedCell, std::string> parseVary(std::string_view varyText);

// The title of a swept case: the original, cut so that the whole fits in 60 characters, a
// blank, and NAME=VALUE for each varied cell; nothing when the varied part alone is too long.
std::optional<std::string> sweptTitle(std::string_view original, std::string_view varied);

CommandRun declareSweep(CLI::App& app);

inline constexpr Command kSweepCommand{"sweep", "add a case for every combination of varied cells",
                                       declareSweep};

}  // namespace difmix::cli
