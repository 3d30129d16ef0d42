// The console program around the plume model: one pass over the UDF, each case
// read, checked (with corrections at the console), computed and reported, and for
// interactive cases the change-and-rerun loop.
#include "riscol/program.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "batchcommon/command_line.h"
#include "batchcommon/console.h"
#include "batchcommon/files.h"
#include "batchcommon/summary.h"
#include "fixedio/fortran_format.h"
#include "riscol/case_input.h"
#include "riscol/checks.h"
#include "riscol/plume.h"
#include "riscol/report.h"
#include "riscol/udf_reader.h"

namespace riscol {
namespace {

// Turns a command line into a printed report, an optional JSON summary and an exit status. Control
// runs from the argument check through the opening of the files to a loop that takes one result at
// a time from the UDF reader and hands the readable cases to a session. The session keeps one
// summary entry per case, and the steps of that case (check, compute, rerun) write to it, so it
// describes the latest outcome. When standard input ends during a question, that fact travels up
// as a return value until the loop stops. The report is finished before the summary is written, so
// a failed report leaves no summary.
constexpr const char* kAbout =
    "\n"
    "Computes the rise of a round buoyant plume in a density-stratified, still\n"
    "ambient for every case of a universal data file (UDF) and writes a printed\n"
    "report. Without the two file names the program asks for them.\n"
    "\n"
    "Corrections of failed input checks, the titles of interactive runs and the\n"
    "change-and-rerun dialogue are answered on standard input, one answer a line.\n"
    "\n"
    "  --batch            answer every question no (no correction, no rerun, a blank\n"
    "                     run title) without reading standard input; a case that\n"
    "                     cannot be computed is named on standard error and skipped\n"
    "  --summary FILE.json  also write a summary of every case in JSON\n"
    "\n";

// RISCOL's values in the summary.
constexpr const char* kSummaryFields =
    "RISCOL fills trapDepth and riseHeight at the trapping level (or riseHeight at\n"
    "the end of the computation when the plume is not trapped), riseHeightPercent as\n"
    "the report's HEIGHT OF RISE, dilutionCentreline and dilutionAverage (the\n"
    "report's CL and AVE. dilutions) where dilutionLevel says, mergingDepth when\n"
    "neighbouring plumes merged, froudeDensimetric and surfaces; froudeTovanek is\n"
    "null.\n"
    "\n";

// InputEnded means that a question got no answer because standard input was exhausted; the caller
// has to stop the whole run, not just this case.
enum class Flow { Next, InputEnded };

// Skipped means that the case has already been written to the report and marked in the summary, so
// the caller must not report it again.
enum class CheckOutcome { Passed, Skipped, InputEnded };

// Lives for the whole pass over the UDF, since it collects the summary entries and remembers
// whether a case was skipped. The console, report and error stream are held by reference and must
// outlive it.
class Session {
  public:
    Session(batch::Console& console, fixedio::PrintFile& report, std::string udfName,
            std::ostream& err)
        : console_(console), report_(report), udfName_(std::move(udfName)), err_(err) {}

    Flow processCase(UdfCase& c);

    // A case the reader could not use.
    void unreadable(const ReadResult& r);

    const std::vector<batch::CaseSummary>& cases() const { return cases_; }
    // Forgets the last case when the input ended before it was computed or skipped.
    void dropUnfinished() {
        // An entry with no computation that is still marked Ran belongs to a case abandoned at a
        // question. Refused and unreadable cases keep their entry although they may have no
        // computation, and so does a case whose input ended only in the rerun dialogue.
        if (!cases_.empty() && cases_.back().computations == 0 &&
            cases_.back().status == batch::CaseStatus::Ran) {
            cases_.pop_back();
        }
    }
    // Whether a case was skipped (refused or unreadable).
    bool anySkipped() const { return skipped_; }

  private:
    batch::CaseSummary& entry(const UdfCase& c);
    void skip(batch::CaseSummary& entry, batch::CaseStatus status,
              const std::vector<std::string>& reason, const std::vector<std::string>& reported);
    CheckOutcome checkAndCorrect(const UdfCase& c, CaseInputs& in, const AmbientProfile& ambient,
                                 std::vector<std::pair<CheckItem, std::string>>& changes,
                                 batch::CaseSummary& entry);
    bool computeAndReport(const UdfCase& c, const CaseInputs& in, bool interactive,
                          const std::string& title,
                          const std::vector<std::pair<CheckItem, std::string>>& changes,
                          batch::CaseSummary& entry);
    bool correctEffluent(CaseInputs& in);
    Flow changeDialogue(CaseInputs& in);
    std::optional<std::string> askTitle();

