// Arguments, the case loop with its worker threads, and the two output forms of `difmix run`.
#include "difmix/cli/run_command.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <mutex>
#include <tuple>

#include "difmix/base/text_util.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/batch_models.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_edits.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/ordered_workers.h"
#include "difmix/cli/run_case.h"
#include "difmix/cli/run_json.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/summary_options.h"
#include "difmix/cli/summary_output.h"
#include "difmix/cli/summary_plot.h"
#include "difmix/plot/figure_book.h"
#include "difmix/udf/udf_writer.h"

namespace difmix::cli {

namespace {

// The models --model names, in the one order they run and are reported in.
constexpr std::string_view kModelKeys[] = {"td", "nkg", "riscol", "treva"};

// The time one batch program may take over the whole run.
constexpr std::chrono::seconds kBatchLimit{120};

enum class Format { Text, Json, Csv };

struct RunOptions {
    CaseOptions cases;
    std::vector<std::string> models{"td"};  // in the order of kModelKeys
    Format format = Format::Text;
    SummaryRequest request;
    bool summaryTable = false;                   // --summary
    std::optional<std::string> plotSummaryFile;  // --plot-summary
    std::optional<std::string> by;               // --by
    bool wants(std::string_view model) const {
        return std::find(models.begin(), models.end(), model) != models.end();
    }
    bool batch() const { return wants("riscol") || wants("treva"); }
    // Whether the cases' mixing-zone results are shown in any form (the text form shows them
    // only in the --summary table).
    bool summaries() const {
        return format != Format::Text || summaryTable || plotSummaryFile || batch();
    }
    std::string answers;
    std::optional<std::vector<VarNo>> columns;  // --columns, by short name
    int jobs = 1;
    bool withScreens = false;
    std::optional<std::string> plotFile;  // --plot: .svg, .png or .pdf
};

// --model: a comma-separated set of the four, each once.
std::variant<std::vector<std::string>, std::string> parseModels(std::string_view list) {
    std::vector<bool> chosen(std::size(kModelKeys), false);
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        const auto* it = std::find(std::begin(kModelKeys), std::end(kModelKeys), name);
        if (it == std::end(kModelKeys))
            return "--model takes td, nkg, riscol and treva (comma-separated), not " + quoted(name);
        const auto k = static_cast<std::size_t>(it - std::begin(kModelKeys));
        if (chosen[k]) return "--model names " + quoted(name) + " twice";
        chosen[k] = true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    std::vector<std::string> models;
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (chosen[k]) models.emplace_back(kModelKeys[k]);
    return models;
}

// An output variable by its short name (blanks around it do not count: "d1" is " d1").
std::optional<VarNo> columnNamed(std::string_view name) {
    // Only two ranges of the catalogue count as columns, so a variable outside them is reported as
    // unknown even if its short name matches. Blanks are removed from the catalogue's name but not
    // from the name asked for.
    for (int v = 0; v < kVariableCount; ++v) {
        const bool column = (v >= kFirstCell && v <= kLastCell) || (v >= kDil && v <= kX);
        if (column && removeBlanks(kCatalogue[v].shortName) == name) return static_cast<VarNo>(v);
    }
    return std::nullopt;
}

std::variant<std::vector<VarNo>, std::string> parseColumns(std::string_view list) {
    std::vector<VarNo> columns;
    // Without a comma, find gives npos, so substr takes the whole rest and the loop ends after
    // that name. "x,dil" gives "x", then "dil". A trailing comma leaves an empty name, which is
    // looked up like the others.
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        const std::optional<VarNo> v = columnNamed(name);
        if (!v) return "--columns: " + quoted(name) + " is not an output variable";
        // The order and any repeats are kept here, but runRun puts the names into a CellSet, so
        // the order typed does not set the order printed.
        columns.push_back(*v);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return columns;
}

// The clock of the recorded sheets: now, or SOURCE_DATE_EPOCH (seconds since 1970, taken as
// UTC) for output that must come out the same every time.
std::pair<Date, TimeOfDay> clockNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    long long fixed = 0;
    // An unset or empty variable, or one that does not start with a number that fits, falls
    // through to the local time.
    if (epoch && *epoch &&
        std::from_chars(epoch, epoch + std::strlen(epoch), fixed).ec == std::errc()) {
        t = static_cast<std::time_t>(fixed);
        // UTC keeps the recorded clock independent of the machine's time zone, which localtime_r
        // would bring in.
        gmtime_r(&t, &tm);
    } else {
        localtime_r(&t, &tm);
    }
    // tm counts years from 1900 and months from 0, so tm_year 99 and tm_mon 11 become 1999 and 12.
    return {Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday},
            TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec, 0}};
}

