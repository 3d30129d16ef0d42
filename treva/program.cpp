// Case by case: read, prepare, check, compute, report; interactive cases loop through
// the change dialogue until the user goes on to the next case.
#include "treva/program.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "batchcommon/command_line.h"
#include "batchcommon/files.h"
#include "batchcommon/summary.h"
#include "fixedio/fortran_format.h"
#include "treva/case_reader.h"
#include "treva/checks.h"
#include "treva/line_plume.h"
#include "treva/report.h"

namespace treva {
namespace {

using fixedio::formatF;
using fixedio::formatI;

// The same question serves the first run and every rerun; an interactive case gets its title
// before its checks.
constexpr std::string_view kTitleQuestion = " WHAT IS THE TITLE OF THIS INTERACTIVE RUN? ";
constexpr std::string_view kEndOfData = "END OF INPUT DATA FILE ... STOP";
constexpr std::string_view kEndOfConsole = "END OF CONSOLE INPUT ... STOP";
// Measured only for names typed in the dialogue, after blanks are trimmed. The refusal message
// spells out the 20, so the two must change together.
constexpr std::size_t kMaxFileName = 20;

// The 80-column identification without its padding.
std::string unpadded(std::string_view text) {
    // An empty or all-blank text has no last non-blank character, so the search gives npos and the
    // result is empty. "AB  " gives end = 1 and keeps two characters; leading blanks stay.
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? "" : text.substr(0, end + 1));
}

// A temperature of exactly 0 means that the effluent is given by its density, so S is then shown
// as a density and T is left out. The numbers printed here must agree with the range in
// askVariableNumber and with the switch in askAndStore.
void showInputVariables(const TrevaCase& k, batch::Console& c) {
    c.say(" YOUR PRESENT INPUT VARIABLES ARE:");
    c.say(" 1. EFFLUENT FLOW (CMS)            QT =" + formatF(k.qt, 10, 4));
    c.say(" 2. NUMBER OF PORTS                NP =" + formatI(k.np, 5));
    c.say(" 3. PORT SPACING (M)            SPACE =" + formatF(k.space, 9, 3));
    c.say(" 4. HORZ ANGLE OF THE CURRENT");
    c.say("    WITH THE DIFFUSER (DEG)      HANG =" + formatF(k.hang, 9, 2));
    c.say(" 5. PORT DEPTH (M)               PDEP =" + formatF(k.pdep, 8, 2));
    if (k.t == 0.0f) {
        c.say(" 6. EFFLUENT DENSITY (G/CM3)        S =" + formatF(k.s, 11, 5));
    } else {
        c.say(" 6. EFFLUENT SAL (O/OO)             S =" + formatF(k.s, 8, 2));
        c.say(" 7. EFFLUENT TEMP (DEG C)           T =" + formatF(k.t, 8, 2));
    }
}

// The number of the variable to change: one digit, 1..6 (density given) or 1..7.
std::optional<int> askVariableNumber(const TrevaCase& k, batch::Console& c) {
    // Worked out anew for each question, because the previous round of the dialogue may have
    // changed T and with it the number of items on offer.
    const int last = k.t == 0.0f ? 6 : 7;
    for (;;) {
        const auto n = c.askInteger(" ENTER THE NUMBER OF THE VARIABLE YOU WISH TO CHANGE. ", 1,
                                    batch::kDialogueMistake);
        // No value means that the console ended, which is different from a wrong number: it is
        // passed up at once instead of asking again.
        if (!n) return std::nullopt;
        if (*n >= 1 && *n <= last) return n;
        c.say(batch::kDialogueMistake);
    }
}

// The new value of a variable; a number of ports is truncated to an integer and must be
// one (a value beyond the integer range would otherwise wrap).
bool askAndStore(TrevaCase& k, int variable, batch::Console& c) {
    // Only a refused number of ports brings the loop round again; the other variables are stored
    // as typed and left to the checks, which run again before the next computation.
    for (;;) {
        const auto v =
            c.askReal(" WHAT IS THE VALUE OF THIS VARIABLE? ", 10, batch::kDialogueMistake);
        if (!v) return false;
        switch (variable) {
            case 1:
                k.qt = *v;
                return true;
            case 2:
                // The bounds lie inside the range of a 32-bit int, so the cast is defined; a NaN
                // fails both comparisons and is refused too. A typed 6.9 is stored as 6 ports.
                if (*v > -1e9f && *v < 1e9f) {
                    k.np = static_cast<int>(*v);
                    return true;
                }
                c.say(batch::kDialogueMistake);
                // This continues the enclosing for loop, not the switch, so the value is asked for
                // again.
                continue;
            case 3:
                k.space = *v;
                return true;
            case 4:
                k.hang = *v;
                return true;
            case 5:
                k.pdep = *v;
                return true;
            case 6:
                k.s = *v;
                return true;
            // Variable 7, the only number left: askVariableNumber lets through 1 to 7 and offers 7
            // only while T is not 0.
            default:
                k.t = *v;
                return true;
        }
    }
}

// Returns false when the console ended.
bool changeDialogue(TrevaCase& k, batch::Console& c) {
    // The list is shown again in each round, so the user sees the value just stored before
    // choosing the next one. Changes go straight into the case, and those made before the console
    // ends are not undone.
    for (;;) {
        showInputVariables(k, c);
        const auto n = askVariableNumber(k, c);
        if (!n || !askAndStore(k, *n, c)) return false;
        const auto more = c.askYesNo(" DO YOU WISH TO CHANGE ANOTHER VARIABLE? YES OR NO: ",
                                     batch::kDialogueMistake);
        // Three outcomes are kept apart: no answer ends the run, NO finishes the dialogue
        // normally, YES goes round again.
        if (!more) return false;
        if (!*more) return true;
    }
}

// The lines of records from `from` on as messages: without blanks around them, blank lines
// and page breaks left out.
void addMessages(std::vector<std::string>& to, const Records& records, std::size_t from) {
    for (std::size_t i = from; i < records.size(); ++i) {
        if (records[i] == "1") continue;
        if (std::string text = batch::messageText(records[i]); !text.empty()) {
            to.push_back(std::move(text));
        }
    }
}

// The head of the records of a stopped or continued case: the page, two lines and the run
// title of an interactive case.
std::size_t headSize(const RunTitle& title) {
    // Must match the layout that skippedRecords and continueRecords produce. Without a title the
    // records are "1", the COMPUTATIONS line and the CASE I.D. line, so the first real message has
    // index 3; with a title it has index 4.
    return title ? 4 : 3;
}

// Clears the results of an earlier computation of the case (a rerun replaces them).
void restart(batch::CaseSummary& e) {
    // Status, reason, messages and result fields go back to their defaults, so a rerun that
    // surfaces cannot keep the trapping depth of a run that was trapped. The titles are moved out
    // before e is overwritten.
    batch::CaseSummary fresh;
    fresh.number = e.number;
    fresh.title = std::move(e.title);
    fresh.runTitle = std::move(e.runTitle);
    // The count survives the reset because processCases uses it to tell a case that never reached
    // a computation from one whose rerun was broken off.
    fresh.computations = e.computations;
    e = std::move(fresh);
}

// One runner serves a whole pass over the data file. It holds references, a view and a pointer but
// owns none of their targets, so the name, the print file, the console and the error stream must
// outlive it.
class CaseRunner {
  public:
    CaseRunner(std::string_view udfName, fixedio::PrintFile& report, batch::Console& console,
               std::ostream* err)
        : udfName_(udfName), report_(report), console_(console), err_(err) {}

