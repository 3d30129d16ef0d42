// Arguments, the case loop with its worker threads, and the two output forms of `difmix run`.
#include "difmix/cli/run_command.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "difmix/base/text_util.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/ordered_workers.h"
#include "difmix/cli/run_case.h"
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

std::string jsonText(std::string_view raw) {
    std::string s = "\"";
    for (char c : printable(raw)) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

std::string jsonTexts(const std::vector<std::string>& texts) {
    std::string s = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) s += (i ? ", " : "") + jsonText(texts[i]);
    return s + "]";
}

// The far-field member of a case, or null when the model wrote no far field.
std::string farFieldJson(const std::optional<FarFieldResult>& farField) {
    std::string s = "    \"farField\": ";
    if (!farField) return s + "null,\n";
    const FarFieldResult& f = *farField;
    s += "{\"width\": " + fullPrecision(f.width) + ", \"start\": " + fullPrecision(f.startX) +
         ", \"rows\": [";
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        const FarFieldRow& row = f.rows[i];
        s += (i ? ",\n" : "\n");
        s += "      {\"conc43\": " + fullPrecision(row.conc43) +
             ", \"dilution43\": " + fullPrecision(row.dilution43) +
             ", \"concConst\": " + fullPrecision(row.concConst) +
             ", \"dilutionConst\": " + fullPrecision(row.dilutionConst) +
             ", \"distance\": " + fullPrecision(row.distance) +
             ", \"time\": " + fullPrecision(row.time) + "}";
    }
    return s + (f.rows.empty() ? "]},\n" : "\n    ]},\n");
}

// The NKG results by the names of its block, its warnings and its far field.
std::string nkgJson(const nkg::NkgRunReport& n) {
    const nkg::NkgResult& r = n.result;
    std::string s = "    \"status\": \"ran\",\n";
    s += "    \"regime\": " + std::string(r.linePlume ? "\"A\"" : "\"B\"") + ",\n";
    s += "    \"results\": {";
    const std::pair<std::string_view, double> values[] = {
        {"s/lb", r.slb}, {"lm/lb", r.lmlb}, {"F", r.F},
        {"Fj", r.Fj},    {"ze", r.ze},      {"submergence", r.H - r.ze},
        {"he", r.he},    {"zm", r.zm},      {"xi", r.xi},
        {"Sm", r.Sm},    {"Sfa", r.Sfa}};
    for (std::size_t i = 0; i < std::size(values); ++i)
        s += (i ? ", " : "") + jsonText(values[i].first) + ": " + fullPrecision(values[i].second);
    s += ", \"surfaces\": " + std::string(r.H - r.ze < 0.1 ? "true" : "false");
    if (r.tovanek)
        s += ", \"width\": " + fullPrecision(r.width) +
             ", \"widthDilution\": " + fullPrecision(r.widthDilution);
    else
        s += ", \"width\": null, \"widthDilution\": null";
    s += "},\n";
    s += "    \"steps\": " + std::to_string(r.steps) + ",\n";
    s += "    \"warnings\": " + jsonTexts(n.warnings) + ",\n";
    s += farFieldJson(n.farField);
    s += "    \"farFieldNote\": " +
         (n.farFieldNote.empty() ? std::string("null") : jsonText(n.farFieldNote)) + ",\n";
    return s;
}

std::string jsonCase(const CaseRunOutput& c) {
    std::string s = "  {\n";
    s += "    \"case\": " + std::to_string(c.number) + ",\n";
    if (c.corrupted) {
        s += "    \"status\": \"corrupted\"\n  }";
        return s;
    }
    s += "    \"title\": " + jsonText(c.title) + ",\n";
    s += "    \"configuration\": " + jsonText(c.config.letters()) + ",\n";
    s += std::string("    \"model\": ") + (c.model == CliModel::Nkg ? "\"nkg\"" : "\"td\"") + ",\n";
    if (c.refused) {
        s += "    \"status\": \"refused\",\n    \"refused\": " + jsonText(*c.refused) + ",\n";
    } else if (c.nkg) {
        s += nkgJson(*c.nkg);
    } else {
        const TdRunResult& r = *c.result;
        s += "    \"status\": \"ran\",\n";
        s += "    \"mode\": " + std::string(r.nonlinear ? "\"nonlinear\"" : "\"linear\"") + ",\n";
        s += "    \"stop\": " + jsonText(tdStopName(r.stop)) + ",\n";
        s += "    \"stopLine\": " + (r.stopLine.empty() ? "null" : jsonText(r.stopLine)) + ",\n";
        s += "    \"steps\": " + std::to_string(r.steps) + ",\n";
        s += "    \"rows\": [";
        for (std::size_t i = 0; i < r.rows.size(); ++i) {
            const TdPrintedRow& row = r.rows[i];
            s += (i ? ",\n" : "\n");
            s += "      {\"step\": " + std::to_string(row.step) + ", \"values\": {";
            for (std::size_t k = 0; k < row.values.size(); ++k)
                s += (k ? ", " : "") +
                     jsonText(removeBlanks(kCatalogue[row.values[k].first].shortName)) + ": " +
                     fullPrecision(row.values[k].second);
            s += "}, \"events\": " + jsonTexts(row.events) + "}";
        }
        s += r.rows.empty() ? "],\n" : "\n    ],\n";
        s += farFieldJson(r.farField);
    }
    s += "    \"screen\": " + jsonTexts(c.screenLines) + ",\n";
    std::vector<std::string> messages;
    for (const DialogueEvent& e : c.messages) messages.push_back(e.text);
    s += "    \"messages\": " + jsonTexts(messages) + "\n  }";
    return s;
}