constexpr std::string_view kHelp =
    "Runs the TD model (or NKG with --model nkg) on the chosen cases of a VAR file (default:\n"
    "the file named in \"setup\", else kqzstuff.var; default: every case), each case derived as\n"
    "the spreadsheet shows it.\n"
    "Text (the default) is exactly what a disk-file destination of the spreadsheet receives:\n"
    "the TD table with its events (or the NKG block) and the far-field table, each case ending\n"
    "with an empty line; --with-screens adds the sheet that each case starts from. JSON gives\n"
    "per case, for TD, the printed rows as numbers by short name, the event texts and the stop\n"
    "reason; for NKG, its results by name (s/lb, lm/lb, F, Fj, ze, submergence, he, zm, xi, Sm,\n"
    "Sfa, width, widthDilution), the regime and its warnings; for both, the far-field rows.\n"
    "The columns are the output variables named in \"setup\" when it names this VAR file,\n"
    "else pdep, dia, echi, dil, x; --columns NAME,NAME,... (short names) overrides both.\n"
    "The table keeps the model's order of the columns, whatever the order of the names.\n"
    "Questions take the keys of --answers in order (a question answered with a text, such as\n"
    "the wastefield width, takes the keys up to the next \",\"); without answers they take\n"
    "their defaults. Nothing waits for a key and no file is changed.\n"
    "--jobs N runs N cases at a time and writes them in case order, as one job does; with\n"
    "--answers the cases run one after another, since they share the answers.\n"
    "--plot FILE draws each case that ran: the plume path with its diameter, the events, the\n"
    "surface, port and bottom; dilution against distance, near and far field, on a log scale;\n"
    "and the ambient sigma-t profile with the trap level (NKG: the wastefield as a box). The\n"
    "format follows the extension: .pdf holds one page per case, .svg and .png one file per\n"
    "case: FILE itself for a run of one case, else each named with the case number before\n"
    "the extension (run.svg: run-1.svg ...).\n"
    "Each case that could not be run (one the model refuses, or a corrupted record) is named\n"
    "on standard error (\"case 3: Use NKG for multiple port diffusers\"), in text and JSON\n"
    "alike, and the exit status is then 2, as it is when a figure could not be written.\n"
    "Mixing-zone results: --model td,nkg,riscol,treva runs any of the four on every case, in\n"
    "that order (RISCOL and TREVA as their own programs, from the folder of difmix or\n"
    "DIFMIX_BATCH_DIR, on the cases written as a UDF). --at DIST,... gives the dilution at\n"
    "those distances from the port (metres, or with a unit: 300[ft]), near field from the\n"
    "model's steps, far field from its solution at that distance (4/3 law and constant eddy\n"
    "diffusivity); --criterion S the first distance at which the dilution reaches S. --format\n"
    "csv gives one row per case and model; JSON gains each case's \"summary\"; --summary\n"
    "prints their table after all cases (text form). --plot-summary FILE draws the dilution\n"
    "and the rise height of every model against the input --by NAME (default: the input that\n"
    "varies most). A missing RISCOL or TREVA is one line; the other models still run and the\n"
    "exit status is 2.\n";

