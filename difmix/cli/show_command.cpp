// Argument handling and the case loop of `difmix show`.
#include "difmix/cli/show_command.h"

#include <memory>

#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/command_options.h"
#include "difmix/cli/show_report.h"

namespace difmix::cli {

namespace {

struct ShowOptions {
    CaseOptions cases;
    ReportFormat format = ReportFormat::Text;
    std::string answers;  // keys for the engine's questions, in order
};

// A case that cannot be read ends the listing, while a corrupted one is listed with its message
// and the loop goes on.
int runShow(const ShowOptions& o, CommandIo& io) {
    // The setup file is only read: the name of the VAR file in use and the current cell.
    VarFile file;
    ChosenCases chosen;
    if (auto error = openChosenCases(io.dir, o.cases, file, chosen)) return fail(io, *error);
    const std::optional<SetupData>& setup = chosen.setup;
    const std::string& name = chosen.name;
    // Without a setup file there is no stored current cell, and kPdep takes its place.
    const CellNo currentCell = setup ? setup->currentCell : kPdep;
    const int count = chosen.count;
    const int first = chosen.first;
    const int last = chosen.last;

    // Made once, ahead of the loop, and handed to the shower, so the whole listing works with one
    // dialogue and not one per case.
    AnswerDialogue dialogue(o.answers);
    const std::unique_ptr<ReportWriter> writer = makeReportWriter(o.format, io.out);
    writer->begin({name, count});
    int status = kSuccessExit;
    RecordBytes record{};
    CaseShower shower(dialogue);
    for (int number = first; number <= last; ++number) {
        // Records are counted from 0 here, case numbers from 1. On failure the writer is ended
        // first, so that the listing is closed before the message is given.
        if (auto error = file.readCase(number - 1, record)) {
            writer->end();
            return fail(io, error->message);
        }
        const CaseView& view = shower.show(record, number, currentCell);
        std::string error;
        if (view.corrupted) {
            error = corruptedCaseMessage(number, name);
            // The failure status is kept to the end: later cases that are in order do not set it
            // back to success.
            status = fail(io, error);
        }
        writer->writeCase(view, error);
    }
    writer->end();
    // Output may sit in a buffer, so an error such as a full disk can show only after the flush.
    // The stream is therefore tested here, and a failure replaces the status of the cases.
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the listing to standard output");
    return status;
}

}  // namespace

CommandRun declareShow(CLI::App& app) {
    app.description(
        "Prints every cell 1..102 of the chosen cases of a VAR file (default: the\n"
        "file named in \"setup\", else kqzstuff.var; default: every case) as the\n"
        "spreadsheet shows it: number, short name, label, state, text and value in\n"
        "unit 1, then the notes and questions of the equations in order. Questions\n"
        "take the keys of --answers in order, then the answer of any other key.\n"
        "Nothing is written to any file.\n");
    // Shared by the callbacks and the returned function, which run after this function's own
    // variables are gone.
    auto o = std::make_shared<ShowOptions>();
    addVarFileArgument(app, o->cases);
    addCaseChoice(app, o->cases);
    addValueOption(
        app, "--format", "text|json|csv", "the form of the listing (default text)",
        [o](const std::string& value) {
            const auto f = reportFormatNamed(value);
            // badValue must not return, as the next statement reads `*f`, which is empty for an
            // unknown name.
            if (!f) badValue("--format must be text, json or csv, not " + cli::quoted(value));
            o->format = *f;
        });
    addValueOption(app, "--answers", "KEYS", "the keys that answer the questions, in order",
                   [o](const std::string& value) { o->answers = value; });
    return [o](CommandIo& io) { return runShow(*o, io); };
}

}  // namespace difmix::cli
