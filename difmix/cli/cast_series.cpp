// Splitting a file of casts by their times.
#include "difmix/cli/cast_series.h"

#include "difmix/cli/case_choice.h"
#include "difmix/cli/iso_time.h"

namespace difmix::cli {

std::variant<std::vector<TimedCast>, std::string> readCasts(std::string_view bytes) {
    auto parsed = readCsv(bytes);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    const CsvTable& table = std::get<CsvTable>(parsed);
    // The header size stands for "not found", as no column has that index.
    std::size_t timeField = table.header.size();
    for (std::size_t k = 0; k < table.header.size(); ++k)
        if (table.header[k] == "time") timeField = k;
    if (timeField == table.header.size())
        return "line " + std::to_string(table.headerLine) + ": no column time";
    // With at least one row, rows[first] exists below and the result holds at least one cast.
    if (table.rows.empty()) return "there are no casts";

    std::vector<TimedCast> casts;
    std::size_t first = 0;
    // Runs one step past the last row so that the final cast is closed too. With times 10:00,
    // 10:00, 11:00, r = 2 closes rows 0 and 1, and r = 3 closes row 2.
    for (std::size_t r = 0; r <= table.rows.size(); ++r) {
        if (r < table.rows.size()) {
            const CsvRow& row = table.rows[r];
            const std::string& time = row.fields[timeField];
            const std::string where = "line " + std::to_string(row.line) + ", column time";
            if (time.empty()) return where + ": a row without the time of its cast";
            const auto seconds = parseIsoDateTime(time);
            if (!seconds)
                return where + ": " + cli::quoted(time) +
                       " is not an ISO 8601 date-time (2024-03-01T13:00:00)";
            // The rows of one cast share its time, however each row writes it.
            if (r == 0 || *seconds == *parseIsoDateTime(table.rows[first].fields[timeField]))
                continue;
        }
        // Rows first..r-1 are one cast.
        const CsvRow& start = table.rows[first];
        TimedCast cast;
        cast.time = start.fields[timeField];
        // Can be dereferenced unchecked, because this row's time was parsed successfully when the
        // loop passed it.
        cast.seconds = *parseIsoDateTime(cast.time);
        cast.line = start.line;
        // Also catches a time that returns later: 10:00, 11:00, 10:00 is refused at the third cast
        // and not merged with the first.
        if (!casts.empty() && !(cast.seconds > casts.back().seconds))
            return "line " + std::to_string(start.line) + ", column time: " + cast.time +
                   " is not after the cast before it (" + casts.back().time +
                   "): casts must follow each other in time";
        auto profile =
            profileFromRows(table, std::span(table.rows).subspan(first, r - first), "time");
        if (auto* error = std::get_if<std::string>(&profile)) return *error;
        cast.profile = std::move(std::get<Profile>(profile));
        casts.push_back(std::move(cast));
        // The row that ended this cast begins the next one.
        first = r;
    }
    return casts;
}

// For casts at 0, 60 and 120 seconds, 60 gives index 1 and -5 gives 0. An empty list also gives 0,
// so callers must have a cast before indexing. The scan relies on increasing times.
std::size_t castInForce(const std::vector<TimedCast>& casts, double seconds) {
    std::size_t k = 0;
    while (k + 1 < casts.size() && casts[k + 1].seconds <= seconds) ++k;
    return k;
}

}  // namespace difmix::cli
