// The TD run on one case: start the element, step it, print the rows that the print frequency
// and the events ask for, let the user interrupt, stop at the configured criterion and hand
// the plume over to the far field. The run reads the case and never changes it: the element
// works on its own copy of the cell values.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/farfield/far_field.h"
#include "difmix/farfield/run_io.h"
#include "difmix/td/td_element.h"

namespace difmix {

// Cells a TD run needs known: the diffuser, velocity, density, port-depth ambient and
// far-field inputs except s and t, plus asp coeff and print frq.
bool tdCellsComplete(const CellTable& table);

// Why a run ended.
enum class TdStop {
    Reversals,      // the maximum number of reversals of vertical motion
    Surface,        // the element reached the surface
    FarFieldStart,  // the configured far-field start (overlap or the halt condition)
    Quit,           // the user asked to stop
    DepthRange,     // the element left the depths of the ambient table
    StepLimit,      // no stop criterion within kTdMaxSteps steps
    NoEntrainment,  // a step would entrain nothing: the time step is undefined
    NotANumber,     // a result that is not a number
    Refused,        // the case cannot be run (a needed cell is empty, say)
};
std::string_view tdStopName(TdStop stop);

inline constexpr int kTdMaxSteps = 100000;

// What the message line shows while TD runs: a prompt of the screen, nothing about the case.
inline constexpr std::string_view kTdRunningPrompt = "TD running, <key> to interrupt";

// A printed row as numbers: the output variables by number (TdRunResult::values), and the
// event texts.
struct TdPrintedRow {
    int step = 0;
    std::size_t firstValue = 0, valueCount = 0;  // of TdRunResult::rowValues
    std::vector<std::string> events;
};

struct TdRunResult {
    TdStop stop = TdStop::Refused;
    bool aborted = false;  // the user quit: a run over several cases stops
    bool nonlinear = false;
    int steps = 0;
    std::string stopLine;            // the line written for a stop that is not one of the criteria
    std::vector<TdPrintedRow> rows;  // when asked for
    // The values of every row, one after the other: one allocation for a run, not one a row.
    std::vector<std::pair<VarNo, double>> rowValues;
    std::optional<FarFieldResult> farField;

    // A row's output variables and their values; an empty cell's column is missing.
    std::span<const std::pair<VarNo, double>> values(const TdPrintedRow& row) const {
        return std::span(rowValues).subspan(row.firstValue, row.valueCount);
    }
};

// Told the state after the start and after every step (a plot follows the whole path).
class TdObserver {
  public:
    virtual ~TdObserver() = default;
    virtual void stepped(const TdElement& element, bool printed) = 0;
};

// What a caller may ask of a run beyond its table.
struct TdRunOptions {
    TdObserver* observer = nullptr;
    bool keepRows = false;  // collect the printed rows as numbers
};

// One TD run on the case in `table` with its configuration.
TdRunResult runTd(const CellTable& table, const Config& config, RunIo& io,
                  const TdRunOptions& options = {});

// The ambient table of a case as the run reads it, or the line that says which cell is
// missing.
struct AmbientOrError {
    AmbientProfile profile;
    std::optional<std::string> error;
};
AmbientOrError readAmbient(const CellTable& table, bool nonlinear);

}  // namespace difmix
