// Arguments, the cases run on worker threads, the figures drawn in case order, and the report
// written whole.
#include "difmix/cli/report_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <variant>
#include <vector>

#include "difmix/base/text_util.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/batch_models.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/ordered_workers.h"
#include "difmix/cli/report_document.h"
#include "difmix/cli/report_figures.h"
#include "difmix/cli/run_case.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/summary_options.h"
#include "difmix/cli/summary_output.h"
#include "difmix/cli/summary_plot.h"
#include "difmix/cli/var_output.h"
#include "difmix/engine/engine.h"
#include "difmix/run/case_summary.h"
#include "difmix/run/dispatch_rules.h"
#include "difmix/udf/udf_writer.h"

#ifndef DIFMIX_VERSION
// Used when the build does not define the version; the title block then reads "difmix unknown".
#define DIFMIX_VERSION "unknown"
#endif

namespace difmix::cli {

namespace {

// Several options are held twice, as the parsed value that the run uses and as the text given, so
// that commandOf can repeat the user's own spelling.
struct ReportOptions {
    CaseOptions cases;
    std::vector<std::string> models{"td"};  // "td", "nkg", "riscol", "treva" in the order given
    std::optional<std::string> modelList;   // --model as given
    SummaryRequest request;                 // --at, --criterion
    std::optional<std::string> atText, criterionText;
    std::optional<std::string> by;  // --by: the input along the across-case figures' axis
    std::optional<std::string> title;
    std::optional<std::string> jobsText;  // --jobs as given
    int jobs = 1;
    std::string output;
};

constexpr std::string_view kHelp =
    "Writes one HTML document of the chosen cases of a VAR file (default: the file named in\n"
    "\"setup\", else kqzstuff.var; default: every case): a title block (the title, default the\n"
    "file's name; the date; the program version; the command that made the report), a table of\n"
    "the cases, a summary of every case and model with the columns of `difmix run --format csv`\n"
    "(with --criterion, whether each row met it, in words) and, for more than one case, the\n"
    "figure across the cases of --plot-summary; then per case, on a page of its own when\n"
    "printed: the configuration in words, the inputs with labels, values and units and which\n"
    "were typed, the ambient profile, each model's results (TD's printed rows with their\n"
    "events, NKG's block, RISCOL's and TREVA's summaries) with the kind of each dilution, the\n"
    "figure of the run (as --plot draws it), the far-field table and the notes the models\n"
    "wrote. Styles and figures are inline: the file needs no network or script and prints to\n"
    "PDF from a browser.\n"
    "--model td,nkg,riscol,treva runs the models named, in that order, on every case (default:\n"
    "td); --at, --criterion and --by are those of difmix run. SOURCE_DATE_EPOCH (seconds since\n"
    "1970) fixes the date, for a report that comes out the same byte for byte. --jobs N runs N\n"
    "cases at a time. Questions take their defaults; the file is written whole or not at all.\n"
    "The exit status is 2 when the report is not written, and when RISCOL or TREVA is missing.\n";

// parseModels matches these names exactly, so "TD" is refused.
constexpr std::array<std::string_view, 4> kModelNames = {"td", "nkg", "riscol", "treva"};

// Splits at commas without trimming. An empty piece is no model name, so an empty list, "td," and
// "td,,nkg" are all refused. The order given is kept, as it becomes the order of the rows.
std::variant<std::vector<std::string>, std::string> parseModels(std::string_view list) {
    std::vector<std::string> models;
    while (true) {
        const std::size_t comma = list.find(',');
        // Without a comma the position is npos and the piece is the whole rest of the list.
        const std::string_view name = list.substr(0, comma);
        if (std::find(kModelNames.begin(), kModelNames.end(), name) == kModelNames.end())
            return "--model: " + quoted(name) + " is not a model (td, nkg, riscol, treva)";
        if (std::find(models.begin(), models.end(), name) != models.end())
            return "--model names " + quoted(name) + " twice";
        models.emplace_back(name);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return models;
}

// The date of the report: now, or SOURCE_DATE_EPOCH (taken as UTC) for output that must come
// out the same every time.
std::string reportDate() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    long long fixed = 0;
    // If the variable is unset, empty, out of range or does not begin with a number, the current
    // local time is used instead.
    const bool given = epoch && *epoch &&
                       std::from_chars(epoch, epoch + std::strlen(epoch), fixed).ec == std::errc();
    if (given) {
        t = static_cast<std::time_t>(fixed);
        // Fixed dates are broken down in UTC, so the text does not depend on the time zone of the
        // machine.
        gmtime_r(&t, &tm);
    } else {
        localtime_r(&t, &tm);
    }
    char buf[64];
    std::strftime(buf, sizeof buf, given ? "%Y-%m-%d %H:%M UTC" : "%Y-%m-%d %H:%M %Z", &tm);
    return buf;
}

// A case derived and run by every model, before its figures are drawn.
struct PreparedCase {
    // Filled by prepareCase, then taken apart by collectCases, which moves its parts into the
    // lists for the whole report.
    ReportCase report;
    CaseSummaries summary;  // TD and NKG now, the batch programs later
    // Every cell's value, for --by; without --by only the typed ones, since the input a study
    // varies is typed, and a derived length scale must not take its place on the axis.
    std::vector<std::optional<double>> cellValues;
    std::string udf;  // the case for RISCOL and TREVA (empty: it does not go to them)
    std::optional<std::string> noBatch;  // why RISCOL and TREVA do not take the case
    // Parallel to report.models: one entry per TD or NKG run, unset when the run has no figure.
    // RISCOL and TREVA have no entry.
    std::vector<std::optional<plot::CaseSeries>> series;  // per model
    std::optional<plot::CaseSeries> profile;              // when no model has a figure
};

// What prepareCase needs to know of one case. The pointers refer to data owned by runReport,
// shared by the jobs and only read, so that data must stay in place until the workers are
// finished.
struct CaseJob {
    const RecordBytes* record = nullptr;
    int number = 1;
    int caseCount = 1;
    CellNo currentCell = kPdep;
    CellSet columns;
    std::string varFileName;
    const std::vector<std::string>* models = nullptr;
    const SummaryRequest* request = nullptr;
    const std::vector<CellNo>* inputCells = nullptr;  // the summary's input columns
    bool batch = false;                               // RISCOL or TREVA are among the models
    bool anyCell = false;                             // --by given: any cell may go along the axis
};

// The TD and NKG runs of the case among the models, each with its summary and figure series;
// whether any drew a figure.
bool runModels(const CaseJob& job, AnswerDialogue& dialogue, PreparedCase& p) {
    ReportCase& rc = p.report;
    bool anyFigure = false;
    for (const std::string& name : *job.models) {
        // RISCOL and TREVA are left to addBatchModels, which runs each of them once on the cases
        // together.
        if (name != "td" && name != "nkg") continue;
        const CliModel model = name == "nkg" ? CliModel::Nkg : CliModel::Td;
        CaseRunInput in;
        in.record = job.record;
        in.model = model;
        in.number = job.number;
        in.caseCount = job.caseCount;
        in.currentCell = job.currentCell;
        in.columns = job.columns;
        in.varFileName = job.varFileName;
        in.plot = true;
        in.summary = *job.request;
        CaseRunOutput out = runCase(in, dialogue);
        for (DialogueEvent& e : out.messages) e.text = withoutMarks(e.text);
        // The test for a figure has to come before the move. An optional that was moved from still
        // counts as set, hence the reset, without which the stored run would seem to have a
        // series.
        anyFigure = anyFigure || out.series.has_value();
        p.series.push_back(std::move(out.series));
        out.series.reset();
        rc.models.push_back(ReportModelRun{std::move(out), {}});
        // Taken after the push, because the output has been moved into the list and must not be
        // read under its old name.
        const CaseRunOutput& ran = rc.models.back().run;
        // A run without a summary still gets a row with the reason for its refusal. addBatchModels
        // relies on finding one summary per TD or NKG run, in this order.
        p.summary.models.push_back(
            ran.summary
                ? *ran.summary
                : refusedSummary(cliModelKey(model), ran.refused.value_or(""), *job.request));
    }
    return anyFigure;
}

// Loads and derives one case, then runs TD and NKG on it. The table, engine and dialogue are local
// to the call, so cases on different workers share no state through them. Figures are not drawn
// here but in collectCases.
PreparedCase prepareCase(const CaseJob& job) {
    PreparedCase p;
    ReportCase& rc = p.report;
    rc.number = job.number;
    AnswerDialogue dialogue;
    CellTable table;
    table.build();
    Engine engine(table, dialogue);
    // Events left from setting up the engine are dropped, so that the messages of the case begin
    // with its own loading.
    dialogue.takeEvents();
    // A corrupted record returns with little more than its number and the flag; summary and series
    // stay empty. collectCases must test the flag before it uses the rest.
    if (loadAndDerive(*job.record, table, rc.config, engine, job.currentCell) ==
        RecordStatus::Corrupted) {
        rc.corrupted = true;
        return p;
    }
    rc.title = table.title();
    rc.cells = viewCells(table);
    p.summary.caseNumber = job.number;
    p.summary.title = rc.title;
    // Cell numbers start at 1 and the list of views at 0, hence the - 1.
    for (CellNo c : *job.inputCells) p.summary.inputs.push_back(rc.cells[c - 1].value);
    for (const CellView& v : rc.cells)
        p.cellValues.push_back(job.anyCell || v.state == CellState::Independent ? v.value
                                                                                : std::nullopt);
    if (job.batch) {
        // Either a reason against the batch programs is kept or the case text is written, so an
        // empty udf tells addBatchModels not to send the case.
        p.noBatch = portCountProblem(table);
        if (!p.noBatch) p.udf = udfCaseText(table, rc.config);
    }
    // Taken before the models run, so the messages of loading and deriving go to the case, apart
    // from those each run returns in its own output.
    for (const DialogueEvent& e : dialogue.takeEvents())
        rc.messages.push_back(withoutMarks(e.text));
    const bool anyFigure = runModels(job, dialogue, p);
    // Without a run figure the ambient profile is drawn in its place. This is always so for
    // --model riscol, since runModels then runs nothing.
    if (!anyFigure) {
        plot::CaseSeries s;
        s.number = job.number;
        s.title = rc.title;
        s.profile = plot::ambientProfile(table);
        p.profile = std::move(s);
    }
    return p;
}

// A figure inlined under ids of its own ("c3-nkg-...").
std::optional<std::string> drawInline(SvgFigureMaker& maker, const plot::CaseSeries& series,
                                      const std::string& prefix, std::string& into) {
    // Many figures end up in one HTML page, where equal ids would refer to one another's parts;
    // the prefix keeps them apart. On an error the target text is left untouched.
    std::string svg;
    if (auto error = maker.draw(series, svg)) return error;
    into = inlineSvg(svg, prefix);
    return std::nullopt;
}

bool needsQuotes(std::string_view arg) {
    // An empty argument would vanish from the command line unless it were quoted.
    if (arg.empty()) return true;
    for (char c : arg) {
        // Only listed characters go unquoted; anything else, blanks and non-ASCII bytes included,
        // asks for quotes. The cast is needed because isalnum is undefined for negative char
        // values.
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) ||
                           std::string_view("-_./=,:+@%").find(c) != std::string_view::npos;
        if (!plain) return true;
    }
    return false;
}

}  // namespace