    // One case from its checks to its last rerun. False when the console ended.
    bool run(TrevaCase& k, batch::CaseSummary& e) {
        // Stays empty for a case that is not interactive; that emptiness also tells headSize that
        // the records have no title line.
        RunTitle title;
        if (k.interactive()) {
            console_.say(" CASE IDENTIFICATION:");
            console_.say("  " + unpadded(k.id));
            title = console_.askText(kTitleQuestion, 80);
            if (!title) return false;
        }
        // The first pass has rerun false, later ones true. The loop has no condition and is left
        // only through the returns.
        for (bool rerun = false;; rerun = true) {
            const CheckOutcome checks = runChecks(k, console_);
            // This return comes before restart, so when the console ends during the checks of a
            // rerun, the summary keeps the result of the computation before it.
            if (checks.consoleEnded) return false;
            // The first computation of a case gets the full report even when the short form is
            // asked for, as the short form leaves out the heading and the ambient profile.
            const bool shortForm = rerun && k.shortRerunReport();
            restart(e);
            if (title) e.runTitle = unpadded(*title);
            if (checks.skipped()) {
                const Records skipped = skippedRecords(k, title, checks);
                // The notice goes out before the copy of the data lines because it starts the
                // page; the copy is then told not to start another.
                emit(skipped, k.interactive());
                if (k.copyLines() && !shortForm) emit(udfCopyRecords(k, udfName_, false), false);
                addMessages(e.messages, skipped, headSize(title));
                refuse(e, checks.message);
                return true;
            }
            // Checks failed but were all corrected. The corrections are listed ahead of the
            // results, and the computation goes on with the corrected values held in k.
            if (checks.anyFailed) {
                const Records continued = continueRecords(k, title, checks);
                emit(continued, k.interactive());
                addMessages(e.messages, continued, headSize(title));
            }
            compute(k, title, checks, shortForm, e);
            if (!k.interactive()) return true;
            const auto again = askRerun(k);
            if (!again) return false;
            if (!*again) return true;
            // The new title is asked for before the variables. The answers "Y, SECOND RUN, 5, 30,
            // N, N" thus mean rerun, title, port depth, 30 m, no other change, no further rerun.
            title = console_.askText(kTitleQuestion, 80);
            if (!title || !changeDialogue(k, console_)) return false;
        }
    }

