// The five configuration settings that travel with each case in the flag bits of its title:
// four letters and a digit, shown together as the configuration string ("ATNO0").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace difmix {

struct Config {
    char autoAmbient = 'A';    // 'A' a new ambient row cell starts from the cell above, 'N' not
    char brooksInput = 'T';    // 'T' far field takes the near-field values, 'R' reset
    char vexlor = 'N';         // 'V' classification runs after every command, 'N' not
    char farFieldStart = 'O';  // 'M' maximum rise, 'O' element overlap, 'P' pause criterion
    int reversals = 0;         // maximum Brunt-Vaisala reversals 0..9; 0: TD chooses 1 or 2

    // The configuration string: the four letters and the reversal digit.
    std::string letters() const {
        return {autoAmbient, brooksInput, vexlor, farFieldStart,
                static_cast<char>('0' + reversals)};
    }
    // The settings of a configuration string; nothing unless it is five valid characters.
    static std::optional<Config> fromLetters(std::string_view s) {
        if (s.size() != 5) return std::nullopt;
        Config c{s[0], s[1], s[2], s[3], s[4] - '0'};
        const bool ok =
            (c.autoAmbient == 'A' || c.autoAmbient == 'N') &&
            (c.brooksInput == 'T' || c.brooksInput == 'R') &&
            (c.vexlor == 'V' || c.vexlor == 'N') &&
            (c.farFieldStart == 'M' || c.farFieldStart == 'O' || c.farFieldStart == 'P') &&
            c.reversals >= 0 && c.reversals <= 9;
        if (!ok) return std::nullopt;
        return c;
    }
    bool operator==(const Config&) const = default;
};

}  // namespace difmix