// The columns: --columns, else those of the setup when it names this file, else the default.
CellSet chooseColumns(const RunOptions& o, const std::optional<SetupData>& setup) {
    CellSet columns{kPdep, kDia, kEchi, kDil, kX};
    const bool setupNamesFile =
        setup && (!o.cases.varFile || setup->varFileName == *o.cases.varFile);
    if (o.columns) {
        columns.clear();
        for (VarNo v : *o.columns) columns.insert(v);
    } else if (setupNamesFile && !setup->outputVariables.empty()) {
        columns = setup->outputVariables;
    }
    return columns;
}

// A case once its models ran: what the case's own runs wrote, its summaries (the batch programs'
// rows are added later) and the UDF the batch programs take.
struct CaseWork {
    std::vector<CaseRunOutput> runs;  // one per in-process model, or the derivation alone
    CaseSummaries row;
    std::string udf;                     // empty: the case does not go to the batch programs
    std::optional<std::string> noBatch;  // why the batch programs do not take the case
    bool corrupted = false;
};

CaseWork computeCase(const RunOptions& o, CaseRunInput in, AnswerDialogue& dialogue) {
    CaseWork w;
    const bool summaries = o.summaries();
    if (summaries) in.summary = o.request;
    if (o.batch()) in.keepDerived = true;
    bool ran = false;
    for (const std::string& key : o.models) {
        if (key != "td" && key != "nkg") continue;
        in.model = key == "nkg" ? CliModel::Nkg : CliModel::Td;
        w.runs.push_back(runCase(in, dialogue));
        ran = true;
        if (w.runs.back().corrupted) break;
        in.plot = false;  // --plot draws the first model's figure of each case, one per case
    }
    if (!ran) {
        in.runModel = false;
        w.runs.push_back(runCase(in, dialogue));
    }
    const CaseRunOutput& first = w.runs.front();
    w.row.caseNumber = first.number;
    w.corrupted = first.corrupted;
    if (w.corrupted) return w;
    w.row.title = first.title;
    for (const CellView& v : first.inputs) w.row.inputs.push_back(v.value);
    for (CaseRunOutput& r : w.runs)
        if (r.summary) w.row.models.push_back(std::move(*r.summary));
    if (o.batch() && first.table) {
        w.noBatch = portCountProblem(*first.table);
        if (!w.noBatch) w.udf = udfCaseText(*first.table, first.config);
    }
    return w;
}

// A case as it is written: the text, JSON or CSV rows, and the lines about a case that could not
// run.
struct Rendered {
    std::string text;
    std::vector<plot::CaseSeries> series;
    std::vector<std::string> problems;
    std::optional<CaseSummaries> row;  // kept for the table and the figure across cases
};

// The texts of the cases written, kept for those still to run. A JSON case takes tens of
// kilobytes to megabytes: taken afresh from the system for every case, its memory costs a page
// fault every 4 kB (19,000 on 10,000 cases, a fortieth of a JSON run's time).
class SpareTexts {
  public:
    explicit SpareTexts(int jobs) : kept_(static_cast<std::size_t>(jobs) + 1) {}

