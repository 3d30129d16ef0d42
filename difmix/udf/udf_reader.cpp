// Reading UDF cases into the cell table: tokens into cells, densities from specific gravities,
// the more-than-ten-lines rule of the ambient table, and the zero current made a small one.
#include "difmix/udf/udf_reader.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/real48.h"
#include "udflayout/udf_layout.h"

namespace difmix {

namespace {

constexpr std::size_t kMaxLine = 120;

// The blank-separated tokens of a line; a comma counts as a blank.
std::vector<std::string> tokensOf(std::string line) {
    for (char& c : line)
        if (c == ',') c = ' ';
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A token as a cell value: a number a 6-byte Real can hold, or nothing.
std::optional<double> numberOf(std::string_view token) {
    const std::optional<double> v = parseReal(token);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > kReal48Max) return std::nullopt;
    return v;
}

void emptyCell(CellTable& cells, CellNo c) {
    cells.setText(c, "");
    cells.clearValue(c);
    cells.setCellState(c, CellState::Empty);
}

void storeNumber(CellTable& cells, CellNo c, double v, std::string_view text) {
    cells.setText(c, text);
    cells.setValue(c, v);
    cells.setCellState(c, CellState::Independent);
}

// Token `i` (0-based) of `tokens` into cell `c`: typed when it is a number, else emptied
// (a missing token too).
void storeToken(CellTable& cells, CellNo c, const std::vector<std::string>& tokens, std::size_t i) {
    const std::optional<double> v = i < tokens.size() ? numberOf(tokens[i]) : std::nullopt;
    if (v) {
        storeNumber(cells, c, *v, tokens[i]);
    } else {
        emptyCell(cells, c);
    }
}

bool valueIsZero(const CellTable& cells, CellNo c) {
    return cells.state(c) != CellState::Empty && cells.value(c) == 0.0;
}

// A temperature of 0 says that the salinity field holds a specific gravity: the density cell
// takes it (as sigma-t) and salinity and temperature stay empty.
// Without a number in the salinity field there is no gravity: the density stays empty rather
// than being computed from the empty-cell marker.
void densityFromGravity(CellTable& cells, CellNo salinity, CellNo temperature, CellNo density) {
    if (!valueIsZero(cells, temperature)) return;
    emptyCell(cells, temperature);
    if (cells.state(salinity) != CellState::Empty) {
        const double sigmaT = cells.value(salinity) * 1000.0 - 1000.0;
        storeNumber(cells, density, sigmaT, removeBlanks(pascalFixed(sigmaT, 10, 3)));
    }
    emptyCell(cells, salinity);
}

// Pascal's round: half away from zero; nothing for a value no count can be.
std::optional<long> roundedCount(const CellTable& cells, CellNo c) {
    if (cells.state(c) == CellState::Empty) return std::nullopt;
    const double v = cells.value(c);
    if (!(std::fabs(v) < 1.0e9)) return std::nullopt;
    return std::lround(v);
}

void readAmbientLine(const std::string& line, int row, CellTable& cells) {
    const std::vector<std::string> t = tokensOf(line);
    storeToken(cells, depthCell(row), t, 0);
    storeToken(cells, salinityCell(row), t, 1);
    storeToken(cells, tempCell(row), t, 2);
    storeToken(cells, currentCell(row), t, 3);
    densityFromGravity(cells, salinityCell(row), tempCell(row), densityCell(row));
    // The batch programs' still water: a current of exactly 0 becomes a small one, so that
    // the length scales divided by it stay finite.
    if (valueIsZero(cells, currentCell(row))) storeNumber(cells, currentCell(row), 1e-5, "1e-5");
}

}  // namespace

bool UdfInput::atEnd() const {
    for (std::size_t i = pos_; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t') return false;
    }
    return true;
}

std::optional<std::string> UdfInput::nextLine() {
    if (pos_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    std::string line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    ++line_;
    return line;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + path.filename().string() + ": " + std::strerror(EISDIR);
        return std::nullopt;
    }
    // Only a plain file is read: a named pipe would hold the program until someone writes to
    // it, and a device such as /dev/zero never ends.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read " + path.filename().string() + ": not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.filename().string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = "cannot read " + path.filename().string() + ": " + std::strerror(EIO);
        return std::nullopt;
    }
    return text;
}

