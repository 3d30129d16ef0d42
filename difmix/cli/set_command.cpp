// Argument handling and the case loop of `difmix set`.
#include "difmix/cli/set_command.h"

#include <memory>

#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_edits.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/var_output.h"

namespace difmix::cli {

namespace {

// Filled by the option callbacks while the command line is parsed, and read by runSet afterwards.
struct SetOptions {
    CaseOptions cases;
    std::vector<std::string> assignments;
};

constexpr std::string_view kSetHelp =
    "Changes the chosen cases of VARFILE as the spreadsheet would: each NAME=VALUE is typed\n"
    "into its cell (pdep=60[ft] or pdep[ft]=60 in another unit, NAME= empties the cell), and\n"
    "title=..., configuration=ATVO0 and haltvar=NAME set the case's own settings. Then each\n"
    "case is derived. A value that conflicts with the typed cells it would be derived from is\n"
    "an error. The file is rewritten whole: on any error it stays as it was (status 2).\n";

}  // namespace

// Works on the texts alone and touches no file. It stops at the first bad item, and the message
// quotes that item as it was typed.
std::variant<CaseEdits, std::string> editsOfAssignments(const std::vector<std::string>& list) {
    CaseEdits edits;
    std::vector<ColumnName> seen;
    for (const std::string& item : list) {
        // The first equals sign splits the item, so a value may hold more of them: `title=a=b`
        // sets the title `a=b`.
        const auto eq = item.find('=');
        if (eq == std::string::npos) return cli::quoted(item) + " is not NAME=VALUE";
        auto name = parseColumnName(item.substr(0, eq));
        if (auto* error = std::get_if<std::string>(&name)) return cli::quoted(item) + ": " + *error;
        ColumnName column = std::get<ColumnName>(name);
        // Only cells without a unit in the name are looked at, so a title that ends in a bracket
        // is kept whole. In `pdep[ft]=60[m]` the `[m]` stays part of the value for addValue to
        // judge.
        std::string value = item.substr(eq + 1);
        // pdep=60[ft]: the unit after the value.
        if (column.kind == ColumnName::Kind::Cell && column.unit.empty() && value.ends_with(']')) {
            if (const auto open = value.rfind('['); open != std::string::npos) {
                // The name is parsed again with the unit moved to it: `pdep=60[ft]` becomes the
                // name `pdep[ft]` and the value `60`.
                auto withUnit = parseColumnName(item.substr(0, eq) + value.substr(open));
                if (auto* error = std::get_if<std::string>(&withUnit))
                    return cli::quoted(item) + ": " + *error;
                column = std::get<ColumnName>(withUnit);
                value = value.substr(0, open);
            }
        }
        // Units do not count in the comparison, so `pdep=60` and `pdep[ft]=200` are the same name.
        // Settings other than cells are compared by kind alone.
        for (const ColumnName& s : seen)
            if (s.kind == column.kind &&
                (s.kind != ColumnName::Kind::Cell || s.cell == column.cell))
                return cli::quoted(item) + ": the same name is given twice";
        seen.push_back(column);
        if (auto error = addValue(edits, column, value, cli::quoted(item)))
            return cli::quoted(item) + ": " + *error;
    }
    return edits;
}

namespace {

// Checks the assignments before any file is opened, changes all chosen cases in memory and writes
// once at the end.
int runSet(const SetOptions& o, CommandIo& io) {
    needCaseChoice(o.cases);
    const std::string varFile = *o.cases.varFile;
    auto edits = editsOfAssignments(o.assignments);
    if (auto* message = std::get_if<std::string>(&edits)) return fail(io, *message);

    const std::filesystem::path path = inFolder(io.dir, varFile);
    // Declared at this level so that it lives until the function returns, past the write at the
    // end.
    FolderLock lock;
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);
    // The file was opened only to settle the choice of cases and the setup. Its contents are read
    // afresh once the lock is held, so the rewrite starts from those bytes.
    file.close();
    if (auto message = lockFolderOf(path, lock)) return fail(io, *message);
    std::string bytes;
    if (auto message = readVarBytes(path, varFile, bytes)) return fail(io, *message);
    const CellNo currentCell = chosen.setup ? chosen.setup->currentCell : kPdep;

    for (int number = chosen.first; number <= chosen.last; ++number) {
        // Case numbers start at 1 and records at 0, so case 3 begins at 2 * kRecordSize. The cast
        // comes first so that the product is computed as a size and not as an int.
        const std::size_t at = static_cast<std::size_t>(number - 1) * kRecordSize;
        RecordBytes record{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, record.begin());
        const std::string where = printable(varFile) + ": case " + std::to_string(number);
        CaseEditor editor;
        if (!editor.load(record, currentCell))
            return fail(io, where +
                                " is corrupted: its list of typed cells has no end within "
                                "70 entries");
        // The same edits go into each case. A failure in a later case returns before the write, so
        // changes already made to earlier cases are dropped with the buffer.
        if (auto message = editor.apply(std::get<CaseEdits>(edits), currentCell))
            return fail(io, where + ": " + *message);
        auto changed = editor.record();
        if (auto* message = std::get_if<std::string>(&changed))
            return fail(io, where + ": " + *message);
        const RecordBytes& r = std::get<RecordBytes>(changed);
        // The new record has the length of the old one, so the bytes of the other cases keep their
        // places.
        std::copy(r.begin(), r.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (auto message = writeWholeFile(path, varFile, bytes, false)) return fail(io, *message);
    io.out << "difmix set: "
           << (chosen.first == chosen.last
                   ? "case " + std::to_string(chosen.first)
                   : "cases " + std::to_string(chosen.first) + ".." + std::to_string(chosen.last))
           << " of " << printable(varFile) << " changed\n";
    return kSuccessExit;
}

}  // namespace

// The options are held by a shared pointer because the callback and the returned function both use
// them after this function has returned.
CommandRun declareSet(CLI::App& app) {
    app.description(std::string(kSetHelp));
    auto o = std::make_shared<SetOptions>();
    addVarFileArgument(app, o->cases, true);
    addCaseChoice(app, o->cases, true);
    addValueOption(
        app, "ASSIGNMENTS", "NAME=VALUE", "NAME=VALUE, NAME[unit]=VALUE or NAME=VALUE[unit]",
        [o](const std::string& item) { o->assignments.push_back(item); }, Given::Many)
        ->required();
    return [o](CommandIo& io) { return runSet(*o, io); };
}

}  // namespace difmix::cli