    std::string take() {
        std::lock_guard lock(mutex_);
        if (texts_.empty()) return {};
        std::string text = std::move(texts_.back());
        texts_.pop_back();
        return text;
    }
    void give(std::string text) {
        text.clear();
        std::lock_guard lock(mutex_);
        if (texts_.size() < kept_) texts_.push_back(std::move(text));
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::size_t kept_;
};

// `text` is an empty string whose memory the case's text may use.
Rendered render(const RunOptions& o, const std::string& fileName, CaseWork w, std::string text) {
    Rendered r;
    r.text = std::move(text);
    for (CaseRunOutput& c : w.runs) {
        if (o.format == Format::Text) r.text += c.text;
        if (c.series) r.series.push_back(std::move(*c.series));
        if (c.corrupted)
            r.problems.push_back(corruptedCaseMessage(c.number, fileName));
        else if (c.refused)
            r.problems.push_back("case " + std::to_string(c.number) + ": " + printable(*c.refused));
        else if (c.result && c.result->stop == TdStop::Refused)
            // TD met the case and refused it at its first step (a port of no velocity, diameter
            // or spacing): its line is in the output, and the case did not run.
            r.problems.push_back("case " + std::to_string(c.number) + ": " +
                                 printable(c.result->stopLine));
    }
    if (o.format == Format::Json)
        appendRunCaseJson(r.text, w.runs.front(), o.summaries() ? &w.row.models : nullptr);
    else if (o.format == Format::Csv && !w.corrupted)
        r.text = summaryCsvRows(o.request, w.runs.front().inputs.size(), w.row);
    if (!w.corrupted && (o.summaryTable || o.plotSummaryFile)) r.row = std::move(w.row);
    return r;
}

// The rows one batch program gives the cases, in case order; `missing` when it is not there.
void runBatch(std::string_view program, std::vector<CaseWork>& works, bool& missing,
              std::optional<std::string>& failureLine) {
    std::vector<std::string> udfs;
    for (const CaseWork& w : works)
        if (!w.udf.empty()) udfs.push_back(w.udf);
    BatchRun run;
    const std::filesystem::path exe = batchProgramFolder() / program;
    if (udfs.empty() && !std::filesystem::exists(exe)) {
        run.missing = true;
        run.failure = "no " + std::string(program) + " program at " + exe.string();
    }
    if (!udfs.empty()) run = runBatchProgram(program, batchProgramFolder(), udfs, kBatchLimit);
    if (run.missing) missing = true;
    if (run.failure) failureLine = *run.failure;
    std::size_t next = 0;
    for (CaseWork& w : works) {
        if (w.corrupted) continue;
        ModelSummary s;
        if (!w.udf.empty() && !run.failure && next < run.cases.size()) {
            s = std::move(run.cases[next++]);
        } else {
            s.model = std::string(program);
            s.status = SummaryStatus::Refused;
            s.reason = w.noBatch ? *w.noBatch : run.failure ? *run.failure : "no summary";
        }
        w.row.models.push_back(std::move(s));
    }
}

// The input columns of the CSV header: short names with the unit of the value.
std::vector<SummaryInputColumn> inputColumns(const CellSet& columns) {
    CellTable table;
    table.build();
    std::vector<SummaryInputColumn> out;
    columns.forEach([&](int v) {
        if (v < kFirstCell || v > kLastCell) return;
        const CellDescriptor& d = table.descriptor(static_cast<CellNo>(v));
        out.push_back({columnNameOf(static_cast<CellNo>(v)), d.units.empty() ? "" : d.units[0]});
    });
    return out;
}

// The chosen cases, read before any runs, and what every case's run shares.
struct RunPlan {
    std::vector<RecordBytes> records;
    CaseRunInput common;  // all but the record and its number
    int first = 1;

