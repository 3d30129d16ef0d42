// Arguments, the cases run on worker threads, the figures drawn in case order, and the report
// written whole.
#include "difmix/cli/report_command.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <variant>
#include <vector>

#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/ordered_workers.h"
#include "difmix/cli/report_document.h"
#include "difmix/cli/report_figures.h"
#include "difmix/cli/run_case.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/var_output.h"
#include "difmix/engine/engine.h"
#include "difmix/run/dispatch_rules.h"

#ifndef DIFMIX_VERSION
#define DIFMIX_VERSION "unknown"
#endif

namespace difmix::cli {

namespace {

constexpr int kMaxJobs = 256;

struct ReportOptions {
    CaseOptions cases;
    std::vector<CliModel> models{CliModel::Td};  // in the order given
    std::optional<std::string> modelList;        // --model as given
    std::optional<std::string> title;
    std::optional<std::string> jobsText;  // --jobs as given
    int jobs = 1;
    std::string output;
};

constexpr std::string_view kHelp =
    "Writes one HTML document of the chosen cases of a VAR file (default: the file named in\n"
    "\"setup\", else kqzstuff.var; default: every case): a title block (the title, default the\n"
    "file's name; the date; the program version; the command that made the report), a table of\n"
    "the cases, then per case, on a page of its own when printed: the configuration in words,\n"
    "the inputs with labels, values and units and which were typed, the ambient profile, each\n"
    "model's results (TD's printed rows with their events, NKG's block) with the kind of each\n"
    "dilution, the figure of the run (as --plot draws it), the far-field table and the notes\n"
    "the models wrote. Styles and figures are inline: the file needs no network or script and\n"
    "prints to PDF from a browser.\n"
    "--model td,nkg runs the models named, in that order, on every case (default: td).\n"
    "SOURCE_DATE_EPOCH (seconds since 1970) fixes the date, for a report that comes out the\n"
    "same byte for byte. --jobs N runs N cases at a time. Questions take their defaults; the\n"
    "file is written whole or not at all. The exit status is 2 when the report is not\n"
    "written.\n";

std::variant<std::vector<CliModel>, std::string> parseModels(std::string_view list) {
    std::vector<CliModel> models;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        CliModel m;
        if (name == "td") {
            m = CliModel::Td;
        } else if (name == "nkg") {
            m = CliModel::Nkg;
        } else {
            return "--model: " + quoted(name) + " is not a model (td, nkg)";
        }
        if (std::find(models.begin(), models.end(), m) != models.end())
            return "--model names " + quoted(name) + " twice";
        models.push_back(m);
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
    const bool given = epoch && *epoch &&
                       std::from_chars(epoch, epoch + std::strlen(epoch), fixed).ec == std::errc();
    if (given) {
        t = static_cast<std::time_t>(fixed);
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
    ReportCase report;
    std::vector<std::optional<plot::CaseSeries>> series;  // per model
    std::optional<plot::CaseSeries> profile;              // when no model has a figure
};

struct CaseJob {
    const RecordBytes* record = nullptr;
    int number = 1;
    int caseCount = 1;
    CellNo currentCell = kPdep;
    CellSet columns;
    std::string varFileName;
    const std::vector<CliModel>* models = nullptr;
};

PreparedCase prepareCase(const CaseJob& job) {
    PreparedCase p;
    ReportCase& rc = p.report;
    rc.number = job.number;
    AnswerDialogue dialogue;
    CellTable table;
    table.build();
    Engine engine(table, dialogue);
    dialogue.takeEvents();
    if (loadAndDerive(*job.record, table, rc.config, engine, job.currentCell) ==
        RecordStatus::Corrupted) {
        rc.corrupted = true;
        return p;
    }
    rc.title = table.title();
    rc.cells = viewCells(table);
    for (const DialogueEvent& e : dialogue.takeEvents())
        rc.messages.push_back(withoutMarks(e.text));
    bool anyFigure = false;
    for (CliModel model : *job.models) {
        CaseRunInput in;
        in.record = job.record;
        in.model = model;
        in.number = job.number;
        in.caseCount = job.caseCount;
        in.currentCell = job.currentCell;
        in.columns = job.columns;
        in.varFileName = job.varFileName;
        in.plot = true;
        CaseRunOutput out = runCase(in, dialogue);
        for (DialogueEvent& e : out.messages) e.text = withoutMarks(e.text);
        anyFigure = anyFigure || out.series.has_value();
        p.series.push_back(std::move(out.series));
        out.series.reset();
        rc.models.push_back(ReportModelRun{std::move(out), {}});
    }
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
    std::string svg;
    if (auto error = maker.draw(series, svg)) return error;
    into = inlineSvg(svg, prefix);
    return std::nullopt;
}

bool needsQuotes(std::string_view arg) {
    if (arg.empty()) return true;
    for (char c : arg) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) ||
                           std::string_view("-_./=,:+@%").find(c) != std::string_view::npos;
        if (!plain) return true;
    }
    return false;
}

}  // namespace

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
        const int first = *o.cases.firstCase, last = o.cases.lastCase.value_or(first);
        words.emplace_back(first == last ? "--case" : "--cases");
        words.push_back(first == last ? std::to_string(first)
                                      : std::to_string(first) + ".." + std::to_string(last));
    }
    auto option = [&](const char* name, const std::optional<std::string>& value) {
        if (!value) return;
        words.emplace_back(name);
        words.push_back(*value);
    };
    option("--model", o.modelList);
    option("--title", o.title);
    option("--jobs", o.jobsText);
    option("-o", std::optional<std::string>(o.output));
    std::vector<std::string_view> views(words.begin(), words.end());
    return shellCommand("difmix report", views);
}