    // Marks a case as not computed; in a batch run also on standard error, where no one
    // reads the console.
    void skip(batch::CaseSummary& e, batch::CaseStatus status, const Records& lines) {
        e.status = status;
        e.reason = batch::joinedReason(lines);
        // Set but not cleared again, so one skipped case marks the whole pass, even when a later
        // case succeeds.
        skipped_ = true;
        // The pointer is null when the caller gave no log, and then nothing is written. At a
        // console that is not in batch mode the user has already seen the notice.
        if (console_.batch() && err_) {
            *err_ << "treva: case " << e.number << " skipped: " << e.reason << '\n';
        }
    }

    bool anySkipped() const { return skipped_; }

  private:
    void refuse(batch::CaseSummary& e, const Records& lines) {
        skip(e, batch::CaseStatus::Refused, lines);
    }

    // The result is computed before anything is printed, since the short form and the full summary
    // both show values from it. The result lines go out last, after the input they belong to.
    void compute(const TrevaCase& k, const RunTitle& title, const CheckOutcome& checks,
                 bool shortForm, batch::CaseSummary& e) {
        const PlumeInput in = plumeInput(k);
        const std::vector<float> density = ambientDensities(k.ambient);
        const PlumeResult result = computeLinePlume(in, k.ambient, density);
        if (shortForm) {
            emit(shortRerunRecords(k, title, result), false);
        } else {
            // A failed check has already started a page for this computation.
            const bool newPage = k.flags[1] == 1 && !checks.anyFailed;
            if (k.copyLines()) emit(udfCopyRecords(k, udfName_, newPage), false);
            emit(headingRecords(k, udfName_, title), false);
            emit(summaryRecords(k, in.rho0, result, density), false);
        }
        const Records lines = resultRecords(result);
        emit(lines, k.interactive());
        // Counted even when the outcome gives nothing to compute, so such a case keeps its place
        // in the log.
        ++e.computations;
        e.froudeTovanek = result.froude;
        switch (result.outcome) {
            case PlumeOutcome::Trapped:
                e.trapDepth = result.trapDepth;
                // Depths are measured down from the surface, so the rise is the difference: a port
                // at 40 m and trapping at 32.47 m give 7.53 m.
                e.riseHeight = k.pdep - result.trapDepth;
                e.dilutionAverage = result.dilution;
                e.dilutionLevel = "trap";
                e.surfaces = false;
                break;
            case PlumeOutcome::Surfaces:
                // A plume that surfaces rises through the full port depth; trapDepth is left
                // unset, because there is no trapping level.
                e.riseHeight = k.pdep;
                e.dilutionAverage = result.dilution;
                e.dilutionLevel = "surface";
                e.surfaces = true;
                break;
            default:
                // The checks passed, but the case gives the line plume nothing to compute.
                addMessages(e.messages, lines, 0);
                // The result lines serve as the reason. The report already shows them, so refuse
                // only changes the summary entry and, in a batch run, names the case on standard
                // error.
                refuse(e, lines);
                break;
        }
    }

    std::optional<bool> askRerun(const TrevaCase& k) {
        console_.say(" DO YOU WISH TO CHANGE ANY INPUT VARIABLES AND RERUN?");
        console_.say(" CASE I.D. " + unpadded(k.id));
        return console_.askYesNo(" YES TO RERUN OR NO FOR NEXT CASE: ", batch::kDialogueMistake);
    }

