// Arguments, the pass over the record and the report of `difmix ensemble`.
#include "difmix/cli/ensemble_command.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "difmix/base/number_format.h"
#include "difmix/base/whole_number.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/cast_series.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/csv_table.h"
#include "difmix/cli/current_record.h"
#include "difmix/cli/ensemble_case.h"
#include "difmix/cli/ensemble_outcome.h"
#include "difmix/cli/ensemble_plot.h"
#include "difmix/cli/ensemble_stats.h"
#include "difmix/cli/ordered_workers.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/var_output.h"
#include "difmix/plot/figure_book.h"
#include "difmix/udf/udf_reader.h"

namespace difmix::cli {

namespace {

constexpr int kMaxJobs = 256;  // as difmix run
// Record lines read and run at a time: enough to keep every job busy, few enough that the
// memory of a run does not grow with the record.
constexpr std::size_t kChunkLines = 1024;

constexpr std::string_view kEnsembleHelp =
    "Runs case N of VARFILE once for every time of a current record, in memory (nothing is\n"
    "written to VARFILE), and reports how the dilution at the --at distances is distributed.\n"
    "RECORD.csv: a column time (ISO 8601, 2024-03-01T13:00:00, with Z or an offset or none)\n"
    "and speed and direction (m/s; degrees clockwise from north, the direction the water\n"
    "flows to), or speed@D and direction@D per depth bin D (metres). A line with an empty\n"
    "field is a gap: skipped and counted. The speed at each ambient depth is interpolated\n"
    "between the bins and held constant above the first and below the last; hang is\n"
    "(direction - diffuser axis) modulo 180, with the direction of the bin nearest the port;\n"
    "the far field's current farv is the speed at the port depth; uw and espc are derived.\n"
    "CASTS.csv: casts one after another with a column time and the columns of\n"
    "`difmix import --profile` (depth, temp, sal, density, ...); each applies from its time\n"
    "until the next, the first also before it; a cast of more than 10 depths is reduced to\n"
    "the 10 rows of the ambient table as import reduces it.\n"
    "--diffuser-axis DEG: the compass direction of the diffuser line (default 0).\n"
    "--at DIST[,DIST...]: distances from the port (metres, or DIST[ft]); --criterion S: the\n"
    "dilution the standard needs; --model td,nkg (default td); --jobs N: N cases at a time.\n"
    "-o RESULT.csv: one row per record time and model: the time, the current and the cast\n"
    "used, then the columns of `difmix run --format csv`'s mixing-zone summary.\n"
    "--plot FILE (.svg, .png or .pdf): the dilution at the first --at distance through the\n"
    "record, with the criterion as a line, and its exceedance curve (the dilution against the\n"
    "percentage of the times run at which it is exceeded), a line per model.\n"
    "Standard output: per model and distance the times run, skipped and refused or stopped\n"
    "(with the reasons counted), the nearest-rank percentiles 1, 5, 10, 50, 90 and the\n"
    "minimum of the dilution, and with --criterion the share of times below it and the\n"
    "longest stretch below it. Errors name the file, line and column; the status is 2 and\n"
    "no output file is written.\n";

struct EnsembleOptions {
    CaseOptions cases;  // the VAR file and its one case
    std::string currents;
    std::string profiles;              // empty: the case's own ambient densities
    double axis = 0;                   // compass direction of the diffuser line, degrees
    std::vector<double> at;            // metres
    std::vector<std::string> atTexts;  // as given, for the column names
    std::optional<double> criterion;
    std::vector<CliModel> models{CliModel::Td};
    int jobs = 1;
    std::string output;  // empty: no RESULT.csv
    std::string plot;    // empty: no figure
};

// "--at 200,500[ft]": metres unless a unit is given in brackets.
void takeDistances(const std::string& text, EnsembleOptions& o) {
    o.at.clear();
    o.atTexts.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string item = text.substr(start, comma - start);
        const std::string shown = item;
        double factor = 1;
        if (item.ends_with("]")) {
            const auto open = item.find('[');
            const std::string unit = open == std::string::npos
                                         ? std::string()
                                         : item.substr(open + 1, item.size() - open - 2);
            if (unit == "ft")
                factor = 0.3048;
            else if (unit != "m")
                badValue("--at: " + cli::quoted(shown) + " has no unit m or ft");
            item.resize(open);
        }
        const auto v = parseReal(item);
        if (!v || !std::isfinite(*v) || *v < 0)
            badValue("--at: " + cli::quoted(shown) + " is not a distance of 0 m or more");
        o.at.push_back(*v * factor);
        o.atTexts.push_back(shown);
        start = comma + 1;
    }
}

void declareOptions(CLI::App& app, EnsembleOptions& o) {
    addVarFileArgument(app, o.cases, true);
    addOneCase(app, o.cases, "the case to run");
    addValueOption(app, "--currents", "RECORD.csv", "the current record (CSV)",
                   [&o](const std::string& value) {
                       if (value.empty()) badValue("--currents needs a file name");
                       o.currents = value;
                   })
        ->required();
    addValueOption(app, "--profiles", "CASTS.csv", "the casts (CSV)",
                   [&o](const std::string& value) {
                       if (value.empty()) badValue("--profiles needs a file name");
                       o.profiles = value;
                   });
    addValueOption(app, "--diffuser-axis", "DEG", "compass direction of the diffuser line",
                   [&o](const std::string& value) {
                       const auto a = parseReal(value);
                       if (!a || *a < 0 || *a > 360)
                           badValue("--diffuser-axis needs a direction 0..360 degrees, not " +
                                    cli::quoted(value));
                       o.axis = *a;
                   });
    addValueOption(app, "--at", "DIST[,DIST...]", "distances from the port",
                   [&o](const std::string& value) { takeDistances(value, o); })
        ->required();
    addValueOption(
        app, "--criterion", "S", "the dilution the standard needs", [&o](const std::string& value) {
            const auto s = parseReal(value);
            if (!s || !std::isfinite(*s) || *s <= 1)
                badValue("--criterion needs a dilution above 1, not " + cli::quoted(value));
            o.criterion = *s;
        });
    addValueOption(app, "--model", "td,nkg", "td, nkg or td,nkg (default td)",
                   [&o](const std::string& value) {
                       if (value == "td")
                           o.models = {CliModel::Td};
                       else if (value == "nkg")
                           o.models = {CliModel::Nkg};
                       else if (value == "td,nkg")
                           o.models = {CliModel::Td, CliModel::Nkg};
                       else
                           badValue("--model needs td, nkg or td,nkg, not " + cli::quoted(value));
                   });
    addValueOption(
        app, "--jobs", "N", "run N cases at a time (default 1)",
        [&o](const std::string& value) {
            const auto n = positiveNumber(value, kMaxJobs);
            if (!n)
                badValue("--jobs needs a number 1.." + std::to_string(kMaxJobs) + ", not " +
                         cli::quoted(value));
            o.jobs = *n;
        },
        Given::LastWins);
    addValueOption(app, "--plot", "FILE", "draw the record's dilution into FILE (.svg, .png, .pdf)",
                   [&o](const std::string& value) {
                       if (value.empty()) badValue("--plot needs a file name");
                       if (!plot::figureFormatOf(std::filesystem::path(value)))
                           badValue("--plot " + cli::quoted(value) +
                                    ": the name must end in .svg, .png or .pdf");
                       o.plot = value;
                   });
    addValueOption(app, "-o,--output", "RESULT.csv", "the CSV of every record time",
                   [&o](const std::string& value) {
                       if (value.empty()) badValue("-o needs a file name");
                       o.output = value;
                   });
}

std::string modelKey(CliModel m) {
    return m == CliModel::Nkg ? "nkg" : "td";
}

// The first pass over the record: every line checked, so that an error is found before any
// output is written. The number of record times with a current.
std::variant<long long, std::string> checkRecord(const std::filesystem::path& path,
                                                 const std::string& shown) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + shown;
    CurrentRecord record;
    if (auto problem = CurrentRecord::open(in, record)) return shown + ": " + *problem;
    long long times = 0, cases = 0;
    for (;;) {
        CurrentLine line;
        const RecordRead r = record.next(line);
        if (r.kind == RecordRead::Kind::Error) return shown + ": " + r.error;
        if (r.kind == RecordRead::Kind::End) break;
        if (!line.time.empty()) ++times;
        if (!line.gap) ++cases;
    }
    if (in.bad()) return "cannot read " + shown;
    if (times == 0) return shown + ": line 2, column time: no record times in the file";
    return cases;
}

