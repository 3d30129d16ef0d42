// Reading the distances and numbers of the mixing-zone options.
#include "difmix/cli/summary_options.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "difmix/cli/case_choice.h"

namespace difmix::cli {

// Turns a comma-separated list of distances into metres and gives up at the first item it cannot
// use. parseDistances cuts out one item at a time, strips and converts a bracketed unit, and
// leaves the digits to plainNumber, which accepts a number only when it fills the whole text.
// Neither keeps state, and failure is returned as a value: an empty optional or a message quoting
// the item.
std::optional<double> plainNumber(std::string_view text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars skips no blanks and takes no leading plus, so " 5" and "+5" fail, but it does
    // read "inf" and "nan", hence the finite test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::variant<std::vector<double>, std::string> parseDistances(std::string_view list) {
    std::vector<double> at;
    while (true) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        double factor = 1;
        if (const std::size_t open = item.find('['); open != std::string_view::npos) {
            if (!item.ends_with(']'))
                return "--at: " + quoted(item) + " is not a distance (100, 100[m], 300[ft])";
            // The item ends in ']' after the '[', so this length cannot wrap: "300[ft]" has open 3
            // and size 7, leaving 2 characters, and yields 300 * 0.3048 = 91.44.
            std::string unit(item.substr(open + 1, item.size() - open - 2));
            for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (unit == "ft")
                factor = 0.3048;
            else if (unit == "in")
                factor = 0.0254;
            else if (unit != "m")
                return "--at: " + quoted(item) + " has no length unit (m, ft, in)";
            item = item.substr(0, open);
        }
        const std::optional<double> v = plainNumber(item);
        if (!v) return "--at: " + quoted(list.substr(0, comma)) + " is not a distance";
        if (*v < 0) return "--at: " + quoted(list.substr(0, comma)) + " is negative";
        at.push_back(*v * factor);
        if (comma == std::string_view::npos) break;
        // After a trailing comma the list is empty, and the next pass rejects the empty item.
        list.remove_prefix(comma + 1);
    }
    return at;
}

}  // namespace difmix::cli