    void emit(const Records& records, bool toConsole) {
        writeRecords(report_, records);
        if (toConsole) showRecords(console_, records);
    }

    // A view, not a copy: the caller's string must live as long as the runner. In runTreva it is
    // the name held in Files.
    std::string_view udfName_;
    fixedio::PrintFile& report_;
    batch::Console& console_;
    std::ostream* err_;
    bool skipped_ = false;
};

// The file names, asked at the console or taken from the command line.
struct Files {
    // Filled by openFiles and kept until the end of runTreva, since the print file writes through
    // the stream of `report` and the cases are read from that of `udf`. `summary` has a value only
    // when one was asked for.
    std::string udfName;
    std::string reportName;
    batch::UdfFile udf;
    batch::ReportFile report;
    std::optional<batch::SummaryFile> summary;
};

// The problem of a file in the dialogue's words, or empty when there is none.
std::string problemText(const batch::FileProblem& problem, const char* failed) {
    using Kind = batch::FileProblem::Kind;
    switch (problem.kind) {
        case Kind::None:
            // An empty text is the sign for "accepted" that udfProblem, reportProblem and
            // askFileName all rely on.
            return {};
        case Kind::NotRegular:
            return "IS NOT A REGULAR FILE";
        case Kind::SameAsUdf:
            // Creating the report over the data file would destroy the cases being read.
            return "IS THE UDF ITSELF";
        case Kind::SameAsReport:
            return "IS THE REPORT ITSELF";
        case Kind::System:
            break;
    }
    if (problem.error == EISDIR) return "IS A DIRECTORY";
    // The system's reason tells a missing file from one the user may not read.
    return std::string(failed) + ": " + std::strerror(problem.error);
}

// An empty answer also leaves the file open in `udf`, and runTreva reads from it without opening
// it again.
std::string udfProblem(const std::string& name, batch::UdfFile& udf) {
    if (name.empty()) return "NO FILE NAME GIVEN";
    return problemText(udf.open(name), "CANNOT BE OPENED");
}

std::string reportProblem(const std::string& name, const batch::UdfFile& udf,
                          batch::ReportFile& report) {
    // Tested before create, so an empty name is reported in the dialogue's words instead of as a
    // system error.
    if (name.empty()) return "NO FILE NAME GIVEN";
    return problemText(report.create(name, udf), "CANNOT BE CREATED");
}

// Asks for a file name until `problem` accepts it; false when the console ended.
template <typename Problem>
bool askFileName(batch::Console& c, std::string_view question, std::string& name, Problem problem) {
    // `problem` does the real work of opening or creating the file, so a true result means that
    // the file is ready and not merely well named. `name` is overwritten on each try and ends as
    // the last one typed.
    for (;;) {
        const auto line = c.ask(question);
        if (!line) return false;
        name = fixedio::trim(*line);  // a typed file name without blanks around it
        if (name.size() > kMaxFileName) {
            c.say(" FILE NAMES HAVE AT MOST 20 CHARACTERS, TRY AGAIN");
            continue;
        }
        const std::string why = problem(name);
        if (why.empty()) return true;
        c.say(" FILE " + name + " " + why + ", TRY AGAIN");
    }
}

void usage(std::ostream& out) {
    out << batch::usageLine("treva")
        << "\n"
           "\n"
           "Line plume of a long multiport diffuser in a stratified current. Reads the\n"
           "cases of the universal data file UDF, checks them (asking for corrections),\n"
           "computes the trapping level and dilution and writes the printed report to\n"
           "REPORT. Without the two file names it asks for both.\n"
           "\n"
           "  --batch            answer every question no (no correction, no rerun, a blank\n"
           "                     run title) without reading standard input; a case that\n"
           "                     cannot be computed is named on standard error and skipped\n"
           "  --summary FILE.json  also write a summary of every case in JSON\n"
           "\n"
        << batch::summaryHelp()
        << "TREVA fills trapDepth, riseHeight (the port depth less the trapping depth, or\n"
           "the port depth when the plume surfaces), dilutionAverage (the report's\n"
           "DILUTION: the line plume's average dilution), froudeTovanek and surfaces;\n"
           "dilutionCentreline, riseHeightPercent, mergingDepth and froudeDensimetric are\n"
           "null, since the line plume has none of them.\n"
           "\n"
        << batch::kExitStatusHelp;
}

// Checks the summary's name against the files of the run; false (after the message) when it
// cannot be used.
bool checkSummary(const batch::CommandLine& line, std::ostream& err, Files& f) {
    if (!line.summaryName) return true;
    // The object that is checked here is the one runTreva writes later. When the dialogue tries
    // another report name, it is replaced and checked afresh against that name.
    f.summary.emplace();
    if (const batch::FileProblem problem =
            f.summary->check(*line.summaryName, f.udf, f.reportName)) {
        err << "treva: cannot write summary " << *line.summaryName << ": " << problem.reason()
            << '\n';
        return false;
    }
    return true;
}

// Opens the files named on the command line or asked for; an exit status when the program
// cannot go on.
std::optional<int> openFiles(const batch::CommandLine& line, batch::Console& console,
                             std::ostream& err, Files& f) {
    // The order is data file, summary, report: the summary's check needs the open data file and
    // the report's name, and the report is the one step here that creates a file.
    if (line.kind == batch::CommandLine::Kind::Named) {
        f.udfName = line.udfName;
        f.reportName = line.reportName;
        if (const std::string why = udfProblem(f.udfName, f.udf); !why.empty()) {
            err << "treva: " << f.udfName << ": " << why << '\n';
            return batch::kExitFailure;
        }
        // Before the report is created, so that a refused summary leaves every file as it was.
        if (!checkSummary(line, err, f)) return batch::kExitFailure;
        if (const std::string why = reportProblem(f.reportName, f.udf, f.report); !why.empty()) {
            err << "treva: " << f.reportName << ": " << why << '\n';
            return batch::kExitFailure;
        }
        return std::nullopt;
    }
    // askFileName can only say "accepted" or "console ended", so a refused summary needs a flag of
    // its own to be told apart from both.
    bool summaryRefused = false;
    const bool named =
        askFileName(console, " ENTER UDF NAME: ", f.udfName,
                    [&](const std::string& n) { return udfProblem(n, f.udf); }) &&
        askFileName(console, " ENTER OUTPUT FILE NAME: ", f.reportName, [&](const std::string& n) {
            f.reportName = n;
            // A summary that cannot be written ends the program before the report exists.
            summaryRefused = !n.empty() && !checkSummary(line, err, f);
            // The empty text makes askFileName stop asking although no report was created. `named`
            // is then true, which is why the flag must be tested before it.
            return summaryRefused ? std::string() : reportProblem(n, f.udf, f.report);
        });
    if (summaryRefused) return batch::kExitFailure;
    if (!named) {
        console.say(kEndOfConsole);
        return batch::kExitStopped;
    }
    return std::nullopt;
}

}  // namespace

