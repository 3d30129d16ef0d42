// Reading ISO 8601 date-times into seconds.
#include "difmix/cli/iso_time.h"

#include <cstdint>

namespace difmix::cli {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from 1 March, so January and February belong to the year before and a leap
    // day comes last. 1970-01-01 becomes y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 is 0.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates toward zero, so a negative y is shifted to round down: January of
    // year 0 gives y = -1, era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 31 for
    // April, 61 for May.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// m indexes the table, so it must already be 1 to 12.
int daysInMonth(std::int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Reads exactly `n` digits at `pos`.
std::optional<int> digits(std::string_view s, std::size_t& pos, int n) {
    // The length is tested once here, so the loop can index freely. After a non-digit pos has
    // already moved, and the callers give up.
    if (pos + static_cast<std::size_t>(n) > s.size()) return std::nullopt;
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const char c = s[pos++];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

bool take(std::string_view s, std::size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// The offset from UTC in seconds of what follows the time: "Z", "+hh:mm", "+hhmm", "+hh" or
// nothing.
std::optional<int> zoneOffset(std::string_view s, std::size_t& pos) {
    if (pos == s.size()) return 0;
    if (take(s, pos, 'Z') || take(s, pos, 'z'))
        return pos == s.size() ? std::optional(0) : std::nullopt;
    const char sign = s[pos];
    if (sign != '+' && sign != '-') return std::nullopt;
    ++pos;
    const auto hh = digits(s, pos, 2);
    if (!hh || *hh > 23) return std::nullopt;
    int mm = 0;
    if (pos < s.size()) {
        // The colon is optional, but once something follows the hours, two minute digits must too:
        // "+05:" fails.
        take(s, pos, ':');
        const auto m = digits(s, pos, 2);
        if (!m || *m > 59) return std::nullopt;
        mm = *m;
    }
    if (pos != s.size()) return std::nullopt;
    const int offset = (*hh * 60 + mm) * 60;
    return sign == '+' ? offset : -offset;
}

}  // namespace

std::optional<double> parseIsoDateTime(std::string_view s) {
    std::size_t pos = 0;
    const auto y = digits(s, pos, 4);
    if (!y || !take(s, pos, '-')) return std::nullopt;
    const auto mo = digits(s, pos, 2);
    if (!mo || !take(s, pos, '-')) return std::nullopt;
    const auto d = digits(s, pos, 2);
    // The month is tested before daysInMonth is called with it.
    if (!d || *mo < 1 || *mo > 12 || *d < 1 || *d > daysInMonth(*y, *mo)) return std::nullopt;
    if (!take(s, pos, 'T') && !take(s, pos, 't') && !take(s, pos, ' ')) return std::nullopt;
    const auto h = digits(s, pos, 2);
    if (!h || !take(s, pos, ':')) return std::nullopt;
    const auto mi = digits(s, pos, 2);
    if (!mi || *h > 24 || *mi > 59) return std::nullopt;
    double sec = 0;
    if (take(s, pos, ':')) {
        const auto ss = digits(s, pos, 2);
        if (!ss || *ss > 60) return std::nullopt;  // 60: a leap second
        sec = *ss;
        if (take(s, pos, '.') || take(s, pos, ',')) {
            // ".25" adds 2 * 0.1 and then 5 * 0.01.
            double scale = 0.1;
            const std::size_t first = pos;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                sec += (s[pos++] - '0') * scale;
                scale /= 10;
            }
            if (pos == first) return std::nullopt;
        }
    }
    if (*h == 24 && (*mi != 0 || sec != 0)) return std::nullopt;  // 24:00 ends a day
    const auto offset = zoneOffset(s, pos);
    if (!offset) return std::nullopt;
    const double days = static_cast<double>(daysFromCivil(*y, *mo, *d));
    // The offset is subtracted to reach UTC: 13:00 with "-0500" has offset -18000 and gives 18:00.
    // Hour 24 simply adds a full day.
    return days * 86400.0 + *h * 3600.0 + *mi * 60.0 + sec - *offset;
}

}  // namespace difmix::cli