    CaseRunInput input(int i) const {
        CaseRunInput in = common;
        in.record = &records[static_cast<std::size_t>(i)];
        in.number = first + i;
        return in;
    }
};

std::variant<RunPlan, std::string> planRun(const RunOptions& o, const ChosenCases& chosen,
                                           VarFile& file) {
    RunPlan plan;
    plan.first = chosen.first;
    plan.records.resize(static_cast<std::size_t>(std::max(0, chosen.last - chosen.first + 1)));
    for (int n = chosen.first; n <= chosen.last; ++n)
        if (auto error =
                file.readCase(n - 1, plan.records[static_cast<std::size_t>(n - chosen.first)]))
            return error->message;
    CaseRunInput& in = plan.common;
    in.caseCount = chosen.count;
    in.currentCell = chosen.setup ? chosen.setup->currentCell : kPdep;
    in.columns = chooseColumns(o, chosen.setup);
    in.varFileName = chosen.name;
    in.withScreens = o.withScreens;
    in.keepText = o.format == Format::Text;
    in.keepRows = o.format == Format::Json;
    std::tie(in.date, in.time) = clockNow();
    return plan;
}

// The figure across cases; the message when it cannot be drawn.
std::optional<std::string> plotSummary(const RunOptions& o, CommandIo& io, const CellSet& columns,
                                       const std::vector<CaseSummaries>& rows) {
    const std::vector<SummaryInputColumn> names = inputColumns(columns);
    std::vector<InputValues> inputs;
    for (std::size_t k = 0; k < names.size(); ++k) {
        InputValues& v = inputs.emplace_back();
        v.name = names[k].name;
        v.unit = names[k].unit;
        for (const CaseSummaries& c : rows)
            v.values.push_back(k < c.inputs.size() ? c.inputs[k] : std::nullopt);
    }
    const auto chosen = chooseByInput(inputs, o.by);
    if (const auto* message = std::get_if<std::string>(&chosen)) return *message;
    const plot::SummarySeries series =
        summarySeries(rows, o.request, inputs[std::get<std::size_t>(chosen)]);
    std::filesystem::path path = *o.plotSummaryFile;
    if (path.is_relative()) path = io.dir / path;
    plot::FigureRequest request;
    request.file = path;
    request.shown = *o.plotSummaryFile;
    auto opened = plot::FigureBook::open(std::move(request));
    if (auto* message = std::get_if<std::string>(&opened)) return printable(*message);
    auto& book = std::get<std::unique_ptr<plot::FigureBook>>(opened);
    if (auto error = book->addSummary(series)) return printable(*error);
    if (auto error = book->close()) return printable(*error);
    return std::nullopt;
}

// The book the figures go into, checked (folder and driver) before any case runs; null without
// --plot. The message when it cannot be opened.
std::variant<std::unique_ptr<plot::FigureBook>, std::string> openFigures(const RunOptions& o,
                                                                         CommandIo& io,
                                                                         RunPlan& plan) {
    if (!o.plotFile) return std::unique_ptr<plot::FigureBook>();
    std::filesystem::path plotPath = *o.plotFile;
    if (plotPath.is_relative()) plotPath = io.dir / plotPath;
    // One case goes to exactly the file named; several carry their numbers.
    plot::FigureRequest request;
    request.file = plotPath;
    request.shown = *o.plotFile;
    request.numbered = plan.records.size() > 1;
    auto opened = plot::FigureBook::open(std::move(request));
    if (auto* message = std::get_if<std::string>(&opened)) return printable(*message);
    plan.common.plot = true;
    return std::move(std::get<std::unique_ptr<plot::FigureBook>>(opened));
}

// The message when --by names no input column.
std::optional<std::string> checkBy(const RunOptions& o, const RunPlan& plan) {
    if (!o.by) return std::nullopt;
    std::string names;
    bool known = false;
    for (const SummaryInputColumn& c : inputColumns(plan.common.columns)) {
        names += (names.empty() ? "" : ", ") + c.name;
        known = known || c.name == *o.by;
    }
    if (known) return std::nullopt;
    return "--by: " + cli::quoted(*o.by) + " is not one of the input columns (" + names + ")";
}

// The batch programs take every case at once, so with them every case is computed first and
// they run on all of them; the lines they said, and whether one was missing.
struct BatchRun {
    std::vector<CaseWork> works;
    std::vector<std::string> lines;
    bool missing = false;
};

template <typename Compute>
BatchRun runWithBatch(const RunOptions& o, int cases, int jobs, Compute& compute) {
    BatchRun b;
    OrderedWorkers<CaseWork> workers(cases, jobs, compute);
    b.works.reserve(static_cast<std::size_t>(cases));
    for (int i = 0; i < cases; ++i) b.works.push_back(workers.take(i));
    for (std::string_view program : {"riscol", "treva"}) {
        if (!o.wants(program)) continue;
        std::optional<std::string> line;
        runBatch(program, b.works, b.missing, line);
        if (line) b.lines.push_back(*line);
    }
    return b;
}

// What writing the cases left: the figures' message, whether a case could not run, and the rows
// for the table and the figure across cases.
struct Written {
    std::optional<std::string> plotError;
    bool anyFailed = false;
    std::vector<CaseSummaries> rows;
};

Written writeCases(const RunOptions& o, CommandIo& io, const RunPlan& plan, int cases,
                   OrderedWorkers<Rendered>& workers, SpareTexts& spare, plot::FigureBook* book) {
    Written w;
    if (o.format == Format::Json) io.out << "[";
    if (o.format == Format::Csv)
        io.out << summaryCsvHeader(o.request, inputColumns(plan.common.columns));
    // The figures are drawn here, in case order: the figure library is not for threads.
    for (int i = 0; i < cases; ++i) {
        Rendered r = workers.take(i);
        if (o.format == Format::Json) io.out << (i ? ",\n" : "\n");
        io.out << r.text;
        spare.give(std::move(r.text));
        for (const std::string& p : r.problems) {
            fail(io, p);
            w.anyFailed = true;
        }
        for (const plot::CaseSeries& s : r.series)
            if (book && !w.plotError) w.plotError = book->add(s);
        if (r.row) w.rows.push_back(std::move(*r.row));
    }
    if (book && !w.plotError) w.plotError = book->close();
    if (o.format == Format::Json) io.out << (cases ? "\n]\n" : "]\n");
    if (o.summaryTable) io.out << summaryText(o.request, w.rows);
    return w;
}

int runRun(const RunOptions& o, CommandIo& io) {
    if (o.summaryTable && o.format != Format::Text)
        return fail(io, "--summary is for the text form: the CSV and JSON hold the results");
    if (o.by && !o.plotSummaryFile) return fail(io, "--by goes with --plot-summary");
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);

