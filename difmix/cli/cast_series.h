// The density profiles of an ensemble: a CSV file of casts one after another, each row with the
// time of its cast (ISO 8601) and the columns of a cast for the ambient table (depth, temp,
// sal, density, ...). A cast applies from its time until the next one; before the first cast,
// the first applies.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cli/profile_reader.h"

namespace difmix::cli {

struct TimedCast {
    std::string time;  // as written
    double seconds = 0;
    int line = 0;  // where the cast starts in the file
    Profile profile;
};

// Reads the casts; the message ("line 7, column time: ...") when the file is not such a list.
// The rows of one cast share its time; cast times must increase.
std::variant<std::vector<TimedCast>, std::string> readCasts(std::string_view bytes);

// The cast in force at `seconds`: the last one that began at or before it, the first one
// before it began.
std::size_t castInForce(const std::vector<TimedCast>& casts, double seconds);

}  // namespace difmix::cli