// A case as it is written: its text and the series of its figure.
struct Rendered {
    std::string text;
    std::optional<plot::CaseSeries> series;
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
    "Questions take the keys of --answers in order (a question answered with a text, such as\n"
    "the wastefield width, takes the keys up to the next \",\"); without answers they take\n"
    "their defaults. Nothing waits for a key and no file is changed.\n"
    "--jobs N runs N cases at a time and writes them in case order, as one job does; with\n"
    "--answers the cases run one after another, since they share the answers.\n"
    "--plot FILE draws each case that ran: the plume path with its diameter, the events, the\n"
    "surface, port and bottom; dilution against distance, near and far field, on a log scale;\n"
    "and the ambient sigma-t profile with the trap level (NKG: the wastefield as a box). The\n"
    "format follows the extension: .pdf holds one page per case, .svg and .png give one file\n"
    "per case named with the case number before the extension (run.svg: run-1.svg ...).\n"
    "The exit status is 2 when a case could not be run or shown, or a figure not written.\n";

int runRun(const RunOptions& o, CommandIo& io) {
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);
    const std::optional<SetupData>& setup = chosen.setup;
    const std::string& name = chosen.name;
    const int count = chosen.count;
    const int first = chosen.first;
    const int last = chosen.last;

    // The columns: --columns, else those of the setup when it names this file, else the default.
    CellSet columns{kPdep, kDia, kEchi, kDil, kX};
    const bool setupNamesFile =
        setup && (!o.cases.varFile || setup->varFileName == *o.cases.varFile);
    if (o.columns) {
        columns.clear();
        for (VarNo v : *o.columns) columns.insert(v);
    } else if (setupNamesFile && !setup->outputVariables.empty()) {
        columns = setup->outputVariables;
    }

    std::vector<RecordBytes> records(static_cast<std::size_t>(std::max(0, last - first + 1)));
    for (int n = first; n <= last; ++n)
        if (auto error = file.readCase(n - 1, records[static_cast<std::size_t>(n - first)]))
            return fail(io, error->message);

    // The figures' folder and driver are checked before any case runs.
    std::unique_ptr<plot::FigureBook> book;
    std::filesystem::path plotPath;
    if (o.plotFile) {
        plotPath = *o.plotFile;
        if (plotPath.is_relative()) plotPath = io.dir / plotPath;
        auto opened = plot::FigureBook::open(plotPath);
        if (auto* message = std::get_if<std::string>(&opened)) return fail(io, printable(*message));
        book = std::move(std::get<std::unique_ptr<plot::FigureBook>>(opened));
    }

    const std::pair<Date, TimeOfDay> clock = clockNow();
    const CellNo currentCell = setup ? setup->currentCell : kPdep;
    auto input = [&](int i) {
        CaseRunInput in;
        in.record = &records[static_cast<std::size_t>(i)];
        in.model = o.model;
        in.number = first + i;
        in.caseCount = count;
        in.currentCell = currentCell;
        in.columns = columns;
        in.varFileName = name;
        in.withScreens = o.withScreens;
        in.plot = book != nullptr;
        in.date = clock.first;
        in.time = clock.second;
        return in;
    };
    std::atomic<bool> anyFailed = false;
    auto render = [&](CaseRunOutput c) {
        if (c.corrupted || c.refused) anyFailed = true;
        return Rendered{o.json ? jsonCase(c) : std::move(c.text), std::move(c.series)};
    };

    const int cases = static_cast<int>(records.size());
    // Cases that share answers must run in order; without answers each is on its own.
    const int jobs = o.answers.empty() ? o.jobs : 1;
    AnswerDialogue shared(o.answers);
    OrderedWorkers<Rendered> workers(cases, jobs, [&](int i) {
        if (jobs == 1) return render(runCase(input(i), shared));
        AnswerDialogue dialogue;
        return render(runCase(input(i), dialogue));
    });
    // The figures are drawn here, in case order: the figure library is not for threads.
    std::optional<std::string> plotError;
    if (o.json) io.out << "[";
    for (int i = 0; i < cases; ++i) {
        const Rendered r = workers.take(i);
        if (o.json) io.out << (i ? ",\n" : "\n");
        io.out << r.text;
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
        true);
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
        true);
    addValueOption(
        app, "--jobs", "N", "run N cases at a time (default 1)",
        [o](const std::string& value) {
            const auto n = positiveNumber(value, kMaxJobs);
            if (!n)
                badValue("--jobs needs a number 1.." + std::to_string(kMaxJobs) + ", not " +
                         cli::quoted(value));
            o->jobs = *n;
        },
        true);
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