    auto planned = planRun(o, chosen, file);
    if (auto* error = std::get_if<std::string>(&planned)) return fail(io, *error);
    RunPlan& plan = std::get<RunPlan>(planned);
    auto opened = openFigures(o, io, plan);
    if (auto* error = std::get_if<std::string>(&opened)) return fail(io, *error);
    std::unique_ptr<plot::FigureBook> book =
        std::move(std::get<std::unique_ptr<plot::FigureBook>>(opened));
    if (auto error = checkBy(o, plan)) return fail(io, *error);

    const int cases = static_cast<int>(plan.records.size());
    // Cases that share answers must run in order; without answers each is on its own.
    const int jobs = o.answers.empty() ? o.jobs : 1;
    AnswerDialogue shared(o.answers);
    auto compute = [&](int i) {
        if (jobs == 1) return computeCase(o, plan.input(i), shared);
        AnswerDialogue dialogue;
        return computeCase(o, plan.input(i), dialogue);
    };
    // Without the batch programs each case is written as soon as it and those before it are done.
    BatchRun batch;
    if (o.batch()) batch = runWithBatch(o, cases, jobs, compute);
    SpareTexts spare(jobs);
    OrderedWorkers<Rendered> workers(cases, o.batch() ? 1 : jobs, [&](int i) {
        if (o.batch())
            return render(o, chosen.name, std::move(batch.works[static_cast<std::size_t>(i)]),
                          spare.take());
        return render(o, chosen.name, compute(i), spare.take());
    });
    for (const std::string& line : batch.lines) fail(io, printable(line));
    Written w = writeCases(o, io, plan, cases, workers, spare, book.get());
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the run to standard output");
    if (w.plotError) return fail(io, printable(*w.plotError));
    if (o.plotSummaryFile) {
        if (auto error = plotSummary(o, io, plan.common.columns, w.rows)) return fail(io, *error);
    }
    return w.anyFailed || batch.missing ? kFailureExit : kSuccessExit;
}

void declareResultOptions(CLI::App& app, const std::shared_ptr<RunOptions>& o);
void declareOutputOptions(CLI::App& app, const std::shared_ptr<RunOptions>& o);

}  // namespace

