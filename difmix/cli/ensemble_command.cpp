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

// Record lines read and run at a time: enough to keep every job busy, few enough that the
// memory of a run does not grow with the record.
constexpr std::size_t kChunkLines = 1024;

// Shown through declareEnsemble as the command's description. It repeats values set elsewhere,
// such as the defaults in EnsembleOptions, the percentiles and the units takeDistances knows, so a
// change there has to be made here too.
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

// The option callbacks fill this while the command line is parsed; runEnsemble then reads it as
// const. For profiles, output and plot an empty text stands for an option not given, which is why
// their callbacks refuse an empty value.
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
    // A second call replaces the distances of the first instead of adding to them. The two lists
    // are filled in step, one entry for one item.
    o.at.clear();
    o.atTexts.clear();
    std::size_t start = 0;
    // The bound is <= so that the text behind a last comma is read as an item too, if only an
    // empty one. The loop thus runs at least once, and a list that was accepted holds a first
    // distance, which drawFigure uses without asking.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string item = text.substr(start, comma - start);
        const std::string shown = item;
        double factor = 1;
        // In "500[ft]" the bracket is at index 3 of 7 characters, so the unit is the 2 characters
        // from index 4 and the item is cut to "500"; times 0.3048 that is 152.4 m. A "]" without
        // "[" leaves the unit empty and ends in the message.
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
        // badValue must not return: the lines after these tests use the parsed number without
        // asking again.
        if (!v || !std::isfinite(*v) || *v < 0)
            badValue("--at: " + cli::quoted(shown) + " is not a distance of 0 m or more");
        o.at.push_back(*v * factor);
        o.atTexts.push_back(shown);
        start = comma + 1;
    }
}

void declareRunOptions(CLI::App& app, EnsembleOptions& o);

// The case, its record, casts and distances.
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
    declareRunOptions(app, o);
}

// The models, the jobs and the files the command writes.
void declareRunOptions(CLI::App& app, EnsembleOptions& o) {
    addValueOption(app, "--model", "td,nkg", "td, nkg or td,nkg (default td)",
                   [&o](const std::string& value) {
                       // The value is compared as a whole, so "nkg,td" is refused. The order
                       // stored here is the order of the rows in RESULT.csv and in the statistics,
                       // and the index into the tallies and series.
                       if (value == "td")
                           o.models = {CliModel::Td};
                       else if (value == "nkg")
                           o.models = {CliModel::Nkg};
                       else if (value == "td,nkg")
                           o.models = {CliModel::Td, CliModel::Nkg};
                       else
                           badValue("--model needs td, nkg or td,nkg, not " + cli::quoted(value));
                   });
    addJobsOption(app, [&o](int n, const std::string&) { o.jobs = n; });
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
        // The two counts differ by the gaps that have a time. A record made of nothing but such
        // gaps passes with 0 cases, while one without a single time is refused below.
        if (!line.time.empty()) ++times;
        if (!line.gap) ++cases;
    }
    // A failed read looks like the end of the record to next, so the stream is asked here;
    // otherwise a file cut short by a read error would count as complete.
    if (in.bad()) return "cannot read " + shown;
    if (times == 0) return shown + ": line 2, column time: no record times in the file";
    return cases;
}

// What the run of all models at one record time gave.
struct LineRun {
    // For a gap the cast and the current keep their defaults and models stays empty. For a line
    // that was run, models holds one outcome per entry of EnsembleOptions::models, in that order.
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
        // RESULT.csv becomes, for example, RESULT.csv.difmix-4711.tmp in the same folder, so the
        // rename stays within one folder and an older result remains until then. The process
        // number keeps two runs at the same time apart.
        temp_ += ".difmix-" + std::to_string(::getpid()) + ".tmp";
        out_.open(temp_, std::ios::binary | std::ios::trunc);
        return static_cast<bool>(out_);
    }
    std::ofstream& out() { return out_; }
    bool commit() {
        // Closing writes out what is still buffered, so a full disk may show only now. The state
        // is tested after it and before the rename, so that an incomplete file does not take the
        // place of an older result.
        out_.close();
        if (out_.fail()) return false;
        std::error_code ec;
        std::filesystem::rename(temp_, path_, ec);
        return !ec;
    }
    // Clears up after a run that stopped on an error. After a successful commit the temporary name
    // is gone and the removal finds nothing, which the error_code form lets pass; an empty temp_
    // means open was not called.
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
    // Without casts the index is 0 although the list is empty, so it must not be used there.
    return casts.empty() ? std::string() : casts[k].time;
}

