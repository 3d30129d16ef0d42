// Argument handling and the writers of `difmix export`.
#include "difmix/cli/export_command.h"

#include <vector>

#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_edits.h"
#include "difmix/cli/csv_table.h"
#include "difmix/cli/json_table.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/var_output.h"
#include "difmix/platform/cp437.h"

namespace difmix::cli {

namespace {

void declareExportOptions(CLI::App& app, ExportOptions& o) {
    prepareApp(app, o.help);
    app.add_option("VARFILE", o.varFile, "the VAR file");
    addCaseChoice(app, o.cases);
    app.add_option("--format", o.format, "csv or json")->check(CLI::IsMember({"csv", "json"}));
    app.add_option("-o,--output", o.outFile, "a new file for the table");
}

constexpr std::string_view kExportHelp =
    "Writes the typed cells (the cells the record keeps as typed), title, configuration and\n"
    "halt variable of the chosen cases (default: every case) of VARFILE (default: the file\n"
    "named in \"setup\", else kqzstuff.var) as a CSV or JSON table that `difmix import` reads\n"
    "back into the same records. A default cell a case does not have is written empty (CSV)\n"
    "or null (JSON). To standard output, or to the new file FILE. `difmix show` lists the\n"
    "derived sheet instead.\n";

struct ExportedCase {
    std::string title;  // UTF-8
    std::string configuration;
    std::string haltVariable;
    std::vector<std::pair<CellNo, std::string>> typed;  // ascending
};

std::string csvText(const std::vector<ExportedCase>& cases, const std::vector<CellNo>& columns) {
    std::string s = "title,configuration,haltvar";
    for (CellNo c : columns) s += "," + csvField(columnNameOf(c));
    s += '\n';
    for (const ExportedCase& e : cases) {
        s += csvField(e.title) + "," + e.configuration + "," + e.haltVariable;
        std::size_t k = 0;
        for (CellNo c : columns) {
            s += ',';
            while (k < e.typed.size() && e.typed[k].first < c) ++k;
            if (k < e.typed.size() && e.typed[k].first == c) s += csvField(e.typed[k].second);
        }
        s += '\n';
    }
    return s;
}

std::string jsonText(const std::vector<ExportedCase>& cases, const CellSet& defaults) {
    std::string s = "[";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ExportedCase& e = cases[i];
        s += i == 0 ? "\n" : ",\n";
        s += "  {\"title\": " + jsonString(e.title) +
             ", \"configuration\": " + jsonString(e.configuration) +
             ", \"haltvar\": " + jsonString(e.haltVariable) + ",\n   \"cells\": {";
        bool firstCell = true;
        std::size_t k = 0;
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const CellNo cell = static_cast<CellNo>(c);
            while (k < e.typed.size() && e.typed[k].first < cell) ++k;
            const bool typed = k < e.typed.size() && e.typed[k].first == cell;
            if (!typed && !defaults.contains(cell)) continue;
            s += firstCell ? "" : ", ";
            firstCell = false;
            s += jsonString(columnNameOf(cell)) + ": " +
                 (typed ? jsonString(e.typed[k].second) : std::string("null"));
        }
        s += "}}";
    }
    return s + (cases.empty() ? "]\n" : "\n]\n");
}

}  // namespace

std::variant<ExportOptions, std::string> parseExportOptions(CommandArgs args) {
    ExportOptions o;
    CLI::App app;
    declareExportOptions(app, o);
    if (auto error = parseArgs(app, args)) return *error;
    return o;
}

int runExport(CommandArgs args, CommandIo& io) {
    const std::string usage = usageLine("export", kExportUsage);
    auto parsed = parseExportOptions(args);
    std::optional<int> first, last;
    if (auto* o = std::get_if<ExportOptions>(&parsed)) {
        if (auto error = o->cases.resolve(first, last)) parsed = *error;
    }
    if (auto* message = std::get_if<std::string>(&parsed)) {
        io.err << "difmix export: " << *message << "; " << usage << '\n';
        return kFailureExit;
    }
    const ExportOptions& o = std::get<ExportOptions>(parsed);
    if (o.help) {
        io.out << usage << "\n\n" << kExportHelp;
        return kSuccessExit;
    }
    bool json = o.format == "json";
    if (o.format.empty() && o.outFile.size() >= 5) {
        std::string ext = o.outFile.substr(o.outFile.size() - 5);
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        json = ext == ".json";
    }

    VarFile file;
    ChosenCases chosen;
    const std::optional<std::string> varFile =
        o.varFile.empty() ? std::nullopt : std::optional<std::string>(o.varFile);
    if (auto error = openChosenCases(io.dir, varFile, first, last, file, chosen))
        return fail(io, *error);

    CellTable built;
    built.build();
    const CellSet defaults = built.independent();
    CellSet columnSet = defaults;
    std::vector<ExportedCase> cases;
    RecordBytes record{};
    for (int number = chosen.first; number <= chosen.last; ++number) {
        if (auto error = file.readCase(number - 1, record)) return fail(io, error->message);
        CellTable table = built;
        Config config;
        PreviousValues previous;
        if (decodeCase(record, table, config, previous) == RecordStatus::Corrupted)
            return fail(io, "case " + std::to_string(number) + " of " + printable(chosen.name) +
                                " is corrupted: its list of typed cells has no end within 70 "
                                "entries");
        ExportedCase e;
        e.title = cp437ToUtf8(table.title());
        e.configuration = config.letters();
        e.haltVariable = std::string(kCatalogue[table.haltVariable()].shortName);
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const CellNo cell = static_cast<CellNo>(c);
            if (table.state(cell) != CellState::Independent) continue;
            e.typed.emplace_back(cell, table.text(cell));
            columnSet.insert(cell);
        }
        cases.push_back(std::move(e));
    }
    std::vector<CellNo> columns;
    columnSet.forEach([&](int c) {
        if (c >= kFirstCell && c <= kLastCell) columns.push_back(static_cast<CellNo>(c));
    });
    const std::string text = json ? jsonText(cases, defaults) : csvText(cases, columns);
    if (!o.outFile.empty()) {
        if (auto message = writeWholeFile(inFolder(io.dir, o.outFile), o.outFile, text, true))
            return fail(io, *message);
        return kSuccessExit;
    }
    io.out << text;
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the table to standard output");
    return kSuccessExit;
}

}  // namespace difmix::cli
