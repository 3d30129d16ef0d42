// The case of one record time in `difmix ensemble`: the chosen case with the ambient density of
// the cast in force and the ambient current of the record line. The current's speed goes into
// every ambient row that has a depth (interpolated between the record's bins), its direction
// relative to the diffuser line into `hang`, and the speed at the port depth into the far
// field's current `farv`. The port current `uw` and `espc` are derived again from the table and
// the angle. Cases are made in memory as records, so that each one runs exactly as a stored case
// would; nothing is written to the VAR file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "difmix/cases/case_record.h"
#include "difmix/cli/cast_series.h"
#include "difmix/cli/current_record.h"

namespace difmix::cli {

// The horizontal angle between the diffuser line (compass direction `axis`) and a current
// flowing to `direction`, as the sheet's `hang` holds it: 0 along the line, 90 across it; a
// line has no front, so the angle is taken modulo 180 (0 <= hang < 180).
double hangOf(double direction, double axis);

// What a record line made of the case.
struct CaseCurrent {
    std::array<std::optional<double>, kAmbientRows> rowSpeeds{};  // per ambient row with a depth
    double portSpeed = 0;                                         // at the port depth
    double direction = 0;  // of the bin nearest the port depth
    double hang = 0;
};

// The current a record line gives the case: the speed at each depth of `rowDepths`, at `pdep`,
// and the direction of the bin nearest the port.
CaseCurrent caseCurrent(const CurrentLine& line, const std::vector<double>& binDepths,
                        const std::array<std::optional<double>, kAmbientRows>& rowDepths,
                        double pdep, double axis);

class EnsembleCases {
  public:
    // The case `record` with each cast typed into its ambient table (or as it is, without
    // casts): the message when a cast cannot be typed into it or the case cannot take a current
    // from a record.
    static std::variant<EnsembleCases, std::string> prepare(const RecordBytes& record,
                                                            const std::vector<TimedCast>& casts);

    // The case at a record line under cast `cast` (0 without casts), and the current used.
    RecordBytes caseAt(std::size_t cast, const CurrentLine& line,
                       const std::vector<double>& binDepths, double axis,
                       CaseCurrent* used = nullptr) const;

    // The ambient depths of the case under cast `cast` (as derived), for messages and tests.
    const std::array<std::optional<double>, kAmbientRows>& rowDepths(std::size_t cast) const {
        return bases_.at(cast).depths;
    }

    // The case's title (code page 437).
    const std::string& title() const { return bases_.front().table.title(); }

  private:
    struct Base {
        CellTable table;  // the record decoded: texts and states of the typed cells
        Config config;
        PreviousValues previous;
        std::array<std::optional<double>, kAmbientRows> depths{};
        double pdep = 0;
    };
    std::vector<Base> bases_;
};

}  // namespace difmix::cli
