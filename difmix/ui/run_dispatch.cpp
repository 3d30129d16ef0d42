// The run dispatch and the two models' entries.
#include "difmix/ui/run_dispatch.h"

#include "difmix/base/keys.h"
#include "difmix/cases/case_record.h"
#include "difmix/nkg/run_nkg.h"
#include "difmix/td/td_run.h"
#include "difmix/ui/case_files.h"
#include "difmix/ui/case_navigation.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/run_output.h"
#include "difmix/ui/session.h"
#include "difmix/ui/sheet_screen.h"
#include "difmix/ui/show_case.h"
#include "difmix/ui/whole_number.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {

std::optional<std::string_view> tdCannotRun(const CellTable& table) {
    if (!tdCellsComplete(table)) return kIncompleteBlocks;
    return std::nullopt;
}

bool runTdModel(const CellTable& table, const Config& config, ModelRunIo& io) {
    TdRunIo td{io.out, io.messages, io.screen, io.control};
    return runTd(table, config, td).aborted;
}

std::string_view keyWait(const CellTable& table) {
    return tdCellsComplete(table) ? std::string_view(" ~<key~>") : std::string_view();
}

std::optional<std::string_view> nkgCannotRun(const CellTable& table) {
    // NKG is a multiport model: two ports are refused as well as one.
    if (!(table.value(kNp) > 2)) return kNkgPorts;
    return std::nullopt;
}

bool runNkgModel(const CellTable& table, const Config& config, ModelRunIo& io) {
    nkg::NkgRunIo run{io.out, io.messages, io.screen, io.control};
    nkg::runNkg(table, config, io.caseIndex, run);
    return false;  // NKG has no steps to interrupt
}

// NKG's own inputs decide whether it ran and wrote to the screen, not TD's: a case it ran on
// keeps its block (or its refusal) and the far field on the screen until a key.
std::string_view nkgWait(const CellTable& table) {
    const double decay = table.value(kDcay);
    if (table.isKnown(kDcay) && decay != 0) return kNkgDecayNote;
    if (!nkgCannotRun(table)) return " ~<key~>";
    return keyWait(table);
}

constexpr RunModel kTd{"TD", tdCannotRun, runTdModel, keyWait};
constexpr RunModel kNkg{"NKG", nkgCannotRun, runNkgModel, nkgWait};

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
        const std::string answer =
            ask(s, kDestinationPrompt, d.isScreen() ? std::string("console") : d.name(), escaped);
        if (escaped) return false;
        const std::string name = OutputDestination::nameOf(answer);
        // Text appended to the VAR file in use, the setup or the backup would ruin them.
        const bool ownFile = !name.empty() && name != OutputDestination::kPrinterName &&
                             isCaseFile(s.files.dir(), name, s.files.varFileName());
        if (!ownFile && d.open(name, s.files.dir())) return true;
        waitMessage(s.console, false, kAccessDenied);
    }
}

}  // namespace

const RunModel& tdModel() {
    return kTd;
}

const RunModel& nkgModel() {
    return kNkg;
}

RangeAnswer rangeOf(std::string_view answer, int current, int count) {
    const std::optional<long> n = parseWholeNumber(answer);
    if (!n || *n < current) return {current, true};
    return {static_cast<int>(std::min<long>(*n, count)), false};
}

After runModels(Session& s, LoopState& state, const RunModel& model) {
    Console& console = s.console;
    if (model.run == nullptr) {
        waitMessage(console, true, std::string(model.name) + std::string(kModelMissing));
        return After::ShowCase;
    }
    const CaseFiles cases = s.caseFiles();
    if (auto stop = writeCurrentCase(cases, console)) return *stop;
    const int first = s.files.caseIndex();
    bool escaped = false;
    const std::string answer = ask(s, kGoToCasePrompt, std::to_string(first + 1), escaped);
    if (escaped) return After::ShowCase;
    const RangeAnswer range = rangeOf(answer, first + 1, s.files.caseCount());
    if (range.invalid) waitMessage(console, false, kRangeInvalid);
    if (!chooseDestination(s)) return After::ShowCase;

    OutputDestination& destination = s.destination;
    OutputSink& out = destination.sink();
    SheetRunScreen screen(console, destination.screenLines());
    KeyboardRunControl control(console.backend());
    ModelRunIo io{out, s.dialogue, screen, control};
    bool failed = false;
    for (int index = first; index < range.last; ++index) {
        if (auto stop = loadCase(cases, console, index)) return *stop;
        io.caseIndex = index;
        showCase(s, state);
        writeStatusLine(s.screen, s.cells, s.currentCell, state.unitIndex, s.config,
                        s.files.varFileName());
        // Each run records the sheet it started from.
        if (!destination.isScreen()) {
            Backend& backend = console.backend();
            out.write(sheetDumpForRun(s.cells, s.config, backend.date(), backend.timeOfDay(),
                                      index + 1, s.files.caseCount(), s.currentCell,
                                      s.files.varFileName()));
            if ((failed = outputFailed(destination, console))) break;
        }
        if (const std::optional<std::string_view> refused = model.cannotRun(s.cells)) {
            waitMessage(console, false, *refused);
        } else if (model.run(s.cells, s.config, io)) {
            break;
        }
        out.line("");
        if (destination.isPrinter()) {
            out.write("\f");
        } else if (destination.isScreen()) {
            const std::string_view wait = model.screenWait(s.cells);
            if (!wait.empty()) waitMessageOnRow(console, kHelpRow, false, wait);
        }
        if ((failed = outputFailed(destination, console))) break;
        console.setColours(colour::kYellow, colour::kBlack);
        s.screen.fullWindow();
        s.screen.clrScr();
    }
    if (!failed) outputFailed(destination, console);
    if (const std::optional<std::string> m = destination.finishRun())
        waitMessage(console, true, *m);
    if (auto stop = loadCase(cases, console, first)) return *stop;
    return After::ShowCase;
}

}  // namespace difmix
