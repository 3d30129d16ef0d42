// Arguments, the case loop with its worker threads, and the two output forms of `difmix run`.
#include "difmix/cli/run_command.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <tuple>

#include "difmix/base/text_util.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/ordered_workers.h"
#include "difmix/cli/run_case.h"
#include "difmix/cli/run_json.h"
#include "difmix/cli/show_report.h"
#include "difmix/plot/figure_book.h"

namespace difmix::cli {

namespace {

constexpr int kMaxJobs = 256;

struct RunOptions {
    CaseOptions cases;
    CliModel model = CliModel::Td;
    bool json = false;
    std::string answers;
    std::optional<std::vector<VarNo>> columns;  // --columns, by short name
    int jobs = 1;
    bool withScreens = false;
    std::optional<std::string> plotFile;  // --plot: .svg, .png or .pdf
};

// An output variable by its short name (blanks around it do not count: "d1" is " d1").
std::optional<VarNo> columnNamed(std::string_view name) {
    for (int v = 0; v < kVariableCount; ++v) {
        const bool column = (v >= kFirstCell && v <= kLastCell) || (v >= kDil && v <= kX);
        if (column && removeBlanks(kCatalogue[v].shortName) == name) return static_cast<VarNo>(v);
    }
    return std::nullopt;
}

std::variant<std::vector<VarNo>, std::string> parseColumns(std::string_view list) {
    std::vector<VarNo> columns;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        const std::optional<VarNo> v = columnNamed(name);
        if (!v) return "--columns: " + quoted(name) + " is not an output variable";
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
    if (epoch && *epoch &&
        std::from_chars(epoch, epoch + std::strlen(epoch), fixed).ec == std::errc()) {
        t = static_cast<std::time_t>(fixed);
        gmtime_r(&t, &tm);
    } else {
        localtime_r(&t, &tm);
    }
    return {Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday},
            TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec, 0}};
}

// A case as it is written: its text, the series of its figure, and the line on standard error
// when it could not be run.
struct Rendered {
    std::string text;
    std::optional<plot::CaseSeries> series;
    std::optional<std::string> problem;
};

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
    "alike, and the exit status is then 2, as it is when a figure could not be written.\n";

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

// A case as it is written: the text or JSON, and the line about a case that could not run.
Rendered render(const RunOptions& o, const std::string& fileName, CaseRunOutput c) {
    Rendered r;
    if (o.json)
        appendRunCaseJson(r.text, c);
    else
        r.text = std::move(c.text);
    r.series = std::move(c.series);
    if (c.corrupted)
        r.problem = corruptedCaseMessage(c.number, fileName);
    else if (c.refused)
        r.problem = "case " + std::to_string(c.number) + ": " + printable(*c.refused);
    return r;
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
    in.model = o.model;
    in.caseCount = chosen.count;
    in.currentCell = chosen.setup ? chosen.setup->currentCell : kPdep;
    in.columns = chooseColumns(o, chosen.setup);
    in.varFileName = chosen.name;
    in.withScreens = o.withScreens;
    std::tie(in.date, in.time) = clockNow();
    return plan;
}