// The table of standard output, one row per model and distance.
void writeStatistics(std::ostream& out, const EnsembleOptions& o,
                     const std::vector<ModelTally>& tallies,
                     const std::vector<std::vector<DilutionSeries>>& series, long long gaps) {
    out << "Dilution percentiles by nearest rank (P10: the dilution exceeded 90 % of the times "
           "run)\n";
    // The captions are as wide as the columns padded below: 5 for the model, then 6, 9, 4, 8, 8
    // and 9 for each dilution, with a blank between. A caption or a width changed alone puts the
    // table out of line; longer values are not cut but push the row to the right.
    std::string header =
        "model  at[m]       run  gap  refused  stopped        P1        P5"
        "       P10       P50       P90       min";
    if (o.criterion) header += "  below[%]  longest[h]";
    out << header << '\n';
    for (std::size_t m = 0; m < o.models.size(); ++m) {
        // Run, refused and stopped belong to the model and repeat on its rows for the several
        // distances; the dilutions and the share below the criterion come from the series of the
        // one distance.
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
            // The captions P1 to P90 are fixed text in the header, so kEnsemblePercentiles must
            // keep the same number and order. Without values there is nothing to rank and a dash
            // is printed.
            for (int p : kEnsemblePercentiles)
                row +=
                    " " +
                    padLeft(sorted.empty() ? "-" : formatNumber(nearestRank(sorted, p), 9, 4), 9);
            row += " " + padLeft(sorted.empty() ? "-" : formatNumber(sorted.front(), 9, 4), 9);
            if (o.criterion) {
                // With 25 of 200 values below the criterion the share is 12.5. A series without
                // values gets a dash, which also avoids a division by 0.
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
        // These are the reasons why a single distance has no dilution. kDidNotRun is left out, as
        // it would otherwise be listed again for the distances; the lines above give the reasons
        // for whole runs.
        for (std::size_t d = 0; d < o.at.size(); ++d)
            for (const auto& [reason, count] : series[m][d].missing())
                if (reason != kDidNotRun)
                    out << modelKey(o.models[m]) << " at " << number(o.at[d]) << " m: " << count
                        << " x " << reason << '\n';
    }
}

// The case, its casts and the record, all read and checked before anything runs or is written.
struct EnsembleInputs {
    int caseNumber = 0;
    VarFile file;
    ChosenCases chosen;
    std::vector<TimedCast> casts;
    std::optional<EnsembleCases> cases;
    std::filesystem::path recordPath;
    std::string recordName;
    long long times = 0;  // record times with a current
};

// The message that stops the command, or nothing when every input is sound.
std::optional<std::string> readInputs(const EnsembleOptions& o, CommandIo& io, EnsembleInputs& in) {
    in.caseNumber = *o.cases.firstCase;
    if (auto error = openChosenCases(io.dir, o.cases, in.file, in.chosen)) return *error;
    RecordBytes record{};
    // Cases are numbered from 1 for the user and from 0 in the file object: case 1 is read as 0.
    if (auto error = in.file.readCase(in.caseNumber - 1, record)) return error->message;
    if (!o.profiles.empty()) {
        std::string error;
        const std::optional<std::string> text = readWholeFile(inFolder(io.dir, o.profiles), error);
        if (!text) return error;
        auto read = readCasts(*text);
        if (auto* message = std::get_if<std::string>(&read))
            return printable(o.profiles) + ": " + *message;
        in.casts = std::move(std::get<std::vector<TimedCast>>(read));
    }
    // The casts have to be read by now: prepare types them into the case and so finds one that
    // does not fit before anything runs.
    auto prepared = EnsembleCases::prepare(record, in.casts);
    if (auto* message = std::get_if<std::string>(&prepared))
        return printable(in.chosen.name) + ": case " + std::to_string(in.caseNumber) + ": " +
               *message;
    in.cases = std::move(std::get<EnsembleCases>(prepared));
    in.recordPath = inFolder(io.dir, o.currents);
    in.recordName = printable(o.currents);
    // Reads the record from start to end once. This comes before openOutputs and the runs, so a
    // bad line near the end of a long record is reported before a model runs or an output is
    // opened.
    auto checked = checkRecord(in.recordPath, in.recordName);
    if (auto* message = std::get_if<std::string>(&checked)) return *message;
    in.times = std::get<long long>(checked);
    return std::nullopt;
}

// The RESULT.csv under its temporary name and the figure's book; the figure's folder and
// driver are checked before any case runs.
std::optional<std::string> openOutputs(const EnsembleOptions& o, CommandIo& io, ResultFile& result,
                                       std::unique_ptr<plot::FigureBook>& book) {
    // The result is opened first; if the figure then fails, the destructor of ResultFile removes
    // the temporary file. Without --plot the book stays null, and runEnsemble takes that as no
    // figure wanted.
    if (!o.output.empty() && !result.open(inFolder(io.dir, o.output)))
        return "cannot write " + printable(o.output);
    if (o.plot.empty()) return std::nullopt;
    plot::FigureRequest figure;
    figure.file = inFolder(io.dir, o.plot);
    figure.shown = o.plot;
    figure.numbered = false;
    auto opened = plot::FigureBook::open(std::move(figure));
    if (auto* message = std::get_if<std::string>(&opened)) return printable(*message);
    book = std::move(std::get<std::unique_ptr<plot::FigureBook>>(opened));
    return std::nullopt;
}

// The second pass over the record: the lines in chunks, each chunk's cases run on the jobs,
// the results taken in record order into the tallies, the series and RESULT.csv.
class RecordPass {
  public:
    // The pass keeps references to the options and inputs and a bare pointer to the stream, so
    // these have to outlive it. The series are indexed by model, then by distance.
    RecordPass(const EnsembleOptions& o, const EnsembleInputs& in, std::ofstream* result,
               bool timesForFigure)
        : o_(o),
          in_(in),
          result_(result),
          timesForFigure_(timesForFigure),
          request_{o.at, o.criterion},
          tallies_(o.models.size()),
          series_(o.models.size(),
                  std::vector<DilutionSeries>(o.at.size(), DilutionSeries(o.criterion))) {}

    // The message of a record that changed since it was checked, or nothing.
    std::optional<std::string> run() {
        std::ifstream file(in_.recordPath, std::ios::binary);
        CurrentRecord reader;
        // checkRecord has accepted this header already, so a failure here means that the file
        // changed or can no longer be read.
        if (!file || CurrentRecord::open(file, reader)) return "cannot read " + in_.recordName;
        if (result_) *result_ << outcomeHeader(request_);
        // The bin depths are ready once open has read the header. A record of exactly 1024 lines
        // gives a full chunk and then an empty one, since the end shows only on the next read.
        for (bool ended = false; !ended;) {
            std::vector<LineRun> chunk;
            while (!ended && chunk.size() < kChunkLines) {
                LineRun run;
                const RecordRead r = reader.next(run.line);
                if (r.kind == RecordRead::Kind::Error) return in_.recordName + ": " + r.error;
                ended = r.kind == RecordRead::Kind::End;
                if (!ended) chunk.push_back(std::move(run));
            }
            runChunk(chunk, reader.binDepths());
        }
        // The series are finished after the last line and before their statistics or the figure
        // are made from them.
        for (auto& perModel : series_)
            for (DilutionSeries& s : perModel) s.finish();
        return std::nullopt;
    }

    const std::vector<ModelTally>& tallies() const { return tallies_; }
    const std::vector<std::vector<DilutionSeries>>& series() const { return series_; }
    long long gaps() const { return gaps_; }
    const std::vector<double>& seconds() const { return seconds_; }
    const std::string& firstTime() const { return firstTime_; }

  private:
    // The pool is fed a chunk at a time, so that the lines read ahead and the results waiting
    // to be taken never grow with the record.
    void runChunk(std::vector<LineRun>& chunk, const std::vector<double>& binDepths) {
        // The jobs run this function at the same time. It changes its own chunk element and its
        // own run; the tallies, the series and RESULT.csv are touched in take, on the calling
        // thread, and need no lock.
        OrderedWorkers<LineRun> workers(static_cast<int>(chunk.size()), o_.jobs, [&](int i) {
            // The element is moved out, so an index can be run once only. The chunk belongs to the
            // caller and outlives the workers, which end with this function.
            LineRun run = std::move(chunk[static_cast<std::size_t>(i)]);
            if (run.line.gap) return run;
            run.cast = in_.casts.empty() ? 0 : castInForce(in_.casts, run.line.seconds);
            const RecordBytes bytes =
                in_.cases->caseAt(run.cast, run.line, binDepths, o_.axis, &run.current);
            // One dialogue serves the models of one record time and is not shared between jobs.
            AnswerDialogue dialogue;
            for (CliModel m : o_.models)
                run.models.push_back(runOutcome(bytes, m, request_, dialogue));
            return run;
        });
        // Results are taken by index, so rows and series follow the record in whatever order the
        // jobs finish. The longest stretch below the criterion depends on that order.
        for (int i = 0; i < workers.count(); ++i) take(workers.take(i));
    }

    void take(const LineRun& run) {
        const bool timed = !run.line.time.empty();
        // An entry is made for the same lines that give the series a gap or a value below, so
        // times and dilutions stay in step for the figure. A gap without a time goes into neither.
        if (timesForFigure_ && (timed || !run.line.gap)) {
            if (seconds_.empty()) firstTime_ = run.line.time;
            seconds_.push_back(run.line.seconds);
        }
        if (run.line.gap) {
            // A gap without a time is counted but cannot be placed in a series. Gaps write no row
            // to RESULT.csv, and the return keeps their empty list of models from being indexed
            // below.
            ++gaps_;
            if (timed)
                for (auto& perModel : series_)
                    for (DilutionSeries& s : perModel) s.gap(run.line.seconds);
            return;
        }
        for (std::size_t m = 0; m < o_.models.size(); ++m) {
            const ModelOutcome& outcome = run.models[m];
            tally(tallies_[m], outcome);
            for (std::size_t d = 0; d < o_.at.size(); ++d)
                series_[m][d].add(run.line.seconds, outcome.at[d].dilution, outcome.at[d].missing);
            if (result_)
                *result_ << outcomeRow(run.line, castTime(in_.casts, run.cast), run.current,
                                       outcome, request_, in_.caseNumber, in_.cases->title());
        }
    }

    const EnsembleOptions& o_;
    const EnsembleInputs& in_;
    std::ofstream* result_;  // null: no RESULT.csv
    bool timesForFigure_;
    SummaryRequest request_;
    std::vector<ModelTally> tallies_;
    std::vector<std::vector<DilutionSeries>> series_;
    long long gaps_ = 0;
    std::vector<double> seconds_;  // of the series' values, for the figure
    std::string firstTime_;
};

// The dilution at the first distance through the record and its exceedance, a line per model.
std::optional<std::string> drawFigure(const EnsembleOptions& o, const RecordPass& pass,
                                      plot::FigureBook& book) {
    std::vector<EnsemblePlotLine> lines;
    for (std::size_t m = 0; m < o.models.size(); ++m)
        lines.push_back({modelKey(o.models[m]), pass.series()[m][0].inOrder()});
    const plot::SummarySeries figure =
        ensembleSeries(pass.seconds(), lines, "at " + number(o.at[0]) + " m", o.criterion,
                       printable(pass.firstTime()));
    // The book is closed only when the figure was added; either message ends the command before
    // RESULT.csv gets its name.
    std::optional<std::string> problem = book.addSummary(figure);
    if (!problem) problem = book.close();
    if (problem) return printable(*problem);
    return std::nullopt;
}

int runEnsemble(const EnsembleOptions& o, CommandIo& io) {
    EnsembleInputs in;
    // The inputs are checked before the outputs are opened, and the outputs are opened before the
    // runs, which are the long part. A return on an error from here on lets ResultFile drop its
    // temporary file.
    if (auto error = readInputs(o, io, in)) return fail(io, *error);
    ResultFile result;
    std::unique_ptr<plot::FigureBook> book;
    if (auto error = openOutputs(o, io, result, book)) return fail(io, *error);

    RecordPass pass(o, in, o.output.empty() ? nullptr : &result.out(), book != nullptr);
    if (auto error = pass.run()) return fail(io, *error);
    if (book)
        if (auto error = drawFigure(o, pass, *book)) return fail(io, *error);

    io.out << "Case " << in.caseNumber << " of " << printable(in.chosen.name) << " at the "
           << in.times << " times of " << in.recordName
           << (in.casts.empty() ? std::string()
                                : " under the " + std::to_string(in.casts.size()) + " casts of " +
                                      printable(o.profiles))
           << '\n';
    writeStatistics(io.out, o, pass.tallies(), pass.series(), pass.gaps());
    // The rename comes last, so RESULT.csv appears under its own name only after the runs and the
    // figure have succeeded.
    if (!o.output.empty() && !result.commit())
        return fail(io, "cannot write " + printable(o.output));
    return kSuccessExit;
}

}  // namespace

CommandRun declareEnsemble(CLI::App& app) {
    app.description(std::string(kEnsembleHelp));
    // The option callbacks keep references into this object, and the returned function shares its
    // ownership. The caller has to hold that function until parsing is done, or the callbacks
    // would write to freed memory.
    auto o = std::make_shared<EnsembleOptions>();
    declareOptions(app, *o);
    return [o](CommandIo& io) { return runEnsemble(*o, io); };
}

}  // namespace difmix::cli