    batch::Console& console_;
    fixedio::PrintFile& report_;
    std::string udfName_;
    std::ostream& err_;
    // Grows only when a case begins. References returned by entry() therefore stay valid while
    // that case is processed, but not after the next one is added.
    std::vector<batch::CaseSummary> cases_;
    bool skipped_ = false;
};

// Clears the results of an earlier computation of the case (a rerun replaces them).
void restart(batch::CaseSummary& e) {
    // Building a new entry and moving it over the old one resets every field not copied here, such
    // as trap depth, messages and reason. The computation count is carried over, so reruns keep
    // adding to it.
    batch::CaseSummary fresh;
    fresh.number = e.number;
    fresh.title = std::move(e.title);
    fresh.runTitle = std::move(e.runTitle);
    fresh.computations = e.computations;
    e = std::move(fresh);
}

batch::CaseSummary& Session::entry(const UdfCase& c) {
    batch::CaseSummary& e = cases_.emplace_back();
    e.number = c.number;
    e.title = printedId(c.id);
    return e;
}

// A case that is not computed: its reason in the summary and, in a batch run, on standard
// error, where no one reads the console.
// `reason` is what went wrong, `reported` all the report says of it.
void Session::skip(batch::CaseSummary& e, batch::CaseStatus status,
                   const std::vector<std::string>& reason,
                   const std::vector<std::string>& reported) {
    // An unreadable case has an entry created just before, with nothing to clear. A refused one
    // may be a rerun, whose earlier results must not stand beside the refusal.
    if (status != batch::CaseStatus::Unreadable) restart(e);
    e.status = status;
    e.reason = batch::joinedReason(reason);
    for (const auto& line : reported) {
        // Lines that hold no text once converted are left out of the messages.
        if (std::string text = batch::messageText(line); !text.empty()) e.messages.push_back(text);
    }
    skipped_ = true;
    if (console_.batch()) err_ << "riscol: case " << e.number << " skipped: " << e.reason << '\n';
}

void Session::unreadable(const ReadResult& r) {
    // The reader's message serves both as the reason and as all that the report says of the case.
    skip(entry(r.udfCase), batch::CaseStatus::Unreadable, r.message, r.message);
}

void recordChange(std::vector<std::pair<CheckItem, std::string>>& changes, CheckItem item,
                  std::string line) {
    // Keeps one line per item. When a corrected value fails its check again and is replaced, the
    // new line takes the place of the old one, so the report shows the value the computation used.
    // Items stay in the order of their first correction.
    for (auto& change : changes) {
        if (change.first == item) {
            change.second = std::move(line);
            return;
        }
    }
    changes.emplace_back(item, std::move(line));
}

// The results of a computation as the summary names them; every value is one the report
// prints (the trapping line, the trapped or last row of the table, the height of rise).
void summarise(const PlumeRun& run, float depth, batch::CaseSummary& e) {
    const bool surfaced = run.stop == StopCode::Surfaces;
    // The trapping point takes precedence over the end of the path. A plume overshoots its
    // trapping level on its momentum, so the last point can lie higher than the rise given here.
    const PlumePoint& at = run.trap ? *run.trap : run.last;
    e.status = batch::CaseStatus::Ran;
    if (run.trap) e.trapDepth = run.trap->depth;
    e.riseHeight = at.elevation;
    // With the port at 30 m and trapping at 12 m depth this gives 100 - 100 x 12 / 30 = 60. A
    // surfaced plume is set to exactly 100, free of rounding in the last point, and a plume that
    // ended untrapped after rising 15 m gets 100 x 15 / 30 = 50.
    e.riseHeightPercent = run.trap   ? 100.0f - 100.0f * (run.trap->depth / depth)
                          : surfaced ? 100.0f
                                     : 100.0f * run.last.elevation / depth;
    e.dilutionCentreline = at.dilutionCl;
    e.dilutionAverage = at.dilutionAve;
    // Names the point that the rise and both dilutions were taken from. A plume that was trapped
    // and still reached the surface gives "trap" here, while the surfaces field remains true.
    e.dilutionLevel = run.trap ? "trap" : surfaced ? "surface" : "end";
    if (run.merge) e.mergingDepth = run.merge->depth;
    e.froudeDensimetric = run.init.froude;
    e.surfaces = surfaced;
}

// A count typed as a number: the whole part, when it fits an integer.
std::optional<int> wholePart(float value) {
    // The comparison is negated so that a NaN is rejected as well. The limit lies below the
    // largest 32-bit integer, which keeps the cast defined; the cast cuts toward zero, so 3.7
    // becomes 3 and -2.9 becomes -2.
    if (!(std::fabs(value) < 1e9f)) return std::nullopt;
    return static_cast<int>(value);
}

// Applies a corrected value to the failed item; returns the line that reports the change.
std::string applyCorrection(CheckItem item, float value, int count, CaseInputs& in) {
    switch (item) {
        case CheckItem::Flow:
            in.q = value;
            return " EFFLUENT FLOW CHANGED TO: " + numberText(in.q, 10, 4) + " CMS";
        case CheckItem::Ports:
            in.np = count;
            // A single port has no neighbour to merge with, so the spacing read for several ports
            // is replaced by the default.
            if (in.np == 1) in.space = kSinglePortSpacing;
            return " NUMBER OF PORTS CHANGED TO: " + std::to_string(in.np);
        case CheckItem::Diameter:
            in.dia = value;
            return " PORT DIAMETER CHANGED TO: " + numberText(in.dia, 10, 4) + " M";
        case CheckItem::PortDepth:
            in.depth = value;
            return " PORT DEPTH CHANGED TO: " + numberText(in.depth, 8, 2) + " M";
        case CheckItem::Angle:
            in.angle = value;
            return " DISCHARGE ANGLE CHANGED TO: " + numberText(in.angle, 8, 1) + " DEG";
        case CheckItem::Surface:
        // These two do not get here from checkAndCorrect: a surface failure ends the case there,
        // and the effluent values are asked for by correctEffluent.
        case CheckItem::EffluentDensity:
            break;
    }
    return {};
}

// Asks for the new effluent values: temperature and salinity, or the density itself.
bool Session::correctEffluent(CaseInputs& in) {
    // A temperature of exactly 0 marks that si holds the density itself; otherwise si is a
    // salinity. Temperature and salinity are both read before either is stored, so an end of input
    // between the two questions leaves the pair unchanged.
    if (in.ti != 0.0f) {
        const auto temp =
            console_.askNumber(" NEW EFFLUENT TEMP VALUE? ", batch::kCorrectionMistake);
        if (!temp) return false;
        const auto sal = console_.askNumber(" NEW EFFLUENT SAL VALUE? ", batch::kCorrectionMistake);
        if (!sal) return false;
        in.ti = *temp;
        in.si = *sal;
    } else {
        const auto density =
            console_.askNumber(" NEW EFFLUENT DENSITY VALUE? ", batch::kCorrectionMistake);
        if (!density) return false;
        in.si = *density;
    }
    return true;
}

// Repeats the checks from the beginning after every correction, because a new value can fail again
// or upset a check that passed before. It returns Passed only when no check fails. Corrections go
// straight into `in`, so they also hold for later reruns, while `changes` gathers the lines that
// report them.
CheckOutcome Session::checkAndCorrect(const UdfCase& c, CaseInputs& in,
                                      const AmbientProfile& ambient,
                                      std::vector<std::pair<CheckItem, std::string>>& changes,
                                      batch::CaseSummary& entry) {
    while (const auto failure = firstFailedCheck(in, ambient)) {
        for (const auto& line : failure->message) console_.say(line);
        std::vector<std::string> reason = failure->message;
        // This failure is not open to correction at the console, so the case is refused without a
        // question.
        if (failure->item == CheckItem::Surface) {
            console_.say(" GOING TO NEXT DATA SET IF THERE IS ONE.");
            writeSkipped(report_, c.id, reason);
            skip(entry, batch::CaseStatus::Refused, reason, reason);
            return CheckOutcome::Skipped;
        }
        const auto correct =
            console_.askYesNo(" WANT TO MAKE CORRECTION? YES/NO ", batch::kCorrectionMistake);
        if (!correct) return CheckOutcome::InputEnded;
        if (!*correct) {
            const std::vector<std::string> declined = {
                " NECESSARY CORRECTIONS NOT MADE!", " CORRECT THE FOLLOWING AND REENTER DATA.",
                failure->rule, " GOING TO NEXT DATA SET IF THERE IS ONE."};
            for (const auto& line : declined) console_.say(line);
            std::vector<std::string> reported = reason;
            // The last line, about going to the next data set, is for the console only and is kept
            // out of the report and the summary.
            reported.insert(reported.end(), declined.begin(), declined.end() - 1);
            writeSkipped(report_, c.id, reported);
            skip(entry, batch::CaseStatus::Refused, reason, reported);
            return CheckOutcome::Skipped;
        }
        // The effluent density can depend on two inputs, so it has questions of its own, and the
        // reported change is the density that follows from them rather than the typed values.
        if (failure->item == CheckItem::EffluentDensity) {
            if (!correctEffluent(in)) return CheckOutcome::InputEnded;
            recordChange(changes, failure->item,
                         " EFFLUENT DENSITY CHANGED TO: " +
                             numberText(effluentDensity(in.si, in.ti), 11, 5) + " G/CM3");
            continue;
        }
        std::optional<float> value;
        std::optional<int> count;
        // Only a port count can be asked for again here, when the number has no usable whole part.
        // For the other items the first number is taken, and the next pass of the checks judges
        // it.
        for (;;) {
            value = console_.askNumber(" NEW VALUE? ", batch::kCorrectionMistake);
            if (!value) return CheckOutcome::InputEnded;
            if (failure->item != CheckItem::Ports) break;
            count = wholePart(*value);
            if (count) break;
            console_.say(batch::kCorrectionMistake);
        }
        // The count is empty for items other than the ports, where applyCorrection ignores the 0
        // passed in its place.
        recordChange(changes, failure->item,
                     applyCorrection(failure->item, *value, count.value_or(0), in));
    }
    return CheckOutcome::Passed;
}

// Computes one run with inputs that have passed the checks and records it in the report and in the
// summary entry. Returns false when the initial conditions are not finite; the case is then
// written as skipped.
bool Session::computeAndReport(const UdfCase& c, const CaseInputs& in, bool interactive,
                               const std::string& title,
                               const std::vector<std::pair<CheckItem, std::string>>& changes,
                               batch::CaseSummary& e) {
    const PlumeInput pi = plumeInput(c, in);
    const auto init = initialConditions(pi);
    // Must come before anything is added to the entry, since it clears the messages and results of
    // the previous run.
    restart(e);
    // The title of a rerun reaches the summary here and not when it is typed. If input ends during
    // the change dialogue, the entry still pairs the last computed results with their own title.
    if (interactive) e.runTitle = printedId(title);
    ++e.computations;
    if (!init) {
        const std::vector<std::string> reason = {
            " THE INITIAL CONDITIONS OF THIS CASE ARE NOT FINITE NUMBERS;",
            " CHECK THE FLOW, THE PORT DIAMETER AND THE DENSITIES."};
        for (const auto& line : reason) console_.say(line);
        writeSkipped(report_, c.id, reason);
        skip(e, batch::CaseStatus::Refused, reason, reason);
        return false;
    }
    const PlumeRun run = runPlume(pi, *init);
    // Corrections go out ahead of the case report, and the summary messages follow the same order,
    // because writeCaseReport is handed the same message list afterwards.
    if (!changes.empty()) {
        std::vector<std::string> lines;
        for (const auto& change : changes) lines.push_back(change.second);
        writeCorrections(report_, c.id, lines);
        e.messages.emplace_back("CORRECTIONS WERE INTERACTIVELY MADE TO THE FOLLOWING:");
        for (const auto& line : lines) e.messages.push_back(batch::messageText(line));
    }
    ReportCase rc;
    rc.udfName = udfName_;
    // The report case points into the UDF case instead of copying it, so it must not be kept
    // beyond this call.
    rc.udf = &c;
    rc.inputs = in;
    rc.ambient = &c.ambient;
    rc.effluentDensity = pi.effluentDensity;
    rc.interactive = interactive;
    rc.runTitle = title;
    writeCaseReport(report_, rc, run, &e.messages);
    summarise(run, in.depth, e);
    return true;
}

std::optional<std::string> Session::askTitle() {
    auto title = console_.ask(" WHAT IS THE TITLE OF THIS INTERACTIVE RUN? ");
    // The answer is read as an 80-character text field, so anything typed beyond column 80 is
    // dropped.
    if (title) *title = fixedio::RecordReader(*title).readA(80);
    return title;
}

// Edits the inputs in place, one variable per round, until the user declines another change.
// Values are not checked here: processCase runs all checks again before it computes.
Flow Session::changeDialogue(CaseInputs& in) {
    for (;;) {
        console_.say(" YOUR PRESENT INPUT VARIABLES ARE:");
        console_.say(" 1. EFFLUENT FLOW (CMS)             Q =" + fixedio::formatF(in.q, 10, 4));
        console_.say(" 2. NUMBER OF PORTS                NP =" + fixedio::formatI(in.np, 10));
        console_.say(" 3. PORT DIAMETER (M)             DIA =" + fixedio::formatF(in.dia, 10, 4));
        console_.say(" 4. PORT SPACING (M)            SPACE =" + fixedio::formatF(in.space, 10, 2));
        console_.say(" 5. VERTICAL ANGLE W/HORZ (DEG) ANGLE =" + fixedio::formatF(in.angle, 10, 2));
        console_.say(" 6. PORT DEPTH (M)              DEPTH =" + fixedio::formatF(in.depth, 10, 2));
        // The menu is rebuilt each round because its length depends on the temperature. Setting
        // item 8 to 0 makes item 7 a density in the next round and removes item 8.
        int count = 7;
        if (in.ti == 0.0f) {
            console_.say(" 7. EFFLUENT DENSITY (G/CM3)       SI =" +
                         fixedio::formatF(in.si, 10, 5));
        } else {
            console_.say(" 7. EFFLUENT SAL (O/OO)            SI =" +
                         fixedio::formatF(in.si, 10, 2));
            console_.say(" 8. EFFLUENT TEMP (DEG C)          TI =" +
                         fixedio::formatF(in.ti, 10, 2));
            count = 8;
        }
        int which = 0;
        for (;;) {
            const auto answer =
                console_.ask(" ENTER THE NUMBER OF THE VARIABLE YOU WISH TO CHANGE. ");
            if (!answer) return Flow::InputEnded;
            const auto number = fixedio::parseInteger(fixedio::trim(*answer, " \t"));
            if (number && *number >= 1 && *number <= count) {
                which = *number;
                break;
            }
            console_.say(batch::kDialogueMistake);
        }
        for (;;) {
            const auto value = console_.askNumber(" WHAT IS THE VALUE OF THIS VARIABLE? ",
                                                  batch::kDialogueMistake);
            if (!value) return Flow::InputEnded;
            // The port count is an integer, so it cannot go through the table of float targets
            // below. A value without a usable whole part is asked for again.
            if (which == 2) {
                const auto np = wholePart(*value);
                if (!np) {
                    console_.say(batch::kDialogueMistake);
                    continue;
                }
                in.np = *np;
                if (in.np == 1) in.space = kSinglePortSpacing;
                break;
            }
            // The index is the menu number less one, so item 4 selects the spacing. The null slot
            // belongs to item 2, which has left the loop above, and the last slot can be reached
            // only when the menu offered item 8.
            float* targets[] = {&in.q,     nullptr,   &in.dia, &in.space,
                                &in.angle, &in.depth, &in.si,  &in.ti};
            *targets[which - 1] = *value;
            break;
        }
        const auto another = console_.askYesNo(
            " DO YOU WISH TO CHANGE ANOTHER VARIABLE? YES OR NO: ", batch::kDialogueMistake);
        if (!another) return Flow::InputEnded;
        if (!*another) return Flow::Next;
    }
}

// Runs one case from its raw UDF form to its last rerun. A case that is not interactive is
// computed once at most; an interactive one loops through check, compute and change until the user
// declines a rerun, a check refuses it or the input ends.
Flow Session::processCase(UdfCase& c) {
    // Sorts the layers and fills in their densities, which the integration requires of the ambient
    // it is given. It is done once, as the dialogue changes only the effluent and port inputs.
    prepareProfile(c.ambient);
    const AmbientProfile& ambient = c.ambient;
    CaseInputs in = caseInputs(c);
    const bool interactive = c.flags[0] != 0;
    batch::CaseSummary& e = entry(c);
    std::string title;
    if (interactive) {
        console_.say(" CASE IDENTIFICATION:");
        console_.say(" " + printedId(c.id));
        const auto answer = askTitle();
        if (!answer) return Flow::InputEnded;
        title = *answer;
        e.runTitle = printedId(title);
    }
    for (;;) {
        // Starts empty for each run, so a report lists only the corrections made for that run,
        // although earlier corrected values are still in `in`.
        std::vector<std::pair<CheckItem, std::string>> changes;
        switch (checkAndCorrect(c, in, ambient, changes, e)) {
            case CheckOutcome::InputEnded:
                return Flow::InputEnded;
            case CheckOutcome::Skipped:
                return Flow::Next;
            case CheckOutcome::Passed:
                // Leaves only the switch; the computation follows.
                break;
        }
        computeAndReport(c, in, interactive, title, changes, e);
        // An interactive case goes on to the rerun question even when its initial conditions were
        // refused, which lets the user change the values and try again.
        if (!interactive) return Flow::Next;
        console_.say(" DO YOU WISH TO CHANGE ANY INPUT VARIABLES AND RERUN?");
        console_.say(" CASE I.D. " + printedId(c.id));
        const auto rerun =
            console_.askYesNo(" YES TO RERUN OR NO FOR NEXT CASE: ", batch::kDialogueMistake);
        if (!rerun) return Flow::InputEnded;
        if (!*rerun) return Flow::Next;
        const auto answer = askTitle();
        if (!answer) return Flow::InputEnded;
        title = *answer;
        if (changeDialogue(in) == Flow::InputEnded) return Flow::InputEnded;
        // A single port has no neighbours: its spacing stays the default whatever was typed.
        if (in.np == 1) in.space = kSinglePortSpacing;
    }
}

// A file name typed at the console; blank answers ask again.
std::optional<std::string> askFileName(batch::Console& console, const char* prompt) {
    for (;;) {
        const auto answer = console.ask(prompt);
        if (!answer) return std::nullopt;
        std::string name(fixedio::trim(*answer, " \t"));
        if (!name.empty()) return name;
    }
}

// Goes to the console when input ends at a file name, and to both the console and the report when
// it ends within a case.
const char* const kInputEnded = " *****END OF INPUT WHILE A QUESTION WAITED, RISCOL STOPS*****";

// Keeps the files open for the whole run, since the report writer and the UDF reader work on
// streams owned here. The summary is empty unless the command line asked for one.
struct Files {
    std::string udfName, reportName;
    batch::UdfFile udf;
    batch::ReportFile report;
    std::optional<batch::SummaryFile> summary;
};

// Opens the UDF and creates the report, asking for the names the command line did not give,
// and checks the summary's name. An exit status when the program cannot go on.
std::optional<int> openFiles(const batch::CommandLine& line, batch::Console& console,
                             std::ostream& err, Files& f) {
    const bool named = line.kind == batch::CommandLine::Kind::Named;
    auto udfName = named ? line.udfName : askFileName(console, " ENTER UDF NAME: ");
    // The stopped status is returned here only when input ended at a file name question; runRiscol
    // relies on this to choose its message. The other problems are described on the error stream
    // and return the failure status.
    if (!udfName) return batch::kExitStopped;
    f.udfName = *udfName;
    if (const batch::FileProblem problem = f.udf.open(f.udfName)) {
        err << "riscol: cannot open UDF " << f.udfName << ": " << problem.reason() << '\n';
        return batch::kExitFailure;
    }
    auto reportName = named ? line.reportName : askFileName(console, " ENTER OUTPUT FILE NAME: ");
    if (!reportName) return batch::kExitStopped;
    f.reportName = *reportName;
    if (line.summaryName) {
        // Checked before the report is created, so that a refused summary leaves no file.
        f.summary.emplace();
        if (const batch::FileProblem problem =
                f.summary->check(*line.summaryName, f.udf, f.reportName)) {
            err << "riscol: cannot write summary " << *line.summaryName << ": " << problem.reason()
                << '\n';
            return batch::kExitFailure;
        }
    }
    // The UDF is passed along so that a report name that leads to the same file is refused and the
    // input is not overwritten. That case is tested first, as it has a message of its own.
    const batch::FileProblem problem = f.report.create(f.reportName, f.udf);
    if (problem.kind == batch::FileProblem::Kind::SameAsUdf) {
        err << "riscol: the report " << f.reportName << " would overwrite the UDF\n";
        return batch::kExitFailure;
    }
    if (problem) {
        err << "riscol: cannot create " << f.reportName << ": " << problem.reason() << '\n';
        return batch::kExitFailure;
    }
    return std::nullopt;
}

// Reads, computes and reports every case; the exit status. The summary receives every case
// and how the run ended.
int processCases(Files& f, batch::Console& console, std::ostream& err, batch::RunSummary& summary) {
    fixedio::PrintFile report(f.report.stream());
    // One session serves all cases, so that the summary entries and the skipped mark build up over
    // the pass.
    Session session(console, report, f.udfName, err);
    UdfReader reader(f.udf.stream());
    int status = batch::kExitOk;
    for (bool more = true; more;) {
        ReadResult r = reader.next();
        switch (r.status) {
            case ReadStatus::End:
                more = false;
                break;
            case ReadStatus::Skipped:
            case ReadStatus::Fatal:
                for (const auto& line : r.message) console.say(line);
                writeReadError(report, r.message);
                session.unreadable(r);
                // After a merely skipped case the reader can go on to the next one. A fatal error
                // ends the pass, but the cases already computed stay in the report and the
                // summary.
                if (r.status == ReadStatus::Fatal) {
                    summary.finished = false;
                    summary.stopReason = "the rest of the UDF cannot be read";
                    status = batch::kExitStopped;
                    more = false;
                }
                break;
            case ReadStatus::Case:
                if (session.processCase(r.udfCase) == Flow::InputEnded) {
                    console.say(kInputEnded);
                    report.line(kInputEnded);
                    // Done before the cases are copied to the summary, so the case that was
                    // waiting for its first computation does not appear there as if it had run.
                    session.dropUnfinished();
                    summary.finished = false;
                    summary.stopReason = "standard input ended during a question";
                    status = batch::kExitStopped;
                    more = false;
                }
                break;
        }
    }
    summary.cases = session.cases();
    // In a batch run nobody sees the console, so a skipped case shows in the exit status. An
    // interactive user has already been told, and the status stays as it was. A stop set in the
    // loop is left alone.
    if (status == batch::kExitOk && console.batch() && session.anySkipped()) {
        status = batch::kExitStopped;
    }
    return status;
}

void usage(std::ostream& out) {
    out << batch::usageLine("riscol") << '\n'
        << kAbout << batch::summaryHelp() << kSummaryFields << batch::kExitStatusHelp;
}

}  // namespace

int runRiscol(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err) {
    const batch::CommandLine line = batch::parseCommandLine(args);
    if (line.kind == batch::CommandLine::Kind::Help) {
        usage(out);
        return batch::kExitOk;
    }
    if (line.kind == batch::CommandLine::Kind::Bad) {
        err << "riscol: " << line.problem << "; " << batch::usageLine("riscol") << '\n';
        return batch::kExitFailure;
    }
    batch::Console console(in, out);
    // Has to precede the first question, because from here on the console answers without reading
    // standard input.
    if (line.batch) console.answerNo();
    // Comes after the help and bad-argument exits, so those print no banner.
    console.say(" *****PROGRAM RISCOL, AUGUST 1985*****");
    Files f;
    if (const auto status = openFiles(line, console, err, f)) {
        if (*status == batch::kExitStopped) console.say(kInputEnded);
        return *status;
    }
    batch::RunSummary summary;
    summary.program = "riscol";
    summary.udfName = f.udfName;
    summary.reportName = f.reportName;
    int status = processCases(f, console, err, summary);
    // Asked once the pass is over, so a read error counts as a failure whatever status the loop
    // ended with. The report is still finished below, keeping the cases read before the error.
    if (const int error = f.udf.readError()) {
        err << "riscol: cannot read UDF " << f.udfName << ": " << std::strerror(error) << '\n';
        status = batch::kExitFailure;
    }
    // Write errors may surface only when the report is completed, so this result decides whether
    // the report counts as written. It overrides the status so far.
    if (const int error = f.report.finish()) {
        err << batch::cannotWrite("riscol", f.reportName, error) << '\n';
        return batch::kExitFailure;
    }
    // A stopped run still gets its summary, which then says why it stopped; a failed one does not.
    if (f.summary && status != batch::kExitFailure) {
        if (const int error = f.summary->write(batch::summaryJson(summary))) {
            err << batch::cannotWrite("riscol", f.summary->name(), error) << '\n';
            return batch::kExitFailure;
        }
    }
    return status;
}

}  // namespace riscol
