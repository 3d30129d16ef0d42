// Argument handling and the writers of `difmix export`.
#include "difmix/cli/export_command.h"

#include <memory>
#include <vector>

#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_edits.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/csv_table.h"
#include "difmix/cli/json_table.h"
#include "difmix/cli/json_writer.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/var_output.h"
#include "difmix/platform/cp437.h"

namespace difmix::cli {

namespace {

struct ExportOptions {
    CaseOptions cases;
    std::string format;  // empty: from the output's extension, else csv
    std::string outFile;
};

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
    // Both writers walk this list once beside the ascending cells, so the order must hold; an
    // entry out of order would be passed over.
    std::vector<std::pair<CellNo, std::string>> typed;  // ascending
};

// Every row gets the same columns, including cells that only some of the cases have typed. The
// columns must ascend, because the position in the typed cells only moves forward.
std::string csvText(const std::vector<ExportedCase>& cases, const std::vector<CellNo>& columns) {
    std::string s = "title,configuration,haltvar";
    for (CellNo c : columns) s += "," + csvField(columnNameOf(c));
    s += '\n';
    for (const ExportedCase& e : cases) {
        s += csvField(e.title) + "," + e.configuration + "," + e.haltVariable;
        std::size_t k = 0;
        for (CellNo c : columns) {
            // The comma is written whether or not the case has the cell. With columns 3, 5, 7 and
            // typed cells 3 and 7, the field for 5 stays empty.
            s += ',';
            while (k < e.typed.size() && e.typed[k].first < c) ++k;
            if (k < e.typed.size() && e.typed[k].first == c) s += csvField(e.typed[k].second);
        }
        s += '\n';
    }
    return s;
}

// Unlike the CSV table there are no shared columns: each case lists its own typed cells and the
// defaults it lacks as null.
std::string jsonText(const std::vector<ExportedCase>& cases, const CellSet& defaults) {
    std::string s;
    JsonText j(s);
    j.raw("[");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ExportedCase& e = cases[i];
        j.raw(i == 0 ? "\n" : ",\n");
        j.raw("  {").key("title").name(e.title);
        j.raw(", ").key("configuration").text(e.configuration);
        j.raw(", ").key("haltvar").text(e.haltVariable).raw(",\n   ").key("cells").raw("{");
        bool firstCell = true;
        std::size_t k = 0;
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const CellNo cell = static_cast<CellNo>(c);
            while (k < e.typed.size() && e.typed[k].first < cell) ++k;
            const bool typed = k < e.typed.size() && e.typed[k].first == cell;
            // A cell that is neither typed nor a default is left out of this case even if another
            // case has it.
            if (!typed && !defaults.contains(cell)) continue;
            j.raw(firstCell ? "" : ", ");
            firstCell = false;
            j.text(columnNameOf(cell)).raw(": ");
            if (typed)
                j.text(e.typed[k].second);  // the cell's text, code page 437 as the sheet's
            else
                j.null();
        }
        j.raw("}}");
    }
    // Without cases the bracket closes on the same line and gives an empty array.
    j.raw(cases.empty() ? "]\n" : "\n]\n");
    return s;
}

int runExport(const ExportOptions& o, CommandIo& io) {
    bool json = o.format == "json";
    // An explicit format wins over the file name. The length check keeps size() - 5 from wrapping
    // round, and the ending is compared without regard to case, so OUT.JSON gives JSON and any
    // other ending gives CSV.
    if (o.format.empty() && o.outFile.size() >= 5) {
        std::string ext = o.outFile.substr(o.outFile.size() - 5);
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        json = ext == ".json";
    }

    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);

    // The table is built once and copied for each case, so cells decoded from one case cannot
    // remain in the next.
    CellTable built;
    built.build();
    // The defaults are the independent cells of the table before any case has been decoded into
    // it.
    const CellSet defaults = built.independent();
    CellSet columnSet = defaults;
    std::vector<ExportedCase> cases;
    RecordBytes record{};
    // Case numbers count from 1 with both ends included, while readCase counts from 0: case 3 is
    // record 2.
    for (int number = chosen.first; number <= chosen.last; ++number) {
        if (auto error = file.readCase(number - 1, record)) return fail(io, error->message);
        CellTable table = built;
        Config config;
        PreviousValues previous;
        // One corrupted case ends the whole export. Output starts only after the loop, so no
        // partial table is written.
        if (decodeCase(record, table, config, previous) == RecordStatus::Corrupted)
            return fail(io, corruptedCaseMessage(number, chosen.name));
        ExportedCase e;
        e.title = cp437ToUtf8(table.title());
        e.configuration = config.letters();
        e.haltVariable = std::string(kCatalogue[table.haltVariable()].shortName);
        for (int c = kFirstCell; c <= kLastCell; ++c) {
            const CellNo cell = static_cast<CellNo>(c);
            // Only independent cells are exported; the others are derived and would not belong in
            // a table meant to be read back as typed cells.
            if (table.state(cell) != CellState::Independent) continue;
            e.typed.emplace_back(cell, table.text(cell));
            // A cell typed in a single case thereby becomes a column for all of them.
            columnSet.insert(cell);
        }
        cases.push_back(std::move(e));
    }
    std::vector<CellNo> columns;
    // Numbers outside the cell range are dropped before they can be used to look up a column name.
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
    // A failure of buffered output may show only at the flush, so the check follows it.
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the table to standard output");
    return kSuccessExit;
}

}  // namespace

CommandRun declareExport(CLI::App& app) {
    app.description(std::string(kExportHelp));
    // The option handlers and the returned function share this one object. They run after this
    // function has returned, so it must outlive the call, and parsing has to fill it before
    // runExport reads it.
    auto o = std::make_shared<ExportOptions>();
    addVarFileArgument(app, o->cases);
    addCaseChoice(app, o->cases);
    addValueOption(app, "--format", "csv|json",
                   "the form of the table (default: FILE's extension, else csv)",
                   [o](const std::string& value) {
                       if (value != "csv" && value != "json")
                           badValue("--format must be csv or json, not " + cli::quoted(value));
                       o->format = value;
                   });
    addValueOption(app, "-o,--output", "FILE", "a new file for the table",
                   [o](const std::string& name) {
                       // To runExport an empty name means standard output, so an empty one given
                       // explicitly is reported instead.
                       if (name.empty()) badValue("the output file name is empty");
                       o->outFile = name;
                   });
    return [o](CommandIo& io) { return runExport(*o, io); };
}

}  // namespace difmix::cli