RunEnd processCases(std::istream& udf, std::string_view udfName, fixedio::PrintFile& report,
                    batch::Console& console) {
    // The log is thrown away. Its error stream is null, so skipped cases are not named in one line
    // even when the console is in batch mode.
    CaseLog log;
    return processCases(udf, udfName, report, console, log);
}

RunEnd processCases(std::istream& udf, std::string_view udfName, fixedio::PrintFile& report,
                    batch::Console& console, CaseLog& log) {
    CaseRunner runner(udfName, report, console, log.err);
    // Every return goes through here, so anySkipped is right however the pass ends.
    const auto finish = [&](RunEnd end) {
        log.anySkipped = runner.anySkipped();
        return end;
    };
    // Unreadable and refused cases are counted too, so a number gives the position of the case in
    // the data file.
    for (int number = 1;; ++number) {
        ReadResult r = readCase(udf);
        // Tested before an entry is added, so the end of the file does not leave an empty case in
        // the log.
        if (r.status == ReadStatus::EndOfFile) return finish(RunEnd::EndOfData);
        batch::CaseSummary& e = log.cases.emplace_back();
        e.number = number;
        e.title = unpadded(r.kase.id);
        switch (r.status) {
            case ReadStatus::EndOfFile:
                break;
            case ReadStatus::ConversionError: {
                const Records recs = conversionErrorRecords(r.kase);
                writeRecords(report, recs);
                if (r.kase.interactive()) showRecords(console, recs);
                runner.skip(e, batch::CaseStatus::Unreadable, {recs.back()});
                return finish(RunEnd::DataError);
            }
            case ReadStatus::Truncated:
            case ReadStatus::BadLineCount: {
                const Records recs = readProblemRecords(r);
                writeRecords(report, recs);
                showRecords(console, recs);
                runner.skip(e, batch::CaseStatus::Unreadable, {recs.back()});
                return finish(RunEnd::DataError);
            }
            case ReadStatus::TooManyLines:
            case ReadStatus::NoAmbientLines: {
                const Records recs = readProblemRecords(r);
                writeRecords(report, recs);
                showRecords(console, recs);
                // The last record only says that the next data set follows, so the reason is the
                // one before it. The cases above take the last record, because there the run
                // stops.
                runner.skip(e, batch::CaseStatus::Unreadable, {recs.end()[-2]});
                // The lines were too many to keep, so only the head of the copy comes from the
                // records, with its lines cleared. copyCaseLines then reads the case's lines again
                // from the file.
                if (r.kase.copyLines()) {
                    TrevaCase head = r.kase;
                    head.udfLines.clear();
                    writeRecords(report, udfCopyRecords(head, udfName, false));
                    copyCaseLines(udf, r, report);
                }
                break;
            }
            case ReadStatus::Ok:
                prepareCase(r.kase);
                if (!runner.run(r.kase, e)) {
                    // A case the input ended in before it was computed has no result.
                    if (e.computations == 0 && e.status == batch::CaseStatus::Ran) {
                        log.cases.pop_back();
                    }
                    return finish(RunEnd::ConsoleEnded);
                }
                break;
        }
        // Going on would only ask questions whose answers cannot be recorded.
        if (!report.good()) return finish(RunEnd::ReportFailed);
    }
}

