// Reading a current record line by line.
#include "difmix/cli/current_record.h"

#include <algorithm>
#include <cmath>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/csv_table.h"
#include "difmix/cli/iso_time.h"

namespace difmix::cli {

namespace {

// "speed@15" -> ("speed", "15"); no "@": the name and nothing.
std::pair<std::string, std::optional<std::string>> splitBin(const std::string& name) {
    // The first '@' splits the name and blanks around both parts go: "speed @ 15" gives "speed"
    // and "15". "speed@" gives an empty depth text rather than nothing, so takeCurrentColumn still
    // checks it as a bin's depth.
    const auto at = name.find('@');
    if (at == std::string::npos) return {name, std::nullopt};
    return {trimSpaces(std::string_view(name).substr(0, at)),
            trimSpaces(std::string_view(name).substr(at + 1))};
}

}  // namespace

// False at the end of the stream and also when reading fails, which is why checkRecord asks the
// stream itself afterwards. Blank lines advance lineNo_ too, so the messages count lines as the
// file has them.
bool CurrentRecord::readLine() {
    if (!std::getline(*in_, text_)) return false;
    ++lineNo_;
    if (!text_.empty() && text_.back() == '\r') text_.pop_back();
    if (lineNo_ == 1) text_ = std::string(withoutByteOrderMark(text_));
    return true;
}

std::string CurrentRecord::at(const std::string& column) const {
    return "line " + std::to_string(lineNo_) + ", column " + column;
}

// The fields of the line read: separated by commas, a field in double quotes may hold commas
// and doubled quotes (but not a line break: a record's fields are numbers and times).
std::optional<std::string> CurrentRecord::splitFields() {
    const std::string where = "line " + std::to_string(lineNo_);
    if (auto problem = textProblem(text_)) return where + problem->substr(problem->find(':'));
    // One empty field is there from the start, so an empty line yields exactly one empty field.
    // readHeader and next know a blank line by that; a line of blanks or of just "" looks the same
    // after trimming.
    fields_.assign(1, std::string());
    bool quoted = false, wasQuoted = false;
    // Inside quotes a comma is text and a doubled quote is one quote: "a ""b""",5 gives a "b" and
    // 5. wasQuoted stays set until the next comma, so blanks after the closing quote are dropped
    // and other text there is an error.
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const char c = text_[i];
        if (quoted) {
            if (c != '"') {
                fields_.back() += c;
            } else if (i + 1 < text_.size() && text_[i + 1] == '"') {
                fields_.back() += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == ',') {
            fields_.emplace_back();
            wasQuoted = false;
        } else if (c == '"' && trimSpaces(fields_.back()).empty() && !wasQuoted) {
            fields_.back().clear();
            quoted = wasQuoted = true;
        } else if (wasQuoted && c != ' ' && c != '\t') {
            return where + ": text after the closing quote of a field";
        } else if (c == '"') {
            return where + ": a double quote inside a field that does not start with one";
        } else if (!wasQuoted) {
            fields_.back() += c;
        }
    }
    if (quoted) return where + ": a quoted field has no closing quote on its line";
    // Blanks inside quotes are trimmed as well, so " " counts as an empty field and makes the line
    // a gap when it stands in the time or a current column.
    for (std::string& f : fields_) f = trimSpaces(f);
    return std::nullopt;
}

// Column k when it is a current column (speed or direction, of one current or of a depth bin):
// its bin is found or added and the column recorded; `plain` says a column without a depth
// was seen. The message when the column cannot be one.
std::optional<std::string> CurrentRecord::takeCurrentColumn(std::size_t k, bool& plain) {
    const std::string& h = header_[k];
    const auto [name, depthText] = splitBin(h);
    if (name != "speed" && name != "direction") return std::nullopt;  // not a current column
    const bool isSpeed = name == "speed";
    double depth = 0;
    if (depthText) {
        const auto d = parseReal(*depthText);
        if (!d || !std::isfinite(*d) || *d < 0)
            return at(h) +
                   ": the depth of a bin is not a number of metres at or below the "
                   "surface: " +
                   cli::quoted(*depthText);
        depth = *d;
        binned_ = true;
    } else {
        plain = true;
    }
    auto bin =
        std::find_if(bins_.begin(), bins_.end(), [&](const Bin& b) { return b.depth == depth; });
    if (bin == bins_.end()) bin = bins_.insert(bins_.end(), Bin{depth, -1, -1, {}, {}});
    int& field = isSpeed ? bin->speedField : bin->directionField;
    if (field >= 0)
        return at(h) + ": the same bin as column " + header_[static_cast<std::size_t>(field)];
    field = static_cast<int>(k);
    (isSpeed ? bin->speedName : bin->directionName) = h;
    return std::nullopt;
}

std::optional<std::string> CurrentRecord::readHeader() {
    do {
        if (!readLine())
            return "line " + std::to_string(std::max(lineNo_, 1)) +
                   ": no header row of column names";
        if (auto problem = splitFields()) return problem;
    } while (fields_.size() == 1 && fields_[0].empty());
    header_ = fields_;
    const std::string hw = "line " + std::to_string(lineNo_);
    bool plain = false;
    for (std::size_t k = 0; k < header_.size(); ++k) {
        const std::string& h = header_[k];
        for (std::size_t j = 0; j < k; ++j)
            if (header_[j] == h && !h.empty()) return at(h) + ": column " + h + " given twice";
        if (h == "time") {
            timeField_ = static_cast<int>(k);
            continue;
        }
        if (auto problem = takeCurrentColumn(k, plain)) return problem;
    }
    if (timeField_ < 0) return hw + ": no column time";
    if (plain && binned_)
        return hw + ": both speed and speed@DEPTH columns: give one current or one per bin";
    if (bins_.empty()) return hw + ": no columns speed and direction";
    // A bin is made for a column that was found, so at most one of its two numbers is still -1 and
    // the other column's name is there for the message. Plain and binned columns are not mixed
    // from here on, so with binned_ set the names hold an '@' and value() has a depth to return.
    for (const Bin& b : bins_) {
        if (b.speedField < 0)
            return at(b.directionName) + ": no column " +
                   (binned_ ? "speed@" + splitBin(b.directionName).second.value()
                            : std::string("speed"));
        if (b.directionField < 0)
            return at(b.speedName) + ": no column " +
                   (binned_ ? "direction@" + splitBin(b.speedName).second.value()
                            : std::string("direction"));
    }
    // Equal depths were merged into one bin, so the depths are strictly increasing after the sort.
    // speedAtDepth divides by their differences, and this order is also the one of speeds and
    // directions in CurrentLine.
    std::sort(bins_.begin(), bins_.end(),
              [](const Bin& a, const Bin& b) { return a.depth < b.depth; });
    for (const Bin& b : bins_) depths_.push_back(b.depth);
    return std::nullopt;
}

std::optional<std::string> CurrentRecord::open(std::istream& in, CurrentRecord& record) {
    // A reused record starts afresh; its old bins, depths and last time would otherwise mix with
    // the new ones. The stream is kept by pointer and has to outlive the reads.
    record = CurrentRecord();
    record.in_ = &in;
    return record.readHeader();
}

std::optional<std::string> CurrentRecord::fieldValue(const std::string& column,
                                                     const std::string& text, bool direction,
                                                     double& value) const {
    const auto v = parseReal(text);
    if (!v || !std::isfinite(*v)) return at(column) + ": " + cli::quoted(text) + " is not a number";
    if (direction && (*v < 0 || *v > 360))
        return at(column) + ": direction " + text + " is outside 0..360 degrees";
    if (!direction && *v < 0) return at(column) + ": speed " + text + " is below 0";
    value = *v;
    return std::nullopt;
}

RecordRead CurrentRecord::next(CurrentLine& line) {
    const auto error = [](std::string text) { return RecordRead{RecordRead::Kind::Error, text}; };
    do {
        if (!readLine()) return RecordRead{RecordRead::Kind::End, {}};
        if (auto problem = splitFields()) return error(*problem);
    } while (fields_.size() == 1 && fields_[0].empty());
    if (fields_.size() != header_.size())
        return error("line " + std::to_string(lineNo_) + ": " + std::to_string(fields_.size()) +
                     (fields_.size() == 1 ? " field" : " fields") + " where the header has " +
                     std::to_string(header_.size()));
    line.line = lineNo_;
    line.time = fields_[static_cast<std::size_t>(timeField_)];
    line.gap = line.time.empty();
    line.speeds.assign(bins_.size(), 0.0);
    line.directions.assign(bins_.size(), 0.0);
    // Without a time, line.seconds keeps what the caller had in it, and the next timed line is
    // compared with the last one that had a time.
    if (!line.time.empty()) {
        const auto t = parseIsoDateTime(line.time);
        if (!t)
            return error(at("time") + ": " + cli::quoted(line.time) +
                         " is not an ISO 8601 date-time (2024-03-01T13:00:00)");
        if (lastTime_ && !(*t > *lastTime_))
            return error(at("time") + ": " + line.time +
                         (*t == *lastTime_ ? " repeats the time before it"
                                           : " is before the time before it") +
                         ": times must increase");
        lastTime_ = line.seconds = *t;
    }
    for (std::size_t b = 0; b < bins_.size(); ++b) {
        const Bin& bin = bins_[b];
        const std::string& s = fields_[static_cast<std::size_t>(bin.speedField)];
        const std::string& d = fields_[static_cast<std::size_t>(bin.directionField)];
        // The bin keeps the 0 set above, which is no measurement: a caller must look at gap before
        // using the speeds. The loop goes on, so a malformed number in another bin of a gap line
        // is still an error.
        if (s.empty() || d.empty()) {
            line.gap = true;
            continue;
        }
        if (auto problem = fieldValue(bin.speedName, s, false, line.speeds[b]))
            return error(*problem);
        if (auto problem = fieldValue(bin.directionName, d, true, line.directions[b]))
            return error(*problem);
    }
    return RecordRead{RecordRead::Kind::Line, {}};
}

double speedAtDepth(const std::vector<double>& depths, const std::vector<double>& speeds,
                    double depth) {
    if (depths.size() == 1 || depth <= depths.front()) return speeds.front();
    if (depth >= depths.back()) return speeds.back();
    // The tests above leave a depth strictly between the first and the last bin, so the search
    // ends inside the list. With bins at 5 and 15 m, speeds 0.2 and 0.4 and a depth of 10 m, k is
    // 1, f is 0.5 and the result 0.3.
    std::size_t k = 1;
    while (depths[k] < depth) ++k;
    const double f = (depth - depths[k - 1]) / (depths[k] - depths[k - 1]);
    return speeds[k - 1] + f * (speeds[k] - speeds[k - 1]);
}

std::size_t nearestBin(const std::vector<double>& depths, double depth) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < depths.size(); ++k)
        if (std::abs(depths[k] - depth) < std::abs(depths[best] - depth)) best = k;
    return best;
}

}  // namespace difmix::cli
