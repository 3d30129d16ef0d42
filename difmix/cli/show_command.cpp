// Argument handling and the case loop of `difmix show`.
#include "difmix/cli/show_command.h"

#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_view.h"

namespace difmix::cli {

namespace {}  // namespace

std::variant<ShowOptions, std::string> parseShowOptions(CommandArgs args) {
    ShowOptions o;
    bool chosen = false;  // one of --case, --cases, --all
    bool formatGiven = false;
    bool answersGiven = false;
    bool onlyNames = false;  // after "--" everything is a file name
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (onlyNames || !arg.starts_with('-') || arg == "-") {
            if (o.varFile) return "more than one VAR file given: " + quoted(arg);
            // An empty name would open the working folder itself.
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
        // "--name value" and "--name=value" alike.
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool takesValue =
            name == "--case" || name == "--cases" || name == "--format" || name == "--answers";
        if (name == "--all") {
            if (value) return "--all takes no value";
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
        if (name == "--case" || name == "--cases") {
            if (auto error = readCaseChoice(name, *value, o.firstCase, o.lastCase)) return *error;
        } else if (name == "--format") {
            if (formatGiven) return "--format given twice";
            formatGiven = true;
            const auto f = reportFormatNamed(*value);
            if (!f) return "--format must be text, json or csv, not " + quoted(*value);
            o.format = *f;
        } else {
            if (answersGiven) return "--answers given twice";
            answersGiven = true;
            o.answers = std::string(*value);
        }
    }
    return o;
}

int runShow(CommandArgs args, CommandIo& io) {
    const std::string usage = usageLine("show", kShowUsage);
    auto parsed = parseShowOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        io.err << "difmix show: " << *message << "; " << usage << '\n';
        return kFailureExit;
    }
    const ShowOptions& o = std::get<ShowOptions>(parsed);
    if (o.help) {
        io.out << usage << "\n\n"
               << "Prints every cell 1..102 of the chosen cases of a VAR file (default: the\n"
               << "file named in \"setup\", else kqzstuff.var; default: every case) as the\n"
               << "spreadsheet shows it: number, short name, label, state, text and value in\n"
               << "unit 1, then the notes and questions of the equations in order. Questions\n"
               << "take the keys of --answers in order, then the answer of any other key.\n"
               << "Nothing is written to any file.\n";
        return kSuccessExit;
    }

    // The setup file is only read: the name of the VAR file in use and the current cell.
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.varFile, o.firstCase, o.lastCase, file, chosen))
        return fail(io, *error);
    const std::optional<SetupData>& setup = chosen.setup;
    const std::string& name = chosen.name;
    const CellNo currentCell = setup ? setup->currentCell : kPdep;
    const int count = chosen.count;
    const int first = chosen.first;
    const int last = chosen.last;

    AnswerDialogue dialogue(o.answers);
    const std::unique_ptr<ReportWriter> writer = makeReportWriter(o.format, io.out);
    writer->begin({name, count});
    int status = kSuccessExit;
    RecordBytes record{};
    CaseShower shower(dialogue);
    for (int number = first; number <= last; ++number) {
        if (auto error = file.readCase(number - 1, record)) {
            writer->end();
            return fail(io, error->message);
        }
        const CaseView& view = shower.show(record, number, currentCell);
        std::string error;
        if (view.corrupted) {
            error = "case " + std::to_string(number) + " of " + printable(name) +
                    " is corrupted: its list of typed cells has no end within 70 entries";
            status = fail(io, error);
        }
        writer->writeCase(view, error);
    }
    writer->end();
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the listing to standard output");
    return status;
}

}  // namespace difmix::cli