// The program text is copied without quoting, so "difmix report" stays two words; only the
// arguments are quoted where needed.
std::string shellCommand(std::string_view program, CommandArgs args) {
    std::string s(program);
    for (std::string_view a : args) {
        s += ' ';
        if (!needsQuotes(a)) {
            s += a;
            continue;
        }
        s += '\'';
        for (char c : a) {
            // A single quote cannot be escaped inside single quotes, so the string is closed, an
            // escaped quote added and the string opened again: it's becomes 'it'\''s'.
            if (c == '\'')
                s += "'\\''";
            else
                s += c;
        }
        s += '\'';
    }
    return s;
}

namespace {

// The command that made the report, as the options were read: the VAR file, the case choice,
// then every option given, in one order whatever order they were typed in.
std::string commandOf(const ReportOptions& o) {
    std::vector<std::string> words;
    if (o.cases.varFile) words.push_back(*o.cases.varFile);
    if (o.cases.all) {
        words.emplace_back("--all");
    } else if (o.cases.firstCase) {
        // A missing last case means a single one. First 3 and last 3 give "--case 3", while 3 and
        // 7 give "--cases 3..7". With no choice at all no word is added, which leaves the default.
        const int first = *o.cases.firstCase, last = o.cases.lastCase.value_or(first);
        words.emplace_back(first == last ? "--case" : "--cases");
        words.push_back(first == last ? std::to_string(first)
                                      : std::to_string(first) + ".." + std::to_string(last));
    }
    // Options that were not given are left out, so defaults do not appear in the command.
    auto option = [&](const char* name, const std::optional<std::string>& value) {
        if (!value) return;
        words.emplace_back(name);
        words.push_back(*value);
    };
    option("--model", o.modelList);
    option("--at", o.atText);
    option("--criterion", o.criterionText);
    option("--by", o.by);
    option("--title", o.title);
    option("--jobs", o.jobsText);
    option("-o", std::optional<std::string>(o.output));
    // The views point into the strings of words, which must not change from here on.
    std::vector<std::string_view> views(words.begin(), words.end());
    return shellCommand("difmix report", views);
}

// A cell as the summary names it: its short name without blanks, and unit 1.
std::string cellName(CellNo cell) {
    // The catalogue is indexed by the cell number itself, unlike the lists of cell values, which
    // start at 0.
    return removeBlanks(kCatalogue[cell].shortName);
}
std::string cellUnit(CellNo cell) {
    return std::string(trimBlanks(kCatalogue[cell].units[0]));
}

// A batch program may not wait longer than this for all the cases of a report.
constexpr std::chrono::seconds kBatchLimit{120};

// Runs RISCOL and TREVA, when asked for, on every case at once and puts their rows among the
// others in the --model order. A program that is missing is named on standard error (the report
// is still written, and the command ends with status 2); one that fails says so in each row.
void addBatchModels(const ReportOptions& o, const std::vector<std::string>& udfs,
                    const std::vector<std::optional<std::string>>& noBatch,
                    std::vector<CaseSummaries>& summaries, std::vector<ReportCase>& report,
                    CommandIo& io, bool& programMissing) {
    // The TD and NKG summaries are moved out, then put back model by model with the batch rows
    // between them. For --model riscol,td the case starts with td alone and ends with riscol, td.
    std::vector<std::vector<ModelSummary>> ranModels(summaries.size());
    for (std::size_t i = 0; i < summaries.size(); ++i)
        ranModels[i] = std::move(summaries[i].models);
    // Per case, the next TD or NKG summary to put back. A plain counter is enough because
    // runModels produced them in the same order as o.models is walked here.
    std::vector<std::size_t> nextRan(summaries.size(), 0);
    for (const std::string& name : o.models) {
        if (name == "td" || name == "nkg") {
            for (std::size_t i = 0; i < summaries.size(); ++i)
                if (nextRan[i] < ranModels[i].size())
                    summaries[i].models.push_back(std::move(ranModels[i][nextRan[i]++]));
            continue;
        }
        // Cases without a text are left out, so the program's results are numbered by the cases
        // sent and not by the report's cases.
        std::vector<std::string> given;
        for (const std::string& udf : udfs)
            if (!udf.empty()) given.push_back(udf);
        BatchRun run;
        const std::filesystem::path exe = batchProgramFolder() / name;
        // With no case to send the program is not started, but its absence is still looked for, so
        // the exit status does not hinge on whether a case qualified.
        if (given.empty() && !std::filesystem::exists(exe)) {
            run.missing = true;
            run.failure = "no " + name + " program at " + exe.string();
        }
        if (!given.empty()) run = runBatchProgram(name, batchProgramFolder(), given, kBatchLimit);
        if (run.failure) {
            fail(io, printable(*run.failure));
            // Only a missing program changes the exit status. Another failure is reported and
            // shown in the rows, and the report goes on.
            programMissing = programMissing || run.missing;
        }
        std::size_t next = 0;
        for (std::size_t i = 0; i < summaries.size(); ++i) {
            ModelSummary m;
            // The counter moves on only for cases that were sent. If the second of three cases has
            // no text, results 0 and 1 go to the first and third case.
            if (!udfs[i].empty() && !run.failure && next < run.cases.size()) {
                m = std::move(run.cases[next++]);
            } else {
                // The case's own reason comes first, then the failure of the program; "no summary"
                // remains when the program ran but returned too few results.
                m = refusedSummary(name,
                                   noBatch[i]    ? *noBatch[i]
                                   : run.failure ? *run.failure
                                                 : "no summary",
                                   o.request);
            }
            // The report gets a copy, which must be made before the summary is moved into its
            // list.
            report[i].batch.push_back(m);
            summaries[i].models.push_back(std::move(m));
        }
    }
}

// Whether a row reached the criterion, in words.
std::string criterionInWords(const ModelSummary& m) {
    // The order of the tests matters: a refused run is named as such before its criterion is
    // looked at, and distanceEddy is used only when distance is unset.
    if (m.status == SummaryStatus::Refused) return "not run";
    if (!m.criterion) return "not computed for this model";
    if (m.criterion->distance) return "met at " + shortestNumber(*m.criterion->distance) + " m";
    if (m.criterion->distanceEddy)
        return "met at " + shortestNumber(*m.criterion->distanceEddy) + " m";
    return "not met" + (m.criterion->note.empty() ? "" : " (" + m.criterion->note + ")");
}

// The summary table and, for more than one case, the figure across the cases.
std::variant<ReportSummary, std::string> summaryOfReport(
    const ReportOptions& o, const std::vector<SummaryInputColumn>& inputColumns,
    const std::vector<CaseSummaries>& summaries,
    const std::vector<std::vector<std::optional<double>>>& cellValues, SvgFigureMaker& maker) {
    // Needs the summaries complete, with the batch rows in place, so addBatchModels has to run
    // first.
    ReportSummary r;
    r.columns = summaryColumns(o.request, inputColumns);
    r.criterion = o.request.criterion;
    for (const CaseSummaries& c : summaries) {
        for (auto& row : summaryRowFields(o.request, inputColumns.size(), c))
            r.rows.push_back(std::move(row));
        // Follows the order of the models within the case, one entry for each summary.
        for (const ModelSummary& m : c.models) r.criterionMet.push_back(criterionInWords(m));
    }
    // One case has nothing to be compared with, so the table is returned without a figure or a
    // note.
    if (summaries.size() < 2) return r;
    std::vector<InputValues> inputs;
    // Turns the values round, from a list of cells per case to a list of cases per cell. A cell a
    // case has no value for stays as a gap, so the lists keep the same length and position i means
    // the same case in each.
    for (int cell = kFirstCell; cell <= kLastCell; ++cell) {
        InputValues v{cellName(static_cast<CellNo>(cell)), cellUnit(static_cast<CellNo>(cell)), {}};
        for (const auto& values : cellValues)
            v.values.push_back(static_cast<std::size_t>(cell - 1) < values.size() ? values[cell - 1]
                                                                                  : std::nullopt);
        inputs.push_back(std::move(v));
    }
    auto chosen = chooseByInput(inputs, o.by);
    if (auto* message = std::get_if<std::string>(&chosen)) {
        // With --by the failed choice is the user's error and stops the report; without it the
        // report goes on, with a note where the figure would be.
        if (o.by) return *message;
        r.figureNote = "No figure across the cases: no input varies among them.";
        return r;
    }
    const plot::SummarySeries series =
        summarySeries(summaries, o.request, inputs[std::get<std::size_t>(chosen)]);
    std::string svg;
    if (auto e = maker.drawSummary(series, svg)) return *e;
    // The figures of the cases have prefixes such as "c3-", so "across-" cannot meet them.
    r.figure = inlineSvg(svg, "across-");
    return r;
}

// The columns of the cases' tables (those of setup when it names this file, else pdep, dia,
// echi, dil, x) and, among them, the cells the summary gives as its input columns.
struct ReportColumns {
    CellSet columns{kPdep, kDia, kEchi, kDil, kX};
    std::vector<CellNo> inputCells;
    std::vector<SummaryInputColumn> inputColumns;
};

ReportColumns reportColumns(const ReportOptions& o, const ChosenCases& chosen) {
    ReportColumns r;
    const std::optional<SetupData>& setup = chosen.setup;
    // The setup's columns apply when no file was named, or when the name given is the same text as
    // the one in the setup.
    const bool setupNamesFile =
        setup && (!o.cases.varFile || setup->varFileName == *o.cases.varFile);
    if (setupNamesFile && !setup->outputVariables.empty()) r.columns = setup->outputVariables;
    // The summary's input columns: the cells among the output variables, as difmix run has them.
    for (int v = kFirstCell; v <= kLastCell; ++v)
        if (r.columns.contains(static_cast<VarNo>(v))) {
            r.inputCells.push_back(static_cast<CellNo>(v));
            r.inputColumns.push_back(
                {cellName(static_cast<CellNo>(v)), cellUnit(static_cast<CellNo>(v))});
        }
    return r;
}

// The prepared cases in case order with their figures drawn and inlined, or the message that
// stops the report.
struct Collected {
    std::vector<ReportCase> report;
    std::vector<CaseSummaries> summaries;
    std::vector<std::vector<std::optional<double>>> cellValues;
    std::vector<std::string> udfs;
    std::vector<std::optional<std::string>> noBatch;
    std::optional<std::string> error;
};

Collected collectCases(int cases, OrderedWorkers<PreparedCase>& workers, SvgFigureMaker& maker,
                       const std::string& varFileName) {
    Collected c;
    std::optional<std::string>& error = c.error;
    std::vector<ReportCase>& report = c.report;
    std::vector<CaseSummaries>& summaries = c.summaries;
    std::vector<std::vector<std::optional<double>>>& cellValues = c.cellValues;
    std::vector<std::string>& udfs = c.udfs;
    std::vector<std::optional<std::string>>& noBatch = c.noBatch;
    // The figures are drawn here, in case order: the figure library is not for threads.
    for (int i = 0; i < cases && !error; ++i) {
        // Cases are taken strictly in order, whatever order the workers finish in, so the report
        // does not depend on --jobs.
        PreparedCase p = workers.take(i);
        ReportCase& rc = p.report;
        const std::string prefix = "c" + std::to_string(rc.number) + "-";
        // One corrupted case stops the whole report; the loop is left before anything of that case
        // is stored.
        if (rc.corrupted) {
            error = varFileName + ": case " + std::to_string(rc.number) +
                    " is corrupted: its list of typed cells has no end within 70 entries";
            break;
        }
        for (std::size_t m = 0; m < rc.models.size() && !error; ++m)
            if (p.series[m]) {
                // The series list holds TD and NKG runs only, so a model that is not NKG must be
                // TD.
                const std::string name = rc.models[m].run.model == CliModel::Nkg ? "nkg" : "td";
                error = drawInline(maker, *p.series[m], prefix + name + "-", rc.models[m].figure);
            }
        // Set only when no run has a series, so the bare case prefix is not used beside those of
        // the models.
        if (p.profile && !error) error = drawInline(maker, *p.profile, prefix, rc.profileFigure);
        // The moves come last because the drawing above still reads the case and writes its
        // figures into it.
        report.push_back(std::move(rc));
        summaries.push_back(std::move(p.summary));
        cellValues.push_back(std::move(p.cellValues));
        udfs.push_back(std::move(p.udf));
        noBatch.push_back(std::move(p.noBatch));
    }
    return c;
}

// The title block: the title, the date, the program and the command that made the report.
ReportHead reportHead(const ReportOptions& o, const ChosenCases& chosen) {
    ReportHead head;
    head.title = o.title ? *o.title : "Study report: " + chosen.name;
    head.date = reportDate();
    head.version = std::string("difmix ") + DIFMIX_VERSION;
    head.command = commandOf(o);
    head.varFile = chosen.name;
    head.caseCount = chosen.count;
    return head;
}

// Checks and reads come first, then the cases run, the batch programs follow, and the file is
// written at the very end. A failure before that point returns without touching the output file.
int runReport(const ReportOptions& o, CommandIo& io) {
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);
    // Tested before any model runs, so that a report cannot replace the case file it is made from
    // and no time is spent in vain.
    if (ruinedByAppending(o.output, io.dir, chosen.name))
        return fail(io,
                    "cannot write the report to " + printable(o.output) + ": it is a case file");

