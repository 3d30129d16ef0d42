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
#include "fixedio/fortran_format.h"
#include "riscol/checks.h"
#include "riscol/plume.h"
#include "riscol/report.h"
#include "riscol/udf_reader.h"

namespace riscol {
namespace {

constexpr const char* kUsage =
    "Usage: riscol [UDF REPORT]\n"
    "\n"
    "Computes the rise of a round buoyant plume in a density-stratified, still\n"
    "ambient for every case of a universal data file (UDF) and writes a printed\n"
    "report. Without the two file names the program asks for them.\n"
    "\n"
    "Corrections of failed input checks, the titles of interactive runs and the\n"
    "change-and-rerun dialogue are answered on standard input, one answer a line.\n"
    "\n";

enum class Flow { Next, InputEnded };

enum class CheckOutcome { Passed, Skipped, InputEnded };

class Session {
  public:
    Session(batch::Console& console, fixedio::PrintFile& report, std::string udfName)
        : console_(console), report_(report), udfName_(std::move(udfName)) {}

    Flow processCase(UdfCase& c);

  private:
    CheckOutcome checkAndCorrect(const UdfCase& c, CaseInputs& in, const AmbientProfile& ambient,
                                 std::vector<std::pair<CheckItem, std::string>>& changes);
    bool computeAndReport(const UdfCase& c, const CaseInputs& in, const AmbientProfile& ambient,
                          bool interactive, const std::string& title,
                          const std::vector<std::pair<CheckItem, std::string>>& changes);
    bool correctEffluent(CaseInputs& in);
    Flow changeDialogue(CaseInputs& in);
    std::optional<std::string> askTitle();

