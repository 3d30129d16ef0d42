// Argument handling and the combinations of `difmix sweep`.
#include "difmix/cli/sweep_command.h"

#include <charconv>
#include <limits>
#include <memory>

#include "difmix/base/text_util.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/var_output.h"
#include "difmix/engine/cell_edit.h"

namespace difmix::cli {

namespace {

// Turns each --vary text into a list of values for one cell and makes one case per combination of
// them. The options gathered here by declareSweep are read by runSweep once the command line is
// parsed. It checks the texts first, reads the source case, and then has sweptCase build each new
// record in memory. The file is written once, after the last record has succeeded, so a failing
// combination leaves it as it was. Without -o, the folder lock is taken before the existing bytes
// are read and lasts until the write is over.
struct SweepOptions {
    CaseOptions cases;  // the VAR file and the one case
    std::vector<std::string> vary;
    std::string outFile;
};

constexpr std::string_view kSweepHelp =
    "Makes a new case for every combination of the --vary values from case N of VARFILE (the\n"
    "last --vary varies fastest), each value typed into its cell as the spreadsheet would,\n"
    "and adds them after the last case of VARFILE, or writes them to the new file OUT. Each\n"
    "new title is the case's title, a blank, and NAME=VALUE for every varied cell as the\n"
    "cell shows it. FROM:TO:COUNT gives COUNT values evenly spaced from FROM to TO.\n"
    "On any error nothing is written and the status is 2.\n";

// A value of FROM:TO:COUNT as a cell would take it: the shortest decimal of six significant
// digits or fewer that fits the 9 characters of a cell's field.
std::string stepText(double v) {
    // Digits are given up one at a time until the text fits: -0.0123457 has ten characters, so
    // five digits are tried and give -0.012346.
    for (int digits = 6; digits >= 1; --digits) {
        char buf[32];
        // With six digits or fewer the longest text is like -1.23457e-308, 13 characters, so the
        // buffer is large enough and the error code needs no test.
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
        std::string s(buf, r.ptr);
        if (s.size() <= 9) return s;
    }
    return "0";
}

}  // namespace

std::variant<VariedCell, std::string> parseVary(std::string_view varyText) {
    const auto fail = [&](std::string why) -> std::variant<VariedCell, std::string> {
        return "--vary " + cli::quoted(varyText) + ": " + why;
    };
    // Only the first equals sign separates the name from the values.
    const auto eq = varyText.find('=');
    if (eq == std::string_view::npos) return fail("not NAME=V1,V2,... or NAME=FROM:TO:COUNT");
    std::string nameText(varyText.substr(0, eq));
    std::string list(varyText.substr(eq + 1));
    // A unit written after the list is moved to the name, so that parseColumnName meets a single
    // form: qt=0.5,1[m3/s] becomes qt[m3/s] and 0.5,1. A bracket already in the name leaves the
    // list as it is.
    if (nameText.find('[') == std::string::npos && list.ends_with(']')) {
        if (const auto open = list.rfind('['); open != std::string::npos) {
            nameText += list.substr(open);
            list.erase(open);
        }
    }
    auto name = parseColumnName(nameText);
    if (auto* error = std::get_if<std::string>(&name)) return fail(*error);
    const ColumnName& column = std::get<ColumnName>(name);
    if (column.kind != ColumnName::Kind::Cell) return fail("only cells can be varied");
    VariedCell v;
    v.cell = column.cell;
    v.unit = column.unit;
    v.varyText = std::string(varyText);

    const auto number = [](std::string_view text) { return typedNumber(tidyTypedText(text)); };
    // One colon anywhere in the list selects the range form, which then needs exactly two.
    if (list.find(':') != std::string::npos) {
        const auto c1 = list.find(':');
        const auto c2 = list.find(':', c1 + 1);
        if (c2 == std::string::npos || list.find(':', c2 + 1) != std::string::npos)
            return fail("FROM:TO:COUNT has three parts");
        const auto from = number(list.substr(0, c1));
        const auto to = number(list.substr(c1 + 1, c2 - c1 - 1));
        // The bound is the largest int, not the number of cases, so that a COUNT such as 40000 can
        // get the message about that number below.
        const auto count = positiveNumber(list.substr(c2 + 1), std::numeric_limits<int>::max());
        if (!from || !to) return fail("FROM and TO must be numbers");
        if (!count || *count < 2) return fail("COUNT must be a whole number of at least 2");
        if (*count > kMaxCases)
            return fail("COUNT " + std::to_string(*count) +
                        " is more than the 32768 cases a VAR file can hold");
        // Equal ends would repeat one value COUNT times and so make identical cases.
        if (*from == *to) return fail("FROM and TO are the same");
        // COUNT is at least 2 here, so the division by COUNT - 1 is never by zero. Both ends are
        // included: 0:1:5 gives 0, 0.25, 0.5, 0.75 and 1.
        for (int i = 0; i < *count; ++i)
            v.values.push_back(stepText(*from + (*to - *from) * i / (*count - 1)));
    } else {
        std::size_t start = 0;
        for (;;) {
            const auto comma = list.find(',', start);
            // After the last comma the length is computed from npos and is far too large; substr
            // cuts it at the end of the list.
            v.values.push_back(list.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // An empty list has by now produced one empty value. Testing for it here gives a clearer
        // message than the loop below would.
        if (list.empty()) return fail("an empty list of values");
    }
    for (const std::string& value : v.values) {
        if (removeBlanks(value).empty()) return fail("an empty value in the list");
        // Each value, computed ones included, is tried on edits that are then thrown away. A value
        // that addValue refuses is thus reported before runSweep opens any case.
        CaseEdits probe;
        if (auto error = addValue(probe, column, value, "")) return fail(*error);
    }
    return v;
}

std::optional<std::string> sweptTitle(std::string_view original, std::string_view varied) {
    if (varied.size() > kMaxTitle) return std::nullopt;
    // One place of the room is kept for the blank: a varied part of 10 characters leaves 50, so at
    // most 49 of the original are used. The test for 0 keeps the unsigned subtraction from
    // wrapping round.
    const std::size_t room = kMaxTitle - varied.size();
    std::string head(original.substr(0, room > 0 ? room - 1 : 0));
    while (!head.empty() && head.back() == ' ') head.pop_back();
    // With nothing left of the original, the varied part stands alone without a leading blank.
    if (head.empty()) return std::string(varied);
    return head + " " + std::string(varied);
}

namespace {

// The --vary cells in order, and the number of their combinations (the count stops once past
// the cases a VAR file holds); the message when a --vary is not one or a cell is varied twice.
std::optional<std::string> readVaried(const std::vector<std::string>& varyTexts,
                                      std::vector<VariedCell>& varied, long long& product) {
    product = 1;
    for (const std::string& varyText : varyTexts) {
        auto v = parseVary(varyText);
        if (auto* message = std::get_if<std::string>(&v)) return *message;
        // Cells are compared, not texts, so giving another unit does not allow the same cell a
        // second time.
        for (const VariedCell& w : varied)
            if (w.cell == std::get<VariedCell>(v).cell)
                return "--vary " + cli::quoted(varyText) + ": " + columnNameOf(w.cell) +
                       " is varied twice";
        varied.push_back(std::get<VariedCell>(std::move(v)));
        product *= static_cast<long long>(varied.back().values.size());
        // Stopping here keeps the product from growing towards overflow, but leaves later --vary
        // texts unread. The caller must therefore refuse a product above the limit before it uses
        // `varied`.
        if (product > kMaxCases) break;
    }
    return std::nullopt;
}

// The new case of one combination (`at`: the index of each varied cell's value): `original`
// with the values typed into their cells and a title naming them; the message when it cannot
// be made. `where` names the case swept.
std::variant<RecordBytes, std::string> sweptCase(const RecordBytes& original, CellNo currentCell,
                                                 const std::vector<VariedCell>& varied,
                                                 const std::vector<std::size_t>& at,
                                                 const std::string& where) {
    // Each combination starts from a new editor loaded with the original record, so no value typed
    // for one case carries over to the next.
    CaseEditor editor;
    if (!editor.load(original, currentCell))
        return where + " is corrupted: its list of typed cells has no end within 70 entries";
    // Copied now because setTitle later replaces the title in the same table.
    const std::string originalTitle = editor.table().title();
    CaseEdits edits;
    std::string combination;
    for (std::size_t k = 0; k < varied.size(); ++k) {
        CellAssignment a;
        a.cell = varied[k].cell;
        a.text = removeBlanks(varied[k].values[at[k]]);
        a.unit = varied[k].unit;
        // This text keeps the values as typed and serves the error messages, which may be needed
        // before the cells show anything.
        combination +=
            (combination.empty() ? "" : " ") + columnNameOf(a.cell) + "=" + varied[k].values[at[k]];
        edits.cells.push_back(std::move(a));
    }
    // A second loop is needed because the combination is complete only after the first; each
    // cell's message can then name all the values.
    for (CellAssignment& a : edits.cells) a.where = where + " with " + combination;
    if (auto message = editor.apply(edits, currentCell)) return *message;
    // Read from the table after the edits, so the title gives what the cells show, which may
    // differ from what was typed.
    std::string names;
    for (const VariedCell& v : varied)
        names +=
            (names.empty() ? "" : " ") + columnNameOf(v.cell) + "=" + editor.table().text(v.cell);
    const std::optional<std::string> title = sweptTitle(originalTitle, names);
    if (!title)
        return "the varied part of the title, " + cli::quoted(names) +
               ", is longer than the 60 characters of a title";
    editor.table().setTitle(*title);
    auto record = editor.record();
    if (auto* message = std::get_if<std::string>(&record))
        return where + " with " + combination + ": " + *message;
    return std::get<RecordBytes>(record);
}

int runSweep(const SweepOptions& o, CommandIo& io) {
    const std::string varFile = *o.cases.varFile;
    std::vector<VariedCell> varied;
    long long product = 1;
    // Done before any file is opened, so a mistake in a --vary text is reported first.
    if (auto message = readVaried(o.vary, varied, product)) return fail(io, *message);

    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);
    RecordBytes original{};
    // Case numbers start at 1, while readCase counts from 0.
    if (auto error = file.readCase(chosen.first - 1, original)) return fail(io, error->message);
    // Closed before the end of the run, where the same file may be written anew.
    file.close();

    const std::filesystem::path path = inFolder(io.dir, varFile);
    const bool toOut = !o.outFile.empty();
    const std::string outName = toOut ? o.outFile : varFile;
    const std::filesystem::path outPath = inFolder(io.dir, outName);
    // Declared at this level so that the lock outlives the block that takes it and still holds
    // during the write.
    FolderLock lock;
    std::string bytes;
    if (!toOut) {
        if (auto message = lockFolderOf(path, lock)) return fail(io, *message);
        if (auto message = readVarBytes(path, varFile, bytes)) return fail(io, *message);
    } else {
        std::error_code ec;
        // The link itself is examined, not its target, so a symbolic link that leads nowhere also
        // counts as existing.
        if (std::filesystem::exists(std::filesystem::symlink_status(outPath, ec)))
            return fail(io, printable(outName) + " exists already: -o names a new VAR file");
    }
    // With -o nothing was read, so this is 0 and the new cases are numbered from 1.
    const long long before = static_cast<long long>(bytes.size() / kRecordSize);
    // Must come before `varied` is used: past the limit readVaried stops early and the list may be
    // incomplete.
    if (product > kMaxCases)
        return fail(io, "the sweep makes more than the 32768 cases a VAR file can hold");
    // The cases already stored count too: 32760 of them and 10 new ones would make 32770.
    if (before + product > kMaxCases)
        return fail(io, "the sweep makes " + std::to_string(product) + " cases: " +
                            printable(outName) + " would hold " + std::to_string(before + product) +
                            ", more than the 32768 a VAR file can hold");

    const CellNo currentCell = chosen.setup ? chosen.setup->currentCell : kPdep;
    const std::string where = printable(varFile) + ": case " + std::to_string(chosen.first);
    // One index per varied cell, all starting at their first value.
    std::vector<std::size_t> at(varied.size(), 0);
    for (long long n = 0; n < product; ++n) {
        auto record = sweptCase(original, currentCell, varied, at, where);
        if (auto* message = std::get_if<std::string>(&record)) return fail(io, *message);
        const RecordBytes& r = std::get<RecordBytes>(record);
        bytes.append(r.begin(), r.end());
        // The next combination: the last --vary fastest.
        for (std::size_t k = varied.size(); k-- > 0;) {
            // Counts like an odometer: two cells with 2 and 3 values run through (0,0), (0,1),
            // (0,2), (1,0), (1,1), (1,2). A cell that has used its last value returns to 0 and the
            // one before it advances.
            if (++at[k] < varied[k].values.size()) break;
            at[k] = 0;
        }
    }
    if (auto message = writeWholeFile(outPath, outName, bytes, toOut)) return fail(io, *message);
    // The range follows from the count before: 12 stored cases and 6 new ones are reported as
    // 13..18.
    io.out << "difmix sweep: " << product << (product == 1 ? " case" : " cases") << " written to "
           << printable(outName) << " as cases " << before + 1 << ".." << before + product << '\n';
    return kSuccessExit;
}

}  // namespace

CommandRun declareSweep(CLI::App& app) {
    app.description(std::string(kSweepHelp));
    // Shared ownership keeps the options alive after this function returns, since the callbacks
    // and the returned command each hold a copy of the pointer.
    auto o = std::make_shared<SweepOptions>();
    addVarFileArgument(app, o->cases, true);
    addOneCase(app, o->cases, "the case to vary");
    // Each --vary is appended in the order given, and that order decides which cell varies
    // fastest.
    addValueOption(
        app, "--vary", "NAME=V1,V2,...|NAME=FROM:TO:COUNT", "the values of one cell",
        [o](const std::string& varyText) { o->vary.push_back(varyText); }, Given::EachTime)
        ->required();
    addValueOption(app, "-o,--output", "OUT.var", "a new VAR file for the cases",
                   [o](const std::string& name) {
                       // An empty name has to be refused here because runSweep takes an empty
                       // outFile to mean that -o was not given.
                       if (name.empty()) badValue("the output file name is empty");
                       o->outFile = name;
                   });
    return [o](CommandIo& io) { return runSweep(*o, io); };
}

}  // namespace difmix::cli
