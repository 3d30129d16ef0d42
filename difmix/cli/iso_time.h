// Dates and times as current-meter and CTD exports write them (ISO 8601): "2024-03-01T13:00",
// "2024-03-01T13:00:00", "2024-03-01 13:00:00.5", with "Z" or an offset ("+01:00", "-0500")
// or none (then the time is taken as written, the same for every line of a file).
#pragma once

#include <optional>
#include <string_view>

namespace difmix::cli {

// Seconds since 1970-01-01 00:00 UTC (the local time as written when no offset is given), or
// nothing when `text` is not such a date-time or names a day or hour that does not exist.
std::optional<double> parseIsoDateTime(std::string_view text);

}  // namespace difmix::cli
