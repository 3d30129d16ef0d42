// The run dispatch of the sheet: the range and destination questions and the loop over the cases.
#include "difmix/ui/run_dispatch.h"

#include "difmix/base/keys.h"
#include "difmix/run/sheet_dump.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/case_files.h"
#include "difmix/ui/case_navigation.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/run_output.h"
#include "difmix/ui/session.h"
#include "difmix/ui/sheet_show_case.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {

// Runs one model over a range of cases and sends the output to a single destination. The current
// case is stored first, then the range and destination are asked for, and the loop loads, shows
// and runs each case in turn. Write errors are collected between steps and end the loop, after
// which the first case is loaded again. Cases pass through the session's one sheet, so the order
// of storing, loading and restoring matters.
std::string ask(Session& s, std::string_view prompt, std::string text, bool& escaped) {
    showMessage(s.console, false, prompt);
    TextScreen& screen = s.screen;
    Backend& backend = s.console.backend();
    const EditResult r =
        generalInput(screen, backend, std::move(text), [&] { writeClock(screen, backend); });
    escaped = r.keyCode == keych::kEsc;
    return r.text;
}

// A failed write to the destination stops the run: the message waits on the message line and
// the sheet goes on. True when it did.
bool outputFailed(OutputDestination& destination, Console& console) {
    // Taking the error also clears it, so one failure is told once and a later call returns false
    // unless another write fails.
    const std::optional<std::string> e = destination.takeWriteError();
    if (!e) return false;
    waitMessage(console, true, *e + " ~<key~>");
    return true;
}

// Asks for the destination until one is open; false on Esc.
bool chooseDestination(Session& s) {
    for (;;) {
        OutputDestination& d = s.destination;
        bool escaped = false;
        // The screen's name is empty, so the word "console" is offered in its place.
        const std::string answer =
            ask(s, kDestinationPrompt, d.isScreen() ? std::string("console") : d.name(), escaped);
        if (escaped) return false;
        const std::string name = OutputDestination::nameOf(answer);
        // The name is judged before open, which would already close the current destination and
        // create a missing file. After a refusal here the old destination is offered again; after
        // a failed open, "console" is.
        if (!ruinedByAppending(name, s.files.dir(), s.files.varFileName()) &&
            d.open(name, s.files.dir()))
            return true;
        waitMessage(s.console, false, kAccessDenied);
    }
}

}  // namespace

After runModels(Session& s, LoopState& state, const RunModel& model) {
    Console& console = s.console;
    const CaseFiles cases = s.caseFiles();
    // The loop loads cases over the sheet, so edits not yet stored would be lost without this.
    if (auto stop = writeCurrentCase(cases, console)) return *stop;
    // Counted from 0, while the user sees numbers from 1: index 0 is offered as case 1.
    const int first = s.files.caseIndex();
    bool escaped = false;
    const std::string answer = ask(s, kGoToCasePrompt, std::to_string(first + 1), escaped);
    if (escaped) return After::ShowCase;
    const RangeAnswer range = rangeOf(answer, first + 1, s.files.caseCount());
    // An invalid answer does not cancel the command. With case 2 current, the answer 1 shows this
    // message and then runs case 2 alone.
    if (range.invalid) waitMessage(console, false, kRangeInvalid);
    if (!chooseDestination(s)) return After::ShowCase;

    OutputDestination& destination = s.destination;
    OutputSink& out = destination.sink();
    SheetRunScreen screen(console, destination.screenLines());
    KeyboardRunControl control(console.backend());
    RunIo io{out, s.dialogue, screen, control};
    bool failed = false;
    // The last case number, counted from 1, serves as the exclusive end of indexes counted from 0:
    // from case 1 to 3 the indexes are 0, 1 and 2.
    for (int index = first; index < range.last; ++index) {
        if (auto stop = loadCase(cases, console, index)) return *stop;
        showCase(s, state);
        writeStatusLine(s.screen, s.cells, s.currentCell, state.unitIndex, s.config,
                        s.files.varFileName());
        // Each run records the sheet it started from.
        if (!destination.isScreen()) {
            Backend& backend = console.backend();
            out.write(sheetDumpForRun(s.cells, s.config, backend.date(), backend.timeOfDay(),
                                      index + 1, s.files.caseCount(), s.currentCell,
                                      s.files.varFileName()));
            // Checked before the model starts, so no time is spent on a table that cannot be
            // written.
            if ((failed = outputFailed(destination, console))) break;
        }
        if (const std::optional<std::string_view> refused = model.cannotRun(s.cells)) {
            // A refusal skips only this case's model; the range goes on with the next case.
            waitMessage(console, false, *refused);
        } else if (model.run(s.cells, s.config, index, io, {}).aborted) {
            // Leaves the whole range and skips the error check below, which is why one more
            // follows the loop.
            break;
        }
        out.line("");
        if (destination.isPrinter()) {
            out.write("\f");
        } else if (destination.isScreen()) {
            // The table has to be read before the clearing below wipes it.
            const std::string_view wait = model.screenWait(s.cells);
            if (!wait.empty()) waitMessageOnRow(console, kHelpRow, false, wait);
        }
        if ((failed = outputFailed(destination, console))) break;
        console.setColours(colour::kYellow, colour::kBlack);
        s.screen.fullWindow();
        s.screen.clrScr();
    }
    if (!failed) outputFailed(destination, console);
    // Called once after the loop, so the cases of a range reach the printer together, also when
    // the run was broken off.
    if (const std::optional<std::string> m = destination.finishRun())
        waitMessage(console, true, *m);
    // The sheet still holds the last case loaded; this brings back the one the command started
    // from.
    if (auto stop = loadCase(cases, console, first)) return *stop;
    return After::ShowCase;
}

}  // namespace difmix
