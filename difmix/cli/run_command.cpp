// Arguments, the case loop with its worker threads, and the two output forms of `difmix run`.
#include "difmix/cli/run_command.h"

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "difmix/base/text_util.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/run_case.h"
#include "difmix/cli/show_report.h"
#include "difmix/plot/figure_book.h"

namespace difmix::cli {

namespace {

constexpr int kMaxJobs = 256;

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

// A number as JSON: the shortest text that reads back as the same double.
void appendJsonNumber(std::string& s, double v) {
    char buf[32];
    s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// A key of the catalogue's short name, without its blanks (short names are plain ASCII).
void appendShortNameKey(std::string& s, VarNo v) {
    s += '"';
    for (char c : kCatalogue[v].shortName)
        if (c != ' ') s += c;
    s += "\": ";
}

// The far-field member of a case, or null when the model wrote no far field.
void appendFarFieldJson(std::string& s, const std::optional<FarFieldResult>& farField) {
    s += "    \"farField\": ";
    if (!farField) {
        s += "null,\n";
        return;
    }
    const FarFieldResult& f = *farField;
    s += "{\"width\": ";
    appendJsonNumber(s, f.width);
    s += ", \"start\": ";
    appendJsonNumber(s, f.startX);
    s += ", \"rows\": [";
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        const FarFieldRow& row = f.rows[i];
        s += i ? ",\n" : "\n";
        const std::pair<std::string_view, double> members[] = {
            {"      {\"conc43\": ", row.conc43},  {", \"dilution43\": ", row.dilution43},
            {", \"concConst\": ", row.concConst}, {", \"dilutionConst\": ", row.dilutionConst},
            {", \"distance\": ", row.distance},   {", \"time\": ", row.time}};
        for (const auto& [key, value] : members) {
            s += key;
            appendJsonNumber(s, value);
        }
        s += '}';
    }
    s += f.rows.empty() ? "]},\n" : "\n    ]},\n";
}

std::string farFieldJson(const std::optional<FarFieldResult>& farField) {
    std::string s;
    appendFarFieldJson(s, farField);
    return s;
}

// The printed rows of a TD run: the step, the values by short name, the events.
void appendRowsJson(std::string& s, const std::vector<TdPrintedRow>& rows) {
    s += "    \"rows\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TdPrintedRow& row = rows[i];
        s += i ? ",\n" : "\n";
        s += "      {\"step\": ";
        char buf[24];
        s.append(buf, std::to_chars(buf, buf + sizeof buf, row.step).ptr);
        s += ", \"values\": {";
        for (std::size_t k = 0; k < row.values.size(); ++k) {
            if (k) s += ", ";
            appendShortNameKey(s, row.values[k].first);
            appendJsonNumber(s, row.values[k].second);
        }
        s += "}, \"events\": ";
        if (row.events.empty())
            s += "[]";
        else
            s += jsonTexts(row.events);
        s += '}';
    }
    s += rows.empty() ? "],\n" : "\n    ],\n";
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
    std::string s;
    // A row takes about 160 characters: one allocation for the whole case.
    s.reserve(2048 + (c.result ? c.result->rows.size() * 160 : 0));
    s += "  {\n";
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
        appendRowsJson(s, r.rows);
        appendFarFieldJson(s, r.farField);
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

// Results of workers, written in case order as soon as the next one is done.
class InOrder {
  public:
    explicit InOrder(int count) : done_(static_cast<std::size_t>(count)) {}
    void put(int i, Rendered text) {
        std::lock_guard lock(mutex_);
        done_[static_cast<std::size_t>(i)] = std::move(text);
        ready_.notify_all();
    }
    Rendered take(int i) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return done_[static_cast<std::size_t>(i)].has_value(); });
        return std::exchange(done_[static_cast<std::size_t>(i)], std::nullopt).value();
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::optional<Rendered>> done_;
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

}  // namespace