// What the run of all models at one record time gave.
struct LineRun {
    CurrentLine line;
    std::size_t cast = 0;
    CaseCurrent current;
    std::vector<ModelOutcome> models;
};

// A file written under a temporary name beside its own and renamed when complete.
class ResultFile {
  public:
    bool open(const std::filesystem::path& path) {
        path_ = path;
        temp_ = path;
        temp_ += ".difmix-" + std::to_string(::getpid()) + ".tmp";
        out_.open(temp_, std::ios::binary | std::ios::trunc);
        return static_cast<bool>(out_);
    }
    std::ofstream& out() { return out_; }
    bool commit() {
        out_.close();
        if (out_.fail()) return false;
        std::error_code ec;
        std::filesystem::rename(temp_, path_, ec);
        return !ec;
    }
    ~ResultFile() {
        if (temp_.empty()) return;
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }

  private:
    std::filesystem::path path_, temp_;
    std::ofstream out_;
};

std::string number(double v) {
    return fullPrecision(v);
}

std::string padRight(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string padLeft(std::string s, std::size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string castTime(const std::vector<TimedCast>& casts, std::size_t k) {
    return casts.empty() ? std::string() : casts[k].time;
}

// The table of standard output, one row per model and distance.
void writeStatistics(std::ostream& out, const EnsembleOptions& o,
                     const std::vector<ModelTally>& tallies,
                     const std::vector<std::vector<DilutionSeries>>& series, long long gaps) {
    out << "Dilution percentiles by nearest rank (P10: the dilution exceeded 90 % of the times "
           "run)\n";
    std::string header =
        "model  at[m]       run  gap  refused  stopped        P1        P5"
        "       P10       P50       P90       min";
    if (o.criterion) header += "  below[%]  longest[h]";
    out << header << '\n';
    for (std::size_t m = 0; m < o.models.size(); ++m) {
        const ModelTally& t = tallies[m];
        int refused = 0, stopped = 0;
        for (const auto& [reason, count] : t.refused) refused += count;
        for (const auto& [reason, count] : t.stopped) stopped += count;
        for (std::size_t d = 0; d < o.at.size(); ++d) {
            const DilutionSeries& s = series[m][d];
            const std::vector<float> sorted = s.sorted();
            std::string row =
                padRight(modelKey(o.models[m]), 5) + " " + padLeft(number(o.at[d]), 6) + " " +
                padLeft(std::to_string(t.run), 9) + " " + padLeft(std::to_string(gaps), 4) + " " +
                padLeft(std::to_string(refused), 8) + " " + padLeft(std::to_string(stopped), 8);
            for (int p : kEnsemblePercentiles)
                row +=
                    " " +
                    padLeft(sorted.empty() ? "-" : formatNumber(nearestRank(sorted, p), 9, 4), 9);
            row += " " + padLeft(sorted.empty() ? "-" : formatNumber(sorted.front(), 9, 4), 9);
            if (o.criterion) {
                const std::string share =
                    s.count() == 0 ? "-"
                                   : pascalFixed(100.0 * static_cast<double>(s.belowCount()) /
                                                     static_cast<double>(s.count()),
                                                 0, 1);
                row += " " + padLeft(share, 9) + " " +
                       padLeft(pascalFixed(s.belowRun().longestHours(), 0, 1), 11);
            }
            out << row << '\n';
        }
    }
    for (std::size_t m = 0; m < o.models.size(); ++m) {
        for (const auto& [reason, count] : tallies[m].refused)
            out << modelKey(o.models[m]) << " refused " << count << " x: " << reason << '\n';
        for (const auto& [reason, count] : tallies[m].stopped)
            out << modelKey(o.models[m]) << " stopped " << count << " x: " << reason << '\n';
        for (std::size_t d = 0; d < o.at.size(); ++d)
            for (const auto& [reason, count] : series[m][d].missing())
                if (reason != kDidNotRun)
                    out << modelKey(o.models[m]) << " at " << number(o.at[d]) << " m: " << count
                        << " x " << reason << '\n';
    }
}

// NOLINTNEXTLINE(readability-function-size): the steps of the command in their order
int runEnsemble(const EnsembleOptions& o, CommandIo& io) {
    const int caseNumber = *o.cases.firstCase;

    // Everything is read and checked before anything runs or is written.
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);
    RecordBytes record{};
    if (auto error = file.readCase(caseNumber - 1, record)) return fail(io, error->message);

    std::vector<TimedCast> casts;
    if (!o.profiles.empty()) {
        std::string error;
        const std::optional<std::string> text = readWholeFile(inFolder(io.dir, o.profiles), error);
        if (!text) return fail(io, error);
        auto read = readCasts(*text);
        if (auto* message = std::get_if<std::string>(&read))
            return fail(io, printable(o.profiles) + ": " + *message);
        casts = std::move(std::get<std::vector<TimedCast>>(read));
    }
    auto prepared = EnsembleCases::prepare(record, casts);
    if (auto* message = std::get_if<std::string>(&prepared))
        return fail(
            io, printable(chosen.name) + ": case " + std::to_string(caseNumber) + ": " + *message);
    const EnsembleCases& cases = std::get<EnsembleCases>(prepared);

    const std::filesystem::path recordPath = inFolder(io.dir, o.currents);
    const std::string recordName = printable(o.currents);
    auto checked = checkRecord(recordPath, recordName);
    if (auto* message = std::get_if<std::string>(&checked)) return fail(io, *message);

    ResultFile result;
    if (!o.output.empty() && !result.open(inFolder(io.dir, o.output)))
        return fail(io, "cannot write " + printable(o.output));

    // The figure's folder and driver are checked before any case runs.
    std::unique_ptr<plot::FigureBook> book;
    if (!o.plot.empty()) {
        plot::FigureRequest figure;
        figure.file = inFolder(io.dir, o.plot);
        figure.shown = o.plot;
        figure.numbered = false;
        auto opened = plot::FigureBook::open(std::move(figure));
        if (auto* message = std::get_if<std::string>(&opened)) return fail(io, printable(*message));
        book = std::move(std::get<std::unique_ptr<plot::FigureBook>>(opened));
    }

    const SummaryRequest request{o.at, o.criterion};

    // The second pass: the record in chunks, each chunk's cases run on the jobs, the results
    // taken in record order.
    std::ifstream in(recordPath, std::ios::binary);
    CurrentRecord reader;
    if (!in || CurrentRecord::open(in, reader)) return fail(io, "cannot read " + recordName);
    if (!o.output.empty()) result.out() << outcomeHeader(request);
    std::vector<ModelTally> tallies(o.models.size());
    std::vector<std::vector<DilutionSeries>> series(
        o.models.size(), std::vector<DilutionSeries>(o.at.size(), DilutionSeries(o.criterion)));
    long long gaps = 0;
    std::vector<double> seconds;  // of the series' values, for the figure
    std::string firstTime;
    std::vector<LineRun> chunk;
    bool ended = false;
    while (!ended) {
        chunk.clear();
        while (chunk.size() < kChunkLines) {
            LineRun run;
            const RecordRead r = reader.next(run.line);
            if (r.kind != RecordRead::Kind::Line) {
                if (r.kind == RecordRead::Kind::Error) return fail(io, recordName + ": " + r.error);
                ended = true;
                break;
            }
            chunk.push_back(std::move(run));
        }
        // The pool is fed a chunk at a time, so that the lines read ahead and the results
        // waiting to be taken never grow with the record.
        OrderedWorkers<LineRun> workers(static_cast<int>(chunk.size()), o.jobs, [&](int i) {
            LineRun run = std::move(chunk[static_cast<std::size_t>(i)]);
            if (run.line.gap) return run;
            run.cast = casts.empty() ? 0 : castInForce(casts, run.line.seconds);
            const RecordBytes bytes =
                cases.caseAt(run.cast, run.line, reader.binDepths(), o.axis, &run.current);
            AnswerDialogue dialogue;
            for (CliModel m : o.models)
                run.models.push_back(runOutcome(bytes, m, request, dialogue));
            return run;
        });
        for (int i = 0; i < workers.count(); ++i) {
            const LineRun run = workers.take(i);
            const bool timed = !run.line.time.empty();
            if (book && (timed || !run.line.gap)) {
                if (seconds.empty()) firstTime = run.line.time;
                seconds.push_back(run.line.seconds);
            }
            if (run.line.gap) {
                ++gaps;
                if (timed)
                    for (auto& perModel : series)
                        for (DilutionSeries& s : perModel) s.gap(run.line.seconds);
                continue;
            }
            for (std::size_t m = 0; m < o.models.size(); ++m) {
                const ModelOutcome& outcome = run.models[m];
                tally(tallies[m], outcome);
                for (std::size_t d = 0; d < o.at.size(); ++d)
                    series[m][d].add(run.line.seconds, outcome.at[d].dilution,
                                     outcome.at[d].missing);
                if (!o.output.empty())
                    result.out() << outcomeRow(run.line, castTime(casts, run.cast), run.current,
                                               outcome, request, caseNumber, cases.title());
            }
        }
    }
    for (auto& perModel : series)
        for (DilutionSeries& s : perModel) s.finish();

    if (book) {
        std::vector<EnsemblePlotLine> lines;
        for (std::size_t m = 0; m < o.models.size(); ++m)
            lines.push_back({modelKey(o.models[m]), series[m][0].inOrder()});
        const plot::SummarySeries figure = ensembleSeries(
            seconds, lines, "at " + number(o.at[0]) + " m", o.criterion, printable(firstTime));
        std::optional<std::string> problem = book->addSummary(figure);
        if (!problem) problem = book->close();
        if (problem) return fail(io, printable(*problem));
    }

    io.out << "Case " << caseNumber << " of " << printable(chosen.name) << " at the "
           << std::get<long long>(checked) << " times of " << recordName
           << (casts.empty() ? std::string()
                             : " under the " + std::to_string(casts.size()) + " casts of " +
                                   printable(o.profiles))
           << '\n';
    writeStatistics(io.out, o, tallies, series, gaps);
    if (!o.output.empty() && !result.commit())
        return fail(io, "cannot write " + printable(o.output));
    return kSuccessExit;
}

}  // namespace

CommandRun declareEnsemble(CLI::App& app) {
    app.description(std::string(kEnsembleHelp));
    auto o = std::make_shared<EnsembleOptions>();
    declareOptions(app, *o);
    return [o](CommandIo& io) { return runEnsemble(*o, io); };
}

}  // namespace difmix::cli
