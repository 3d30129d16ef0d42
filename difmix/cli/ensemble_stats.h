// The statistics of an ensemble over a record: for each model and distance, how many record
// times ran, were skipped or refused (with the reasons counted), the dilutions' percentiles and
// minimum, and against a criterion the fraction of times it is not met and the longest stretch
// of time below it. One float is kept per record time, so that the memory a year of hourly
// values takes is small and grows no faster than the record.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace difmix::cli {

// The percentiles `difmix ensemble` reports.
inline constexpr int kEnsemblePercentiles[] = {1, 5, 10, 50, 90};

// The nearest-rank percentile p (0 < p <= 100) of `sorted` (ascending, not empty): the value of
// rank ceil(p/100 n), counted from 1.
double nearestRank(const std::vector<float>& sorted, int p);

// The longest stretch below a criterion: from the time of the first record line below it to the
// time of the next record line that is not (a gap, a case that did not run, or a dilution that
// meets it); a stretch that lasts to the end of the record gets the last line's interval too.
class BelowRun {
  public:
    void add(double seconds, bool below);
    // Call once after the last line.
    void finish();
    double longestHours() const { return longest_ / 3600.0; }
    int longestLines() const { return longestLines_; }

  private:
    std::optional<double> start_;
    std::optional<double> last_;
    double lastInterval_ = 0;
    int lines_ = 0;
    double longest_ = 0;
    int longestLines_ = 0;
};

// The dilutions of one model at one distance, one entry per record time the model ran on.
class DilutionSeries {
  public:
    explicit DilutionSeries(std::optional<double> criterion = std::nullopt)
        : criterion_(criterion) {}

    // A record time (with a time) at which the model gave `dilution`, or none: `missing` says
    // why ("not reached", or the reason the case did not run).
    void add(double seconds, std::optional<double> dilution, const std::string& missing = {});
    // A record line with a time but no current (a gap): no case, and not below the criterion.
    void gap(double seconds);
    void finish() { below_.finish(); }

    // The dilutions in record order (NaN where there was none).
    const std::vector<float>& inOrder() const { return values_; }
    // Those with a number, ascending.
    std::vector<float> sorted() const;
    std::size_t count() const { return count_; }
    const std::map<std::string, int>& missing() const { return missing_; }
    std::optional<double> criterion() const { return criterion_; }
    // The number of dilutions below the criterion.
    std::size_t belowCount() const { return belowCount_; }
    const BelowRun& belowRun() const { return below_; }

  private:
    std::optional<double> criterion_;
    std::vector<float> values_;
    std::size_t count_ = 0;
    std::size_t belowCount_ = 0;
    std::map<std::string, int> missing_;
    BelowRun below_;
};

// How the record times went for one model.
struct ModelTally {
    int run = 0;                         // the model ran to its end
    std::map<std::string, int> refused;  // the case could not run, by reason
    std::map<std::string, int> stopped;  // the run stopped before its end, by reason
};

}  // namespace difmix::cli
