// Argument handling and the case loop of `difmix udf`.
#include "difmix/cli/udf_command.h"

#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/show_report.h"
#include "difmix/udf/udf_writer.h"

namespace difmix::cli {

std::variant<UdfOptions, std::string> parseUdfOptions(CommandArgs args) {
    UdfOptions o;
    bool chosen = false;
    bool onlyNames = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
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
        if (name == "--all") {
            if (value) return "--all takes no value";
        } else if (name == "--case" || name == "--cases" || name == "-o" || name == "--output") {
            if (!value) {
                if (i + 1 == args.size()) return std::string(name) + " needs a value";
                value = args[++i];
            }
        } else {
            return "unknown option " + quoted(arg);
        }
        if (name == "-o" || name == "--output") {
            if (o.outFile) return "-o given twice";
            if (value->empty()) return "the output file name is empty";
            o.outFile = std::string(*value);
            continue;
        }
        if (chosen) return "give only one of --case, --cases and --all";
        chosen = true;
        if (name == "--all") continue;
        if (name == "--case" || name == "--cases") {
            if (auto error = readCaseChoice(name, *value, o.firstCase, o.lastCase)) return *error;
        }
    }
    return o;
}

int runUdf(CommandArgs args, CommandIo& io) {
    const std::string usage = usageLine("udf", kUdfUsage);
    auto parsed = parseUdfOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        io.err << "difmix udf: " << *message << "; " << usage << '\n';
        return kFailureExit;
    }
    const UdfOptions& o = std::get<UdfOptions>(parsed);
    if (o.help) {
        io.out << usage << "\n\n"
               << "Writes the chosen cases of a VAR file (default: the file named in \"setup\",\n"
               << "else kqzstuff.var; default: every case) as universal data file lines, each\n"
               << "case derived as the spreadsheet shows it, lines ended by CR LF: to standard\n"
               << "output, or appended to FILE (created when missing). The VAR file is only\n"
               << "read; nothing is written when a case cannot be read.\n";
        return kSuccessExit;
    }

    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.varFile, o.firstCase, o.lastCase, file, chosen))
        return fail(io, *error);
    const std::optional<SetupData>& setup = chosen.setup;
    const std::string& name = chosen.name;
    const CellNo currentCell = setup ? setup->currentCell : kPdep;
    const int first = chosen.first;
    const int last = chosen.last;

    // Every case first, so that a case that cannot be read leaves no partial file behind.
    std::string text;
    AnswerDialogue dialogue;
    RecordBytes record{};
    for (int number = first; number <= last; ++number) {
        if (auto error = file.readCase(number - 1, record)) return fail(io, error->message);
        CellTable table;
        table.build();
        Config config;
        Engine engine(table, dialogue);
        if (loadAndDerive(record, table, config, engine, currentCell) == RecordStatus::Corrupted) {
            return fail(io, "case " + std::to_string(number) + " of " + printable(name) +
                                " is corrupted: its list of typed cells has no end within 70 "
                                "entries");
        }
        text += udfCaseText(table, config);
    }
    if (o.outFile) {
        std::filesystem::path out(*o.outFile);
        if (out.is_relative()) out = io.dir / out;
        if (auto error = appendToFile(out, text)) return fail(io, *error);
        return kSuccessExit;
    }
    io.out << text;
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the cases to standard output");
    return kSuccessExit;
}

}  // namespace difmix::cli
