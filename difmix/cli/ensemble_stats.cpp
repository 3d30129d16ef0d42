// Percentiles, counts and stretches below a criterion.
#include "difmix/cli/ensemble_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace difmix::cli {

// The caller must make sure there is a value: an empty vector has no valid rank.
double nearestRank(const std::vector<float>& sorted, int p) {
    const auto n = static_cast<long long>(sorted.size());
    // ceil(p n / 100) in integers, so that 10 % of 40 is rank 4 and not 4.0000001.
    long long rank = (static_cast<long long>(p) * n + 99) / 100;
    rank = std::clamp(rank, 1LL, n);
    return sorted[static_cast<std::size_t>(rank - 1)];
}

void BelowRun::add(double seconds, bool below) {
    // The interval is kept for lines on either side of the criterion, since finish needs the last
    // one for a stretch still open at the end. Times must therefore come in record order.
    if (last_) lastInterval_ = seconds - *last_;
    last_ = seconds;
    if (below) {
        if (!start_) {
            start_ = seconds;
            lines_ = 0;
        }
        ++lines_;
        return;
    }
    // On equal lengths the earlier stretch stays.
    if (start_ && seconds - *start_ > longest_) {
        longest_ = seconds - *start_;
        longestLines_ = lines_;
    }
    start_.reset();
}

void BelowRun::finish() {
    if (!start_ || !last_) return;
    const double length = *last_ + lastInterval_ - *start_;
    // The tie on length matters for a record of a single line below the criterion: its interval is
    // 0, so only the line count can register it.
    if (length > longest_ || (length == longest_ && lines_ > longestLines_)) {
        longest_ = length;
        longestLines_ = lines_;
    }
    start_.reset();
}

void DilutionSeries::add(double seconds, std::optional<double> dilution,
                         const std::string& missing) {
    if (!dilution) {
        // NaN keeps the place, so that entry i still belongs to record time i.
        values_.push_back(std::numeric_limits<float>::quiet_NaN());
        ++missing_[missing];
        below_.add(seconds, false);
        return;
    }
    values_.push_back(static_cast<float>(*dilution));
    ++count_;
    // Without a criterion nothing counts as below.
    const bool below = criterion_ && *dilution < *criterion_;
    if (below) ++belowCount_;
    below_.add(seconds, below);
}

void DilutionSeries::gap(double seconds) {
    values_.push_back(std::numeric_limits<float>::quiet_NaN());
    below_.add(seconds, false);
}

std::vector<float> DilutionSeries::sorted() const {
    std::vector<float> s;
    s.reserve(count_);
    for (float v : values_)
        if (!std::isnan(v)) s.push_back(v);
    std::sort(s.begin(), s.end());
    return s;
}

}  // namespace difmix::cli
