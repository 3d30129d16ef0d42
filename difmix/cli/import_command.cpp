// Argument handling and the case loop of `difmix import`.
#include "difmix/cli/import_command.h"

#include <memory>
#include <vector>

#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_edits.h"
#include "difmix/cli/case_table.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/profile_reader.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/var_output.h"
#include "difmix/udf/udf_reader.h"

namespace difmix::cli {

namespace {

// Turns a CSV or JSON table of cases into fixed-size records and puts them into a VAR file with a
// single write. The option callbacks that declareImport registers fill one shared ImportOptions,
// and the closure it returns hands that to runImport once parsing is over. runImport parses the
// table, lays the optional cast over every case, picks the target file, loads its old bytes when
// appending, and adds one record per case to a buffer in memory. Writing comes last, so an error
// in the table, the cast or a case returns while the target is still as it was.
struct ImportOptions {
    std::string table;
    std::string varFile;  // empty: the file the setup names, else kqzstuff.var
    bool append = false;
    // Empty means no cast: the ambient cells then come from the table alone.
    std::string profile;
    std::string format;  // empty: from the table's extension
};

// A given format wins over the name, so cases.csv with json is read as JSON. Otherwise only the
// last extension counts: a.json.CSV is CSV. A name with neither extension gives nullopt, which
// runImport reports as an error.
std::optional<TableFormat> formatOf(const std::string& format, const std::string& name) {
    if (format == "csv") return TableFormat::Csv;
    if (format == "json") return TableFormat::Json;
    std::string ext = std::filesystem::path(name).extension().string();
    // Lower-cases ASCII letters by hand, independent of the locale, so that .CSV and .Json match
    // too.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == ".csv") return TableFormat::Csv;
    if (ext == ".json") return TableFormat::Json;
    return std::nullopt;
}

// The default file name is spelled out here, while runImport takes it from kDefaultVarFileName;
// the two have to change together.
constexpr std::string_view kImportHelp =
    "Types the cases of TABLE into a new VAR file (default: the file named in \"setup\", else\n"
    "kqzstuff.var), as the spreadsheet would store them had they been typed there: each row\n"
    "(CSV) or object (JSON) starts from the default case, and each value is typed into its\n"
    "cell with the same tidying, unit conversion and zero guard, then the case is derived.\n"
    "An existing VAR file is refused unless --append, which adds the cases after its last.\n"
    "CSV: a header of short names (qt, np, pdep[ft], t[deg F], d1, ua1, ...), title,\n"
    "configuration and haltvar; an empty field empties the cell. JSON: an array of objects\n"
    "with the same names, or as `difmix export --format json` writes them.\n"
    "--profile CAST: a CSV cast (depth, temp, sal, density, current, amb conc) for the\n"
    "ambient table of every case, reduced to 10 rows when it has more.\n"
    "On any error nothing is written and the status is 2.\n";

// Each step either yields a value or returns fail with one message, and the steps go from reading
// to checking to writing. Keep anything that can fail above writeWholeFile.
int runImport(const ImportOptions& o, CommandIo& io) {
    const std::optional<TableFormat> format = formatOf(o.format, o.table);
    if (!format)
        return fail(io, "cannot tell the form of " + printable(o.table) +
                            ": name it .csv or .json, or give --format");

    // The table and the cast, every case checked, before anything is written.
    std::string error;
    const std::optional<std::string> text = readWholeFile(inFolder(io.dir, o.table), error);
    if (!text) return fail(io, error);
    auto read = readCaseTable(*text, *format);
    if (auto* message = std::get_if<std::string>(&read))
        return fail(io, printable(o.table) + ": " + *message);
    std::vector<TableCase> cases = std::move(std::get<std::vector<TableCase>>(read));
    // Without this stop an empty table would reach the end and report cases 1..0.
    if (cases.empty()) return fail(io, printable(o.table) + ": no cases in the table");

    if (!o.profile.empty()) {
        const std::optional<std::string> cast = readWholeFile(inFolder(io.dir, o.profile), error);
        if (!cast) return fail(io, error);
        auto profile = readProfile(*cast);
        if (auto* message = std::get_if<std::string>(&profile))
            return fail(io, printable(o.profile) + ": " + *message);
        const Profile& p = std::get<Profile>(profile);
        for (TableCase& c : cases) {
            // The cast replaces the table's ambient cells as a whole, so these go first; otherwise
            // a case could hold two assignments for one cell. The single range test relies on the
            // cells from the depth column to the concentration column being numbered without a
            // gap.
            std::erase_if(c.edits.cells, [](const CellAssignment& a) {
                return a.cell >= kDepthColumn.first && a.cell <= kConcColumn.last;
            });
            // Taken by copy because the same cast cells are given to every case. The prefix names
            // the cast, so that the position kept with the cell leads to that file and not to the
            // table.
            for (CellAssignment a : p.cells) {
                a.where = printable(o.profile) + ": " + a.where;
                c.edits.cells.push_back(std::move(a));
            }
        }
        // Only a note: it goes to the error stream and the import carries on.
        if (!p.reducedDepths.empty()) {
            std::string depths;
            for (const std::string& d : p.reducedDepths) depths += (depths.empty() ? "" : ", ") + d;
            io.err << "difmix import: " << printable(o.profile) << " has " << p.castRows
                   << " depths, more than the 10 rows of the ambient table: reduced to 10 rows "
                      "at the depths "
                   << depths << '\n';
        }
    }

    // The target is the -o name, else the one in the setup, else the default.
    const std::optional<SetupData> setup = readSetup(io.dir);
    const std::string name = !o.varFile.empty() ? o.varFile
                             : setup            ? setup->varFileName
                                                : std::string(kDefaultVarFileName);
    const std::filesystem::path path = inFolder(io.dir, name);
    std::string bytes;
    // Declared at function level, not inside the branch that takes it, so that it lives from
    // before the old bytes are read until after the new ones are written.
    FolderLock lock;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as an
    // existing file.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (exists && !o.append)
        return fail(io, printable(name) +
                            " exists already: give --append to add the cases "
                            "after its last one, or -o another name");
    // The lock comes before the read, so that the bytes extended below are those seen under it.
    // For a new file the buffer stays empty and the count before is 0.
    if (exists) {
        if (auto message = lockFolderOf(path, lock)) return fail(io, *message);
        if (auto message = readVarBytes(path, name, bytes)) return fail(io, *message);
    }
    const int before = static_cast<int>(bytes.size() / kRecordSize);
    // Exactly 32768 is allowed: 32767 stored cases take one more, but two more make 32769 and are
    // refused.
    if (before + static_cast<int>(cases.size()) > kMaxCases)
        return fail(io, printable(name) + " would hold " +
                            std::to_string(before + static_cast<int>(cases.size())) +
                            " cases, more than the 32768 a VAR file can hold");

    // A fresh editor for each case keeps the values of one row from carrying over into the next.
    for (const TableCase& c : cases) {
        CaseEditor editor;
        if (auto message = editor.apply(c.edits))
            return fail(io, printable(o.table) + ": " + *message);
        auto record = editor.record();
        // Here the case's position is put in front of the message; the message from apply above is
        // passed on without it.
        if (auto* message = std::get_if<std::string>(&record))
            return fail(io, printable(o.table) + ": " + c.where + ": " + *message);
        const RecordBytes& r = std::get<RecordBytes>(record);
        bytes.append(r.begin(), r.end());
    }
    // The buffer holds the old records followed by the new ones, so the whole file is written, not
    // just the addition.
    if (auto message = writeWholeFile(path, name, bytes, !exists)) return fail(io, *message);
    // With 2 cases before and 2 added the message says cases 3..4; with 1 added it says case 3.
    const int after = static_cast<int>(bytes.size() / kRecordSize);
    io.out << "difmix import: " << (after - before) << (after - before == 1 ? " case" : " cases")
           << " written to " << printable(name) << " as case"
           << (after - before == 1
                   ? " " + std::to_string(after)
                   : "s " + std::to_string(before + 1) + ".." + std::to_string(after))
           << '\n';
    return kSuccessExit;
}

}  // namespace

CommandRun declareImport(CLI::App& app) {
    app.description(std::string(kImportHelp));
    // The callbacks and the returned closure run after this function has returned, so each holds a
    // share of the options.
    auto o = std::make_shared<ImportOptions>();
    addValueOption(app, "TABLE", "", "the CSV or JSON table of cases",
                   [o](const std::string& name) {
                       if (name.empty()) badValue("no TABLE given");
                       o->table = name;
                   })
        ->required();
    addValueOption(app, "-o,--output", "VARFILE", "the VAR file to write",
                   [o](const std::string& name) {
                       // An empty name has to be refused here, since runImport takes an empty
                       // varFile to mean that -o was not given.
                       if (name.empty()) badValue("the output file name is empty");
                       o->varFile = name;
                   });
    // The flag is bound to a field inside the shared options, which the closures keep alive.
    addFlag(app, "--append", "add the cases after the last one of VARFILE", o->append);
    addValueOption(app, "--profile", "CAST", "a CSV cast for every case's ambient table",
                   [o](const std::string& name) { o->profile = name; });
    addValueOption(app, "--format", "csv|json", "the form of TABLE (default: its extension)",
                   [o](const std::string& value) {
                       // Without this check a misspelt form would fall through formatOf to the
                       // file's extension. The match is exact, so CSV in capitals is refused.
                       if (value != "csv" && value != "json")
                           badValue("--format must be csv or json, not " + cli::quoted(value));
                       o->format = value;
                   });
    return [o](CommandIo& io) { return runImport(*o, io); };
}

}  // namespace difmix::cli