    // A last case before the first gives 0 and not a negative size: first 1 and last 0 mean no
    // cases.
    const int cases = std::max(0, chosen.last - chosen.first + 1);
    std::vector<RecordBytes> records(static_cast<std::size_t>(cases));
    // All records are read here, before the workers exist, so the file is used by one thread.
    // Records count from 0 and cases from 1: with first = 3, i = 0 reads record 2.
    for (int i = 0; i < cases; ++i)
        if (auto error = file.readCase(chosen.first - 1 + i, records[static_cast<std::size_t>(i)]))
            return fail(io, error->message);

    auto madeMaker = SvgFigureMaker::create();
    if (auto* message = std::get_if<std::string>(&madeMaker)) return fail(io, *message);
    SvgFigureMaker& maker = *std::get<std::unique_ptr<SvgFigureMaker>>(madeMaker);

    const std::optional<SetupData>& setup = chosen.setup;
    const ReportColumns cols = reportColumns(o, chosen);
    const bool batch = std::any_of(o.models.begin(), o.models.end(), [](const std::string& m) {
        return m == "riscol" || m == "treva";
    });
    // Captures by reference and only reads what it shares, as it is called for the workers. The
    // records are not resized after this, which keeps the pointers valid.
    auto job = [&](int i) {
        CaseJob j;
        j.record = &records[static_cast<std::size_t>(i)];
        j.number = chosen.first + i;
        j.caseCount = chosen.count;
        j.currentCell = setup ? setup->currentCell : kPdep;
        j.columns = cols.columns;
        j.varFileName = chosen.name;
        j.models = &o.models;
        j.request = &o.request;
        j.inputCells = &cols.inputCells;
        j.batch = batch;
        j.anyCell = o.by.has_value();
        return j;
    };