CommandRun declareRun(CLI::App& app) {
    app.description(std::string(kHelp));
    auto o = std::make_shared<RunOptions>();
    addVarFileArgument(app, o->cases);
    addCaseChoice(app, o->cases);
    addValueOption(
        app, "--model", "MODEL,...", "td, nkg, riscol, treva: any of them (default td)",
        [o](const std::string& value) {
            auto models = parseModels(value);
            if (auto* e = std::get_if<std::string>(&models)) badValue(*e);
            o->models = std::get<std::vector<std::string>>(models);
        },
        Given::LastWins);
    addValueOption(app, "--answers", "KEYS", "the keys that answer the questions, in order",
                   [o](const std::string& value) { o->answers = value; });
    addValueOption(
        app, "--format", "text|json|csv", "the form of the output (default text)",
        [o](const std::string& value) {
            if (value != "text" && value != "json" && value != "csv")
                badValue("--format must be text, json or csv, not " + cli::quoted(value));
            o->format = value == "json"  ? Format::Json
                        : value == "csv" ? Format::Csv
                                         : Format::Text;
        });
    declareResultOptions(app, o);
    declareOutputOptions(app, o);
    return [o](CommandIo& io) { return runRun(*o, io); };
}

namespace {

// The mixing-zone results: distances, criterion, the table and the figure across cases.
void declareResultOptions(CLI::App& app, const std::shared_ptr<RunOptions>& o) {
    addValueOption(
        app, "--at", "DIST,...", "the dilution at these distances from the port (m, or 300[ft])",
        [o](const std::string& value) {
            auto at = parseDistances(value);
            if (auto* e = std::get_if<std::string>(&at)) badValue(*e);
            o->request.at = std::get<std::vector<double>>(at);
        },
        Given::LastWins);
    addValueOption(
        app, "--criterion", "S", "the first distance at which the dilution reaches S",
        [o](const std::string& value) {
            const std::optional<double> s = plainNumber(value);
            if (!s || !(*s > 1))
                badValue("--criterion needs a dilution above 1, not " + cli::quoted(value));
            o->request.criterion = *s;
        },
        Given::LastWins);
    addFlag(app, "--summary", "print the table of the mixing-zone results after all cases",
            o->summaryTable);
    addValueOption(app, "--plot-summary", "FILE",
                   "draw the results across the cases into FILE (.svg, .png, .pdf)",
                   [o](const std::string& value) {
                       if (!plot::figureFormatOf(std::filesystem::path(value)))
                           badValue("--plot-summary " + cli::quoted(value) +
                                    ": the name must end in .svg, .png or .pdf");
                       o->plotSummaryFile = value;
                   });
    addValueOption(app, "--by", "NAME", "the input along the figure's axis (short name)",
                   [o](const std::string& value) { o->by = value; });
}

// The table's columns, the jobs and the figures of the cases.
void declareOutputOptions(CLI::App& app, const std::shared_ptr<RunOptions>& o) {
    addValueOption(
        app, "--columns", "NAME,...", "the output variables by short name",
        [o](const std::string& value) {
            auto columns = parseColumns(value);
            if (auto* e = std::get_if<std::string>(&columns)) badValue(*e);
            o->columns = std::get<std::vector<VarNo>>(columns);
        },
        Given::LastWins);
    addJobsOption(app, [o](int n, const std::string&) { o->jobs = n; });
    addFlag(app, "--with-screens", "add the sheet each case starts from", o->withScreens);
    addValueOption(app, "--plot", "FILE", "draw the cases that ran into FILE (.svg, .png, .pdf)",
                   [o](const std::string& value) {
                       if (value.empty()) badValue("--plot needs a file name");
                       if (!plot::figureFormatOf(std::filesystem::path(value)))
                           badValue("--plot " + cli::quoted(value) +
                                    ": the name must end in .svg, .png or .pdf");
                       o->plotFile = value;
                   });
}

}  // namespace

}  // namespace difmix::cli
