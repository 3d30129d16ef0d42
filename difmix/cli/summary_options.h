// The values of the options that ask for mixing-zone results, read the same way by every
// command that has them (`difmix run`, `difmix report`).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace difmix::cli {

// A plain decimal number, all of the text.
std::optional<double> plainNumber(std::string_view text);

// --at: distances in metres, each a number with an optional length unit in brackets
// ("100", "100[m]", "300[ft]", "12[in]"); the message when one is not.
std::variant<std::vector<double>, std::string> parseDistances(std::string_view list);

}  // namespace difmix::cli
