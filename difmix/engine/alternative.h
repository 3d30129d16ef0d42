// One alternative equation of the catalogue, and the context its formula computes in.
//
// Every target cell has a fixed, ordered list of alternatives. An alternative names the cells
// it needs (its inputs); the engine runs it only when all of them are known. Its formula then
// makes the inequality checks, in order, through FormulaContext::check, and computes the value.
// A check that fails has already shown its note and marked the target pending; the formula
// simply returns no value. Non-finite results also count as no value, so a division that no
// check covers never reaches a cell.
//
// Example, alternative 0 of q (port flow = total flow / number of ports):
//
//     std::optional<double> qFromTotalFlow(FormulaContext& x) {
//         if (!x.check(x[kNp], Fails::Below, 1.0)) return std::nullopt;  // np < 1
//         return x[kQt] / x[kNp];
//     }
//     constexpr Alternative kQAlternatives[] = {
//         {.number = 0, .inputs = {kQt, kNp}, .formula = qFromTotalFlow,
//          .text = "qt / np; fails if np < 1"},
//         ...
//     };
//
// Inputs chosen at run time are written with the symbols below: kDepthAbove ... kCurrentBelow
// are the port-bracket rows, kSameRowDepth ... kSameRowTemperature the cells of the target's own
// table row. They are valid both in `inputs` and as arguments of FormulaContext::operator[].
// An alternative that exists only for one bracket row names that row in `onlyWhenTargetIs`.
// An alternative without a formula marks the target pending and computes nothing.
//
// What the engine does around the formulas, so that formulas need not: the sign question of
// u and v after their square-root alternatives, the root memory of t and ta1..tax (the
// previous-value entry), and marking the target pending when an inversion finds no root.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace difmix {

class EngineDialogue;

// A cell number 0..111, or one of the run-time symbols below (200 and up).
using InputRef = std::uint8_t;

// Rows of the ambient table around the port depth (the port bracket).
inline constexpr InputRef kDepthAbove = 200;    // d of the row just above the port
inline constexpr InputRef kDepthBelow = 201;    // d of the row just below the port
inline constexpr InputRef kDensityAbove = 202;  // da of the row above
inline constexpr InputRef kDensityBelow = 203;  // da of the row below
inline constexpr InputRef kCurrentAbove = 204;  // ua of the row above
inline constexpr InputRef kCurrentBelow = 205;  // ua of the row below

// Cells of the target's own ambient-table row.
inline constexpr InputRef kSameRowDepth = 210;
inline constexpr InputRef kSameRowCurrent = 211;
inline constexpr InputRef kSameRowDensity = 212;
inline constexpr InputRef kSameRowSalinity = 213;
inline constexpr InputRef kSameRowTemperature = 214;

// Alternatives are numbered 0 to kLastAlternative, with gaps: the consistency check walks the
// numbers up to it, and Tab (the next alternative of the current cell) wraps to 0 after it.
inline constexpr std::uint8_t kLastAlternative = 12;

// `onlyWhenTargetIs` of an alternative that applies to every target of its list.
inline constexpr InputRef kAnyTarget = 0;

// How an inequality check fails: the relation between the tested value v and the bound b.
enum class Fails : std::uint8_t {
    Equal = 0,    // v = b   "division by 0?"
    AtLeast = 1,  // v >= b  "too large?"
    Above = 2,    // v > b   "too large?"
    AtMost = 3,   // v <= b  "unphysical quantity?"
    Below = 4,    // v < b   "negative square root?"
};

// What a formula sees while it runs.
class FormulaContext {
  public:
    virtual ~FormulaContext() = default;

    // The value (unit 1) of a cell, or of a port-bracket or same-row symbol.
    virtual double operator[](InputRef ref) const = 0;
    // The cell being derived.
    virtual std::uint8_t target() const = 0;

    // Inequality check: false when v fails against bound. Always records v as the checked
    // value; on failure shows the note and marks the target pending.
    virtual bool check(double v, Fails kind, double bound = 0.0) = 0;
    // The value tested by the most recent check, pass or fail.
    virtual double checked() const = 0;

    // x^y through the guarded power; its messages go to the dialogue.
    virtual double power(double x, double y) = 0;
    // Sea-water sigma-t from salinity and temperature.
    virtual double density(double salinity, double temperature) = 0;
    // The inversions. When there is no root they return no value and mark the target pending,
    // except for the ambient salinities sa1..sax, which stay as they are.
    virtual std::optional<double> salinityFrom(double temperature, double sigma) = 0;
    // Uses (and may ask about) the remembered previous root of the target.
    virtual std::optional<double> temperatureFrom(double salinity, double sigma) = 0;

    // Marks the target pending without ending the formula (used where a failed check does not
    // end the alternative).
    virtual void markPending() = 0;
    // The dialogue, for anything else a formula must tell the user.
    virtual EngineDialogue& dialogue() = 0;
};

// A formula returns the value of the target, or no value.
using Formula = std::optional<double> (*)(FormulaContext&);

inline constexpr int kMaxInputs = 7;

struct Alternative {
    std::uint8_t number = 0;                    // 0..12, ascending in trial order
    std::array<InputRef, kMaxInputs> inputs{};  // cells or symbols; unused places are 0
    Formula formula = nullptr;                  // nullptr: mark the target pending
    InputRef onlyWhenTargetIs = kAnyTarget;     // e.g. kDepthAbove for an alternative of d-up only
    // The formula as a reader writes it, for the equations document: the value, then the
    // checks that refuse it ("qt / np; fails if np < 1"); for a mark-pending alternative,
    // what it waits for. Short names stand for cells, d(up) ... ua(dn) for the port-bracket
    // rows, sa(row) ... ta(row) for the target's own row, ^ for the guarded power.
    std::string_view text{};
};

// The alternatives of a cell in trial order (empty for a cell without alternatives).
using CatalogueLookup = std::span<const Alternative> (*)(std::uint8_t cell);

}  // namespace difmix