int runReport(const ReportOptions& o, CommandIo& io) {
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);
    if (ruinedByAppending(o.output, io.dir, chosen.name))
        return fail(io,
                    "cannot write the report to " + printable(o.output) + ": it is a case file");

    const int cases = std::max(0, chosen.last - chosen.first + 1);
    std::vector<RecordBytes> records(static_cast<std::size_t>(cases));
    for (int i = 0; i < cases; ++i)
        if (auto error = file.readCase(chosen.first - 1 + i, records[static_cast<std::size_t>(i)]))
            return fail(io, error->message);

    auto madeMaker = SvgFigureMaker::create();
    if (auto* message = std::get_if<std::string>(&madeMaker)) return fail(io, *message);
    SvgFigureMaker& maker = *std::get<std::unique_ptr<SvgFigureMaker>>(madeMaker);

    const std::optional<SetupData>& setup = chosen.setup;
    const bool setupNamesFile =
        setup && (!o.cases.varFile || setup->varFileName == *o.cases.varFile);
    CellSet columns{kPdep, kDia, kEchi, kDil, kX};
    if (setupNamesFile && !setup->outputVariables.empty()) columns = setup->outputVariables;
    auto job = [&](int i) {
        CaseJob j;
        j.record = &records[static_cast<std::size_t>(i)];
        j.number = chosen.first + i;
        j.caseCount = chosen.count;
        j.currentCell = setup ? setup->currentCell : kPdep;
        j.columns = columns;
        j.varFileName = chosen.name;
        j.models = &o.models;
        return j;
    };

    OrderedWorkers<PreparedCase> workers(cases, o.jobs, [&](int i) { return prepareCase(job(i)); });
    // The figures are drawn here, in case order: the figure library is not for threads.
    std::vector<ReportCase> report;
    std::optional<std::string> error;
    for (int i = 0; i < cases && !error; ++i) {
        PreparedCase p = workers.take(i);
        ReportCase& rc = p.report;
        const std::string prefix = "c" + std::to_string(rc.number) + "-";
        if (rc.corrupted) {
            error = chosen.name + ": case " + std::to_string(rc.number) +
                    " is corrupted: its list of typed cells has no end within 70 entries";
            break;
        }
        for (std::size_t m = 0; m < rc.models.size() && !error; ++m)
            if (p.series[m]) {
                const std::string name = rc.models[m].run.model == CliModel::Nkg ? "nkg" : "td";
                error = drawInline(maker, *p.series[m], prefix + name + "-", rc.models[m].figure);
            }
        if (p.profile && !error) error = drawInline(maker, *p.profile, prefix, rc.profileFigure);
        report.push_back(std::move(rc));
    }
    if (error) return fail(io, printable(*error) + "; no report written");

    ReportHead head;
    head.title = o.title ? *o.title : "Study report: " + chosen.name;
    head.date = reportDate();
    head.version = std::string("difmix ") + DIFMIX_VERSION;
    head.command = commandOf(o);
    head.varFile = chosen.name;
    head.caseCount = chosen.count;
    const std::string html = reportHtml(head, ReportSummary{}, report);
    if (auto e = writeWholeFile(inFolder(io.dir, o.output), o.output, html, false))
        return fail(io, *e);
    return kSuccessExit;
}

}  // namespace

CommandRun declareReport(CLI::App& app) {
    app.description(std::string(kHelp));
    auto o = std::make_shared<ReportOptions>();
    addVarFileArgument(app, o->cases);
    addCaseChoice(app, o->cases);
    addValueOption(app, "--model", "td,nkg", "the models run on every case, in order (default td)",
                   [o](const std::string& value) {
                       auto models = parseModels(value);
                       if (auto* e = std::get_if<std::string>(&models)) badValue(*e);
                       o->models = std::get<std::vector<CliModel>>(models);
                       o->modelList = value;
                   });
    addValueOption(app, "--title", "TEXT", "the report's title (default: the file's name)",
                   [o](const std::string& value) { o->title = value; });
    addValueOption(
        app, "--jobs", "N", "run N cases at a time (default 1)",
        [o](const std::string& value) {
            const auto n = positiveNumber(value, kMaxJobs);
            if (!n)
                badValue("--jobs needs a number 1.." + std::to_string(kMaxJobs) + ", not " +
                         cli::quoted(value));
            o->jobs = *n;
            o->jobsText = value;
        },
        Given::LastWins);
    addValueOption(app, "-o,--output", "FILE.html", "the report file",
                   [o](const std::string& value) {
                       if (value.empty()) badValue("-o needs a file name");
                       o->output = value;
                   })
        ->required();
    return [o](CommandIo& io) { return runReport(*o, io); };
}

}  // namespace difmix::cli