    batch::Console& console_;
    fixedio::PrintFile& report_;
    std::string udfName_;
};

void recordChange(std::vector<std::pair<CheckItem, std::string>>& changes, CheckItem item,
                  std::string line) {
    for (auto& change : changes) {
        if (change.first == item) {
            change.second = std::move(line);
            return;
        }
    }
    changes.emplace_back(item, std::move(line));
}

// A count typed as a number: the whole part, when it fits an integer.
std::optional<int> wholePart(float value) {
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
        case CheckItem::EffluentDensity:
            break;
    }
    return {};
}

// Asks for the new effluent values: temperature and salinity, or the density itself.
bool Session::correctEffluent(CaseInputs& in) {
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

CheckOutcome Session::checkAndCorrect(const UdfCase& c, CaseInputs& in,
                                      const AmbientProfile& ambient,
                                      std::vector<std::pair<CheckItem, std::string>>& changes) {
    while (const auto failure = firstFailedCheck(in, ambient)) {
        for (const auto& line : failure->message) console_.say(line);
        std::vector<std::string> reason = failure->message;
        if (failure->item == CheckItem::Surface) {
            console_.say(" GOING TO NEXT DATA SET IF THERE IS ONE.");
            writeSkipped(report_, c.id, reason);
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
            reason.insert(reason.end(), declined.begin(), declined.end() - 1);
            writeSkipped(report_, c.id, reason);
            return CheckOutcome::Skipped;
        }
        if (failure->item == CheckItem::EffluentDensity) {
            if (!correctEffluent(in)) return CheckOutcome::InputEnded;
            recordChange(changes, failure->item,
                         " EFFLUENT DENSITY CHANGED TO: " +
                             numberText(effluentDensity(in.si, in.ti), 11, 5) + " G/CM3");
            continue;
        }
        std::optional<float> value;
        std::optional<int> count;
        for (;;) {
            value = console_.askNumber(" NEW VALUE? ", batch::kCorrectionMistake);
            if (!value) return CheckOutcome::InputEnded;
            if (failure->item != CheckItem::Ports) break;
            count = wholePart(*value);
            if (count) break;
            console_.say(batch::kCorrectionMistake);
        }
        recordChange(changes, failure->item,
                     applyCorrection(failure->item, *value, count.value_or(0), in));
    }
    return CheckOutcome::Passed;
}

bool Session::computeAndReport(const UdfCase& c, const CaseInputs& in,
                               const AmbientProfile& ambient, bool interactive,
                               const std::string& title,
                               const std::vector<std::pair<CheckItem, std::string>>& changes) {
    PlumeInput pi;
    pi.q = in.q;
    pi.np = in.np;
    pi.dia = in.dia;
    pi.angle = in.angle;
    pi.depth = in.depth;
    pi.space = in.space;
    pi.printInterval = c.printInterval;
    pi.effluentDensity = effluentDensity(in.si, in.ti);
    pi.ambient = &ambient;
    const auto init = initialConditions(pi);
    if (!init) {
        const std::vector<std::string> reason = {
            " THE INITIAL CONDITIONS OF THIS CASE ARE NOT FINITE NUMBERS;",
            " CHECK THE FLOW, THE PORT DIAMETER AND THE DENSITIES."};
        for (const auto& line : reason) console_.say(line);
        writeSkipped(report_, c.id, reason);
        return false;
    }
    const PlumeRun run = runPlume(pi, *init);
    if (!changes.empty()) {
        std::vector<std::string> lines;
        for (const auto& change : changes) lines.push_back(change.second);
        writeCorrections(report_, c.id, lines);
    }
    ReportCase rc;
    rc.udfName = udfName_;
    rc.udf = &c;
    rc.inputs = in;
    rc.ambient = &ambient;
    rc.effluentDensity = pi.effluentDensity;
    rc.interactive = interactive;
    rc.runTitle = title;
    writeCaseReport(report_, rc, run);
    return true;
}

std::optional<std::string> Session::askTitle() {
    auto title = console_.ask(" WHAT IS THE TITLE OF THIS INTERACTIVE RUN? ");
    if (title) *title = fixedio::RecordReader(*title).readA(80);
    return title;
}

Flow Session::changeDialogue(CaseInputs& in) {
    for (;;) {
        console_.say(" YOUR PRESENT INPUT VARIABLES ARE:");
        console_.say(" 1. EFFLUENT FLOW (CMS)             Q =" + fixedio::formatF(in.q, 10, 4));
        console_.say(" 2. NUMBER OF PORTS                NP =" + fixedio::formatI(in.np, 10));
        console_.say(" 3. PORT DIAMETER (M)             DIA =" + fixedio::formatF(in.dia, 10, 4));
        console_.say(" 4. PORT SPACING (M)            SPACE =" + fixedio::formatF(in.space, 10, 2));
        console_.say(" 5. VERTICAL ANGLE W/HORZ (DEG) ANGLE =" + fixedio::formatF(in.angle, 10, 2));
        console_.say(" 6. PORT DEPTH (M)              DEPTH =" + fixedio::formatF(in.depth, 10, 2));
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

Flow Session::processCase(UdfCase& c) {
    prepareProfile(c.ambient);
    const AmbientProfile& ambient = c.ambient;
    CaseInputs in{c.q, c.np, c.dia, c.space, c.angle, c.depth, c.si, c.ti};
    if (in.np == 1) in.space = kSinglePortSpacing;
    const bool interactive = c.flags[0] != 0;
    std::string title;
    if (interactive) {
        console_.say(" CASE IDENTIFICATION:");
        console_.say(" " + printedId(c.id));
        const auto answer = askTitle();
        if (!answer) return Flow::InputEnded;
        title = *answer;
    }
    for (;;) {
        std::vector<std::pair<CheckItem, std::string>> changes;
        switch (checkAndCorrect(c, in, ambient, changes)) {
            case CheckOutcome::InputEnded:
                return Flow::InputEnded;
            case CheckOutcome::Skipped:
                return Flow::Next;
            case CheckOutcome::Passed:
                break;
        }
        computeAndReport(c, in, ambient, interactive, title, changes);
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

const char* const kInputEnded = " *****END OF INPUT WHILE A QUESTION WAITED, RISCOL STOPS*****";

struct Files {
    std::string udfName, reportName;
    batch::UdfFile udf;
    batch::ReportFile report;
};

// Opens the UDF and creates the report, asking for the names the command line did not give.
// An exit status when the program cannot go on.
std::optional<int> openFiles(const batch::CommandLine& line, batch::Console& console,
                             std::ostream& err, Files& f) {
    const bool named = line.kind == batch::CommandLine::Kind::Named;
    auto udfName = named ? line.udfName : askFileName(console, " ENTER UDF NAME: ");
    if (!udfName) return batch::kExitStopped;
    f.udfName = *udfName;
    if (const batch::FileProblem problem = f.udf.open(f.udfName)) {
        err << "riscol: cannot open UDF " << f.udfName << ": " << problem.reason() << '\n';
        return batch::kExitFailure;
    }
    auto reportName = named ? line.reportName : askFileName(console, " ENTER OUTPUT FILE NAME: ");
    if (!reportName) return batch::kExitStopped;
    f.reportName = *reportName;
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

// Reads, computes and reports every case; the exit status.
int processCases(Files& f, batch::Console& console) {
    fixedio::PrintFile report(f.report.stream());
    Session session(console, report, f.udfName);
    UdfReader reader(f.udf.stream());
    for (;;) {
        ReadResult r = reader.next();
        switch (r.status) {
            case ReadStatus::End:
                return batch::kExitOk;
            case ReadStatus::Skipped:
            case ReadStatus::Fatal:
                for (const auto& line : r.message) console.say(line);
                writeReadError(report, r.message);
                if (r.status == ReadStatus::Fatal) return batch::kExitStopped;
                break;
            case ReadStatus::Case:
                if (session.processCase(r.udfCase) == Flow::InputEnded) {
                    console.say(kInputEnded);
                    report.line(kInputEnded);
                    return batch::kExitStopped;
                }
                break;
        }
    }
}

}  // namespace

int runRiscol(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err) {
    const batch::CommandLine line = batch::parseCommandLine(args);
    if (line.kind == batch::CommandLine::Kind::Help) {
        out << kUsage << batch::kExitStatusHelp;
        return batch::kExitOk;
    }
    if (line.kind == batch::CommandLine::Kind::Bad) {
        err << "riscol: unexpected arguments\n" << kUsage << batch::kExitStatusHelp;
        return batch::kExitFailure;
    }
    batch::Console console(in, out);
    console.say(" *****PROGRAM RISCOL, AUGUST 1985*****");
    Files f;
    if (const auto status = openFiles(line, console, err, f)) {
        if (*status == batch::kExitStopped) console.say(kInputEnded);
        return *status;
    }
    int status = processCases(f, console);
    if (const int error = f.udf.readError()) {
        err << "riscol: cannot read UDF " << f.udfName << ": " << std::strerror(error) << '\n';
        status = batch::kExitFailure;
    }
    if (const int error = f.report.finish()) {
        err << batch::cannotWrite("riscol", f.reportName, error) << '\n';
        return batch::kExitFailure;
    }
    return status;
}

}  // namespace riscol
