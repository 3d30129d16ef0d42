// A current-meter or ADCP record for `difmix ensemble`: a CSV file with a column "time" (an ISO
// 8601 date-time) and either "speed" and "direction" (one current over the whole depth) or one
// pair per depth bin ("speed@5", "direction@5", "speed@15", ...: the depth in metres). The
// direction is the one the water flows to, in degrees clockwise from north. Other columns are
// left alone. A line with an empty field is a gap: it is skipped and counted.
//
// The record is read line by line from a stream, so that a year of ten-minute values costs no
// more memory than an hour of them.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace difmix::cli {

struct CurrentLine {
    int line = 0;                    // 1-based, in the file
    std::string time;                // as written
    double seconds = 0;              // the time in seconds (parseIsoDateTime)
    bool gap = false;                // a field was empty: not a case
    std::vector<double> speeds;      // m/s, per bin in the order of binDepths()
    std::vector<double> directions;  // degrees, 0..360
};

// What a read of the record gives: a line, the end, or the one-line reason (with the line and
// the column) that the file is not a record.
struct RecordRead {
    enum class Kind { Line, End, Error } kind = Kind::End;
    std::string error;
};

class CurrentRecord {
  public:
    // Reads the header from `in`; the message when it is not a record's.
    static std::optional<std::string> open(std::istream& in, CurrentRecord& record);

    // The next line that is not blank into `line`. A time must be later than the one before
    // (gaps included, when they have a time).
    RecordRead next(CurrentLine& line);

    // The depths of the bins, shallowest first; one bin of no particular depth (the whole
    // depth) for a record of "speed" and "direction".
    const std::vector<double>& binDepths() const { return depths_; }
    bool binned() const { return binned_; }

  private:
    struct Bin {
        double depth = 0;
        int speedField = -1, directionField = -1;
        std::string speedName, directionName;
    };
    std::istream* in_ = nullptr;
    int lineNo_ = 0;
    std::vector<std::string> header_;
    int timeField_ = -1;
    bool binned_ = false;
    std::vector<Bin> bins_;
    std::vector<double> depths_;
    std::optional<double> lastTime_;
    std::vector<std::string> fields_;  // of the line being read
    std::string text_;

    bool readLine();
    std::optional<std::string> splitFields();
    std::optional<std::string> readHeader();
    std::optional<std::string> fieldValue(const std::string& column, const std::string& text,
                                          bool direction, double& value) const;
    std::string at(const std::string& column) const;
};

// The speed at `depth` from the bins' speeds: linear between two bins, the nearest bin's speed
// above the first and below the last.
double speedAtDepth(const std::vector<double>& binDepths, const std::vector<double>& speeds,
                    double depth);

// The index of the bin nearest to `depth` (the shallower of two equally near).
std::size_t nearestBin(const std::vector<double>& binDepths, double depth);

}  // namespace difmix::cli