    // Declared after the records, columns and job function it uses, so on an early return it is
    // destroyed before them.
    OrderedWorkers<PreparedCase> workers(cases, o.jobs, [&](int i) { return prepareCase(job(i)); });
    Collected c = collectCases(cases, workers, maker, chosen.name);
    // Checked before the batch programs start, since the lists may be incomplete after an error.
    if (c.error) return fail(io, printable(*c.error) + "; no report written");

    bool programMissing = false;
    // Completes the rows of each case, which the summary table and the pages built below both
    // read.
    addBatchModels(o, c.udfs, c.noBatch, c.summaries, c.report, io, programMissing);
    auto made = summaryOfReport(o, cols.inputColumns, c.summaries, c.cellValues, maker);
    if (auto* e = std::get_if<std::string>(&made))
        return fail(io, printable(*e) + "; no report written");

    // The document is built whole in memory, so no failure in making it can leave a half-written
    // file.
    const std::string html =
        reportHtml(reportHead(o, chosen), std::get<ReportSummary>(made), c.report);
    if (auto e = writeWholeFile(inFolder(io.dir, o.output), o.output, html, false))
        return fail(io, *e);
    // The report exists by now; the failure status only tells that RISCOL or TREVA was not found.
    return programMissing ? kFailureExit : kSuccessExit;
}

}  // namespace