bool keptByUdfRead(CellNo c) {
    return c == kHo || c == kConc || c == kEchi || c == kDcay || c == kFard || c == kFarv ||
           (c >= concCell(1) && c <= concCell(kAmbientRows)) || c == kDinc || c == kDmax ||
           c == kA || c == kIfrq;
}

void clearForUdfCase(CellTable& cells) {
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        if (!keptByUdfRead(cell)) emptyCell(cells, cell);
    }
}

UdfCaseStatus readUdfCase(UdfInput& input, CellTable& cells) {
    const auto title = input.nextLine();
    if (!title) return UdfCaseStatus::Incomplete;
    cells.setTitle(std::string_view(*title).substr(0, kMaxTitle));

    const auto flags = input.nextLine();
    const auto discharge = input.nextLine();
    const auto current = input.nextLine();
    if (!flags || !discharge || !current) return UdfCaseStatus::Incomplete;
    const std::vector<std::string> f = tokensOf(*flags);
    const std::optional<double> flag3 = f.size() >= 3 ? numberOf(f[2]) : std::nullopt;

    const std::vector<std::string> d = tokensOf(*discharge);
    const CellNo dischargeCells[] = {kQt, kNp, kRdia, kVang, kPdep};
    for (std::size_t i = 0; i < std::size(dischargeCells); ++i)
        storeToken(cells, dischargeCells[i], d, i);

    // The current line carries uw first, but DIFMIX derives uw from the ambient table: its
    // token goes to hang and is replaced by the next.
    const std::vector<std::string> c = tokensOf(*current);
    storeToken(cells, kHang, c, 0);
    storeToken(cells, kHang, c, 1);
    storeToken(cells, kSpc, c, 2);

    if (flag3 && udflayout::hasOptionalLine(*flag3 == 1.0 ? 1 : 0)) {
        const auto optional = input.nextLine();
        if (!optional) return UdfCaseStatus::Incomplete;
        const std::vector<std::string> o = tokensOf(*optional);
        storeToken(cells, kA, o, 0);
        storeToken(cells, kIfrq, o, 1);
        storeToken(cells, kIfrq, o, 2);
    }

    const auto effluent = input.nextLine();
    if (!effluent) return UdfCaseStatus::Incomplete;
    const std::vector<std::string> e = tokensOf(*effluent);
    storeToken(cells, kS, e, 0);
    const std::optional<long> n = roundedCount(cells, kS);
    if (!n) return UdfCaseStatus::BadCount;
    storeToken(cells, kS, e, 1);
    storeToken(cells, kT, e, 2);
    densityFromGravity(cells, kS, kT, kDen);

    // More than ten lines: the first and the last nine.
    for (long k = 1; k <= std::min<long>(*n, kAmbientRows); ++k) {
        if (k == 2) {
            for (long skip = 0; skip < *n - kAmbientRows; ++skip)
                if (!input.nextLine()) return UdfCaseStatus::Incomplete;
        }
        const auto line = input.nextLine();
        if (!line) return UdfCaseStatus::Incomplete;
        readAmbientLine(*line, static_cast<int>(k), cells);
    }
    restoreCellStates(cells);
    return UdfCaseStatus::Read;
}

UdfImport importUdfCases(UdfInput& input, CellTable& cells,
                         const std::function<std::optional<std::string>(int)>& store) {
    UdfImport result;
    while (!input.atEnd()) {
        clearForUdfCase(cells);
        const UdfCaseStatus status = readUdfCase(input, cells);
        if (status != UdfCaseStatus::Read) {
            result.complete = false;
            result.problem = status == UdfCaseStatus::Incomplete
                                 ? "udf.in ends inside case " + std::to_string(result.casesRead + 1)
                                 : "case " + std::to_string(result.casesRead + 1) +
                                       " of udf.in has no number of ambient lines";
            return result;
        }
        if (auto error = store(result.casesRead)) {
            result.complete = false;
            result.problem = *error;
            return result;
        }
        ++result.casesRead;
    }
    return result;
}

}  // namespace difmix