int runRun(const RunOptions& o, CommandIo& io) {
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);

    auto planned = planRun(o, chosen, file);
    if (auto* error = std::get_if<std::string>(&planned)) return fail(io, *error);
    RunPlan& plan = std::get<RunPlan>(planned);

    // The figures' folder and driver are checked before any case runs.
    std::unique_ptr<plot::FigureBook> book;
    if (o.plotFile) {
        std::filesystem::path plotPath = *o.plotFile;
        if (plotPath.is_relative()) plotPath = io.dir / plotPath;
        // One case goes to exactly the file named; several carry their numbers.
        plot::FigureRequest request;
        request.file = plotPath;
        request.shown = *o.plotFile;
        request.numbered = plan.records.size() > 1;
        auto opened = plot::FigureBook::open(std::move(request));
        if (auto* message = std::get_if<std::string>(&opened)) return fail(io, printable(*message));
        book = std::move(std::get<std::unique_ptr<plot::FigureBook>>(opened));
        plan.common.plot = true;
    }

    const int cases = static_cast<int>(plan.records.size());
    // Cases that share answers must run in order; without answers each is on its own.
    const int jobs = o.answers.empty() ? o.jobs : 1;
    AnswerDialogue shared(o.answers);
    OrderedWorkers<Rendered> workers(cases, jobs, [&](int i) {
        if (jobs == 1) return render(o, chosen.name, runCase(plan.input(i), shared));
        AnswerDialogue dialogue;
        return render(o, chosen.name, runCase(plan.input(i), dialogue));
    });
    // The figures are drawn here, in case order: the figure library is not for threads.
    std::optional<std::string> plotError;
    bool anyFailed = false;
    if (o.json) io.out << "[";
    for (int i = 0; i < cases; ++i) {
        const Rendered r = workers.take(i);
        if (o.json) io.out << (i ? ",\n" : "\n");
        io.out << r.text;
        if (r.problem) {
            fail(io, *r.problem);
            anyFailed = true;
        }
        if (book && r.series && !plotError) plotError = book->add(*r.series);
    }
    if (book && !plotError) plotError = book->close();
    if (o.json) io.out << (cases ? "\n]\n" : "]\n");
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the run to standard output");
    if (plotError) return fail(io, printable(*plotError));
    return anyFailed ? kFailureExit : kSuccessExit;
}

}  // namespace

CommandRun declareRun(CLI::App& app) {
    app.description(std::string(kHelp));
    auto o = std::make_shared<RunOptions>();
    addVarFileArgument(app, o->cases);
    addCaseChoice(app, o->cases);
    addValueOption(
        app, "--model", "td|nkg", "the model (default td)",
        [o](const std::string& value) {
            if (value != "td" && value != "nkg")
                badValue("--model must be td or nkg, not " + cli::quoted(value));
            o->model = value == "nkg" ? CliModel::Nkg : CliModel::Td;
        },
        Given::LastWins);
    addValueOption(app, "--answers", "KEYS", "the keys that answer the questions, in order",
                   [o](const std::string& value) { o->answers = value; });
    addValueOption(app, "--format", "text|json", "the form of the output (default text)",
                   [o](const std::string& value) {
                       if (value != "text" && value != "json")
                           badValue("--format must be text or json, not " + cli::quoted(value));
                       o->json = value == "json";
                   });
    addValueOption(
        app, "--columns", "NAME,...", "the output variables by short name",
        [o](const std::string& value) {
            auto columns = parseColumns(value);
            if (auto* e = std::get_if<std::string>(&columns)) badValue(*e);
            o->columns = std::get<std::vector<VarNo>>(columns);
        },
        Given::LastWins);
    addValueOption(
        app, "--jobs", "N", "run N cases at a time (default 1)",
        [o](const std::string& value) {
            const auto n = positiveNumber(value, kMaxJobs);
            if (!n)
                badValue("--jobs needs a number 1.." + std::to_string(kMaxJobs) + ", not " +
                         cli::quoted(value));
            o->jobs = *n;
        },
        Given::LastWins);
    addFlag(app, "--with-screens", "add the sheet each case starts from", o->withScreens);
    addValueOption(app, "--plot", "FILE", "draw the cases that ran into FILE (.svg, .png, .pdf)",
                   [o](const std::string& value) {
                       if (value.empty()) badValue("--plot needs a file name");
                       if (!plot::figureFormatOf(std::filesystem::path(value)))
                           badValue("--plot " + cli::quoted(value) +
                                    ": the name must end in .svg, .png or .pdf");
                       o->plotFile = value;
                   });
    return [o](CommandIo& io) { return runRun(*o, io); };
}

}  // namespace difmix::cli
