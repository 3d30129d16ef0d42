// Reads the cases of a universal data file (UDF) one after another with the
// fixed-column fields the plume programs use, and says in words what is wrong
// with a case that cannot be read.
#pragma once

#include <array>
#include <deque>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "riscol/ambient.h"

namespace riscol {

// The most ambient lines a case may have.
inline constexpr int kMaxAmbientLines = 30;

// The default distance along the path between printed lines (m).
inline constexpr float kDefaultPrintInterval = 3.0f;

struct UdfCase {
    int number = 0;  // 1-based position within the UDF
    std::string id;  // line 1, columns 1-80, blank-padded
    std::array<int, 8> flags{};
    float q = 0;                                  // total effluent flow (m3/s)
    int np = 0;                                   // number of ports
    float dia = 0;                                // port diameter (m)
    float angle = 0;                              // vertical angle above the horizontal (deg)
    float depth = 0;                              // port depth (m)
    float space = 0;                              // port spacing (m)
    float printInterval = kDefaultPrintInterval;  // m of path between printed lines
    bool printIntervalDefault = true;
    float si = 0;                    // effluent salinity, or density (g/cm3) when ti is 0
    float ti = 0;                    // effluent temperature
    AmbientProfile ambient;          // as read, not yet sorted
    std::vector<std::string> lines;  // the case's lines as they stand in the file
};

enum class ReadStatus {
    Case,     // a case was read
    End,      // the end of the UDF
    Skipped,  // the case could not be used; the reader stands at the next case
    Fatal,    // the case could not be used and the next one cannot be found
};

struct ReadResult {
    ReadStatus status = ReadStatus::End;
    UdfCase udfCase;                   // for Case; number, id and lines also for the others
    std::vector<std::string> message;  // for Skipped and Fatal: what is wrong, in lines
};

// Reads cases in order from a UDF open for reading.
class UdfReader {
  public:
    explicit UdfReader(std::istream& in) : in_(in) {}

    // The next case, or why it could not be read.
    // After End or Fatal every further call returns End.
    ReadResult next();

  private:
    struct CaseRead;

    // One function per line of the layout; each returns false when the case has ended early
    // (the result then says how).
    bool readFlags(CaseRead& r);
    bool readDischarge(CaseRead& r);
    bool readCurrent(CaseRead& r);
    bool readOptional(CaseRead& r);
    bool readEffluent(CaseRead& r);
    bool readAmbient(CaseRead& r);
    void finishCase(CaseRead& r);
    std::optional<std::string> nextLine(CaseRead& r);  // a missing line ends the reading
    void fatal(CaseRead& r, std::vector<std::string> message);

    bool readLine(std::string& line);
    bool peekLine(std::string& line);
    bool onlyBlankLinesLeft();  // the end of the cases; blank lines before a case are read again

    std::istream& in_;
    std::deque<std::string> ahead_;  // lines read ahead that belong to the next case
    int caseCount_ = 0;
    bool finished_ = false;
};

}  // namespace riscol