CommandRun declareReport(CLI::App& app) {
    app.description(std::string(kHelp));
    // Shared by the option callbacks and the returned command, which run after this function has
    // ended; a local object would be gone by then.
    auto o = std::make_shared<ReportOptions>();
    addVarFileArgument(app, o->cases);
    addCaseChoice(app, o->cases);
    addValueOption(app, "--model", "td,nkg,riscol,treva",
                   "the models run on every case, in order (default td)",
                   [o](const std::string& value) {
                       auto models = parseModels(value);
                       // The line after it takes the model list without a test, so badValue has to
                       // leave the callback. The other callbacks that parse a value count on this
                       // too.
                       if (auto* e = std::get_if<std::string>(&models)) badValue(*e);
                       o->models = std::get<std::vector<std::string>>(models);
                       o->modelList = value;
                   });
    addValueOption(app, "--at", "DIST,...", "the dilution at these distances from the port (m)",
                   [o](const std::string& value) {
                       auto at = parseDistances(value);
                       if (auto* e = std::get_if<std::string>(&at)) badValue(*e);
                       o->request.at = std::get<std::vector<double>>(at);
                       o->atText = value;
                   });
    addValueOption(
        app, "--criterion", "S", "the first distance where the dilution reaches S",
        [o](const std::string& value) {
            double s = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
            // The whole text must be a number, so "12m" is refused. Writing !(s > 1) refuses 1
            // itself as well as a value that is not a number.
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
                !std::isfinite(s) || !(s > 1))
                badValue("--criterion needs a dilution above 1, not " + cli::quoted(value));
            o->request.criterion = s;
            o->criterionText = value;
        });
    addValueOption(app, "--by", "NAME",
                   "the input along the figures across the cases (default: the one that varies "
                   "most)",
                   [o](const std::string& value) { o->by = value; });
    addValueOption(app, "--title", "TEXT", "the report's title (default: the file's name)",
                   [o](const std::string& value) { o->title = value; });
    addJobsOption(app, [o](int n, const std::string& text) {
        o->jobs = n;
        o->jobsText = text;
    });
    addValueOption(app, "-o,--output", "FILE.html", "the report file",
                   [o](const std::string& value) {
                       // Being required does not exclude an empty value, so that is refused
                       // separately.
                       if (value.empty()) badValue("-o needs a file name");
                       o->output = value;
                   })
        ->required();
    // Options are read when the command runs, not here, so the callbacks have filled them by then.
    return [o](CommandIo& io) { return runReport(*o, io); };
}

}  // namespace difmix::cli
