// Argument handling and the case loop of `difmix udf`.
#include "difmix/cli/udf_command.h"

#include <memory>

#include "difmix/cases/case_file_guard.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/show_report.h"
#include "difmix/udf/udf_writer.h"

namespace difmix::cli {

namespace {

// Why UDF text must not be appended to a file: it would ruin one of the case files.
std::optional<std::string> refusedOutput(CaseFileKind kind) {
    // Each text completes the sentence that runUdf begins with "cannot write FILE: ".
    switch (kind) {
        case CaseFileKind::VarFileInUse:
            return "is the VAR file itself";
        case CaseFileKind::CaseRecords:
            return "is a VAR file";
        case CaseFileKind::Setup:
            return "is the setup file";
        case CaseFileKind::Backup:
            return "is the backup of the VAR file";
        // The one kind listed that permits the write; it leads to the empty result below.
        case CaseFileKind::None:
            break;
    }
    return std::nullopt;
}

struct UdfOptions {
    CaseOptions cases;
    std::optional<std::string> outFile;  // appended to; else standard output
};

// Settles the cases and the output path first, then collects the text of all chosen cases and
// writes it in one step at the end.
int runUdf(const UdfOptions& o, CommandIo& io) {
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);
    const std::optional<SetupData>& setup = chosen.setup;
    const std::string& name = chosen.name;
    // Without a setup the current cell is taken to be kPdep.
    const CellNo currentCell = setup ? setup->currentCell : kPdep;
    const int first = chosen.first;
    const int last = chosen.last;

    std::filesystem::path outPath;
    if (o.outFile) {
        outPath = *o.outFile;
        // Both this path and the VAR file's are resolved against the command's folder, not the
        // process's current one, so that the check below compares like with like.
        if (outPath.is_relative()) outPath = io.dir / outPath;
        std::filesystem::path varPath(name);
        if (varPath.is_relative()) varPath = io.dir / varPath;
        // Checked before any case is read and long before the append, so a refused file is left
        // untouched.
        if (auto why = refusedOutput(caseFileAt(outPath, varPath, io.dir)))
            return fail(io, "cannot write " + printable(*o.outFile) + ": " + *why);
    }

    // Every case first, so that a case that cannot be read leaves no partial file behind.
    std::string text;
    // One dialogue serves the whole run, whereas the table, configuration and engine are made anew
    // for each case so that nothing derived for one reaches the next.
    AnswerDialogue dialogue;
    RecordBytes record{};
    for (int number = first; number <= last; ++number) {
        // The numbers shown to the user start at 1 and the file's at 0, so case 1 is read as 0.
        if (auto error = file.readCase(number - 1, record)) return fail(io, error->message);
        CellTable table;
        table.build();
        Config config;
        Engine engine(table, dialogue);
        // Only a corrupted record ends the run; with any other status the case is still written.
        if (loadAndDerive(record, table, config, engine, currentCell) == RecordStatus::Corrupted) {
            return fail(io, corruptedCaseMessage(number, name));
        }
        text += udfCaseText(table, config);
    }
    if (o.outFile) {
        if (auto error = appendToFile(outPath, text, printable(*o.outFile)))
            return fail(io, *error);
        return kSuccessExit;
    }
    io.out << text;
    // Output may sit in a buffer, so a failed write might show only after the flush. The stream is
    // therefore tested afterwards, and success is not reported for lost text.
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the cases to standard output");
    return kSuccessExit;
}

}  // namespace

CommandRun declareUdf(CLI::App& app) {
    app.description(
        "Writes the chosen cases of a VAR file (default: the file named in \"setup\",\n"
        "else kqzstuff.var; default: every case) as universal data file lines, each\n"
        "case derived as the spreadsheet shows it, lines ended by CR LF: to standard\n"
        "output, or appended to FILE (created when missing). The VAR file is only\n"
        "read; nothing is written when a case cannot be read. FILE is never one of the\n"
        "case files: the VAR file read, another VAR file, \"setup\" or the backup\n"
        "oldexn.va, whatever name leads to them.\n");
    // Held by shared pointer because the option callbacks and the returned command use it after
    // this function has ended.
    auto o = std::make_shared<UdfOptions>();
    addVarFileArgument(app, o->cases);
    addCaseChoice(app, o->cases);
    addValueOption(app, "-o,--output", "FILE", "append the lines to FILE",
                   [o](const std::string& value) {
                       // An empty name would count as given, and joined to the command's folder it
                       // would name the folder itself.
                       if (value.empty()) badValue("the output file name is empty");
                       o->outFile = value;
                   });
    return [o](CommandIo& io) { return runUdf(*o, io); };
}

}  // namespace difmix::cli