std::variant<RunOptions, std::string> parseRunOptions(CommandArgs args) {
    RunOptions o;
    bool chosen = false, formatGiven = false, answersGiven = false, onlyNames = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (onlyNames || !arg.starts_with('-') || arg == "-") {
            if (o.varFile) return "more than one VAR file given: " + quoted(arg);
            if (arg.empty()) return "the VAR file name is empty";
            o.varFile = std::string(arg);
            continue;
        }
        if (arg == "--") {
            onlyNames = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool flag = name == "--all" || name == "--with-screens";
        const bool takesValue = name == "--case" || name == "--cases" || name == "--format" ||
                                name == "--answers" || name == "--model" || name == "--columns" ||
                                name == "--jobs" || name == "--plot";
        if (flag) {
            if (value) return std::string(name) + " takes no value";
        } else if (!takesValue) {
            return "unknown option " + quoted(arg);
        } else if (!value) {
            if (i + 1 == args.size()) return std::string(name) + " needs a value";
            value = args[++i];
        }
        if (name == "--case" || name == "--cases" || name == "--all") {
            if (chosen) return "give only one of --case, --cases and --all";
            chosen = true;
        }
        if (name == "--all") continue;
        if (name == "--with-screens") {
            o.withScreens = true;
        } else if (name == "--case" || name == "--cases") {
            if (auto error = readCaseChoice(name, *value, o.firstCase, o.lastCase)) return *error;
        } else if (name == "--format") {
            if (formatGiven) return "--format given twice";
            formatGiven = true;
            if (*value != "text" && *value != "json")
                return "--format must be text or json, not " + quoted(*value);
            o.json = *value == "json";
        } else if (name == "--answers") {
            if (answersGiven) return "--answers given twice";
            answersGiven = true;
            o.answers = std::string(*value);
        } else if (name == "--model") {
            if (*value != "td" && *value != "nkg")
                return "--model must be td or nkg, not " + quoted(*value);
            o.model = *value == "nkg" ? CliModel::Nkg : CliModel::Td;
        } else if (name == "--plot") {
            if (o.plotFile) return "--plot given twice";
            if (value->empty()) return "--plot needs a file name";
            if (!plot::figureFormatOf(std::filesystem::path(*value)))
                return "--plot " + quoted(*value) + ": the name must end in .svg, .png or .pdf";
            o.plotFile = std::string(*value);
        } else if (name == "--columns") {
            auto columns = parseColumns(*value);
            if (auto* e = std::get_if<std::string>(&columns)) return *e;
            o.columns = std::get<std::vector<VarNo>>(columns);
        } else {
            const auto n = positiveNumber(*value, kMaxJobs);
            if (!n)
                return "--jobs needs a number 1.." + std::to_string(kMaxJobs) + ", not " +
                       quoted(*value);
            o.jobs = *n;
        }
    }
    return o;
}

int runRun(CommandArgs args, CommandIo& io) {
    const std::string usage = usageLine("run", kRunUsage);
    auto parsed = parseRunOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        io.err << "difmix run: " << *message << "; " << usage << '\n';
        return kFailureExit;
    }
    const RunOptions& o = std::get<RunOptions>(parsed);
    if (o.help) {
        io.out << usage << "\n\n" << kHelp;
        return kSuccessExit;
    }

    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.varFile, o.firstCase, o.lastCase, file, chosen))
        return fail(io, *error);
    const std::optional<SetupData>& setup = chosen.setup;
    const std::string& name = chosen.name;
    const int count = chosen.count;
    const int first = chosen.first;
    const int last = chosen.last;

    // The columns: --columns, else those of the setup when it names this file, else the default.
    CellSet columns{kPdep, kDia, kEchi, kDil, kX};
    const bool setupNamesFile = setup && (!o.varFile || setup->varFileName == *o.varFile);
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
        // One case goes to exactly the file named; several carry their numbers.
        plot::FigureRequest request;
        request.file = plotPath;
        request.shown = *o.plotFile;
        request.numbered = records.size() > 1;
        auto opened = plot::FigureBook::open(std::move(request));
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
    InOrder results(cases);
    std::vector<std::thread> workers;
    std::atomic<int> next = 0;
    // Cases that share answers must run in order; without answers each is on its own.
    const int jobs = o.answers.empty() ? std::min(o.jobs, std::max(cases, 1)) : 1;
    AnswerDialogue shared(o.answers);
    if (jobs > 1) {
        for (int j = 0; j < jobs; ++j)
            workers.emplace_back([&] {
                AnswerDialogue dialogue;
                for (int i = next++; i < cases; i = next++)
                    results.put(i, render(runCase(input(i), dialogue)));
            });
    }
    // The figures are drawn here, in case order: the figure library is not for threads.
    std::optional<std::string> plotError;
    if (o.json) io.out << "[";
    for (int i = 0; i < cases; ++i) {
        const Rendered r = jobs > 1 ? results.take(i) : render(runCase(input(i), shared));
        if (o.json) io.out << (i ? ",\n" : "\n");
        io.out << r.text;
        if (book && r.series && !plotError) plotError = book->add(*r.series);
    }
    if (book && !plotError) plotError = book->close();
    if (o.json) io.out << (cases ? "\n]\n" : "]\n");
    for (std::thread& w : workers) w.join();
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the run to standard output");
    if (plotError) return fail(io, printable(*plotError));
    return anyFailed ? kFailureExit : kSuccessExit;
}

}  // namespace difmix::cli