int runTreva(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    const batch::CommandLine line = batch::parseCommandLine(args);
    if (line.kind == batch::CommandLine::Kind::Help) {
        usage(out);
        return batch::kExitOk;
    }
    if (line.kind == batch::CommandLine::Kind::Bad) {
        err << "treva: " << line.problem << "; " << batch::usageLine("treva") << '\n';
        return batch::kExitFailure;
    }
    batch::Console console(in, out);
    if (line.batch) console.answerNo();
    console.say("");
    console.say(" *****PROGRAM TREVA, AUGUST 1985*****");
    console.say(" A LINE SOURCE OF BUOYANCY FLUX ONLY");

    Files f;
    if (const auto status = openFiles(line, console, err, f)) return *status;

    fixedio::PrintFile report(f.report.stream());
    CaseLog log;
    // Set in every run; the runner itself writes there only in batch mode.
    log.err = &err;
    const RunEnd end = processCases(f.udf.stream(), f.udfName, report, console, log);
    // The report is finished before the summary is written, so a report that failed leaves no new
    // summary describing it.
    if (const int error = f.report.finish()) {
        err << batch::cannotWrite("treva", f.reportName, error) << '\n';
        return batch::kExitFailure;
    }
    // A failed read can look like the end of the data, so it is asked for separately before the
    // run is called finished.
    if (const int error = f.udf.readError()) {
        err << "treva: cannot read " << f.udfName << ": " << std::strerror(error) << '\n';
        return batch::kExitFailure;
    }
    if (f.summary) {
        batch::RunSummary summary;
        summary.program = "treva";
        summary.udfName = f.udfName;
        summary.reportName = f.reportName;
        summary.finished = end == RunEnd::EndOfData;
        if (end == RunEnd::DataError) summary.stopReason = "the rest of the UDF cannot be read";
        if (end == RunEnd::ConsoleEnded) {
            summary.stopReason = "standard input ended during a question";
        }
        // The cases are moved out, so log.cases must not be used after this; log.anySkipped is
        // still needed for the exit status.
        summary.cases = std::move(log.cases);
        if (const int error = f.summary->write(batch::summaryJson(summary))) {
            err << batch::cannotWrite("treva", f.summary->name(), error) << '\n';
            return batch::kExitFailure;
        }
    }
    if (end == RunEnd::ConsoleEnded) {
        console.say(kEndOfConsole);
        return batch::kExitStopped;
    }
    console.say(kEndOfData);
    if (end == RunEnd::DataError) return batch::kExitStopped;
    // A skipped case changes the exit status only in a batch run; at the console the same cases
    // give success, because the user saw the notices.
    return console.batch() && log.anySkipped ? batch::kExitStopped : batch::kExitOk;
}

}  // namespace treva
