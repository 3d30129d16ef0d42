// get-Work-file: choosing and opening another VAR file.
#include "difmix/ui/work_file.h"

#include <vector>

#include "difmix/base/keys.h"
#include "difmix/cases/workspace.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/fill_new_file.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {

// Asks for a name; the down-arrow key offers the "*.var" files of the folder in turn.
// Nothing when the user pressed Esc.
std::optional<std::string> askName(const Workspace& files, Console& console) {
    TextScreen& screen = console.screen();
    Backend& backend = console.backend();
    const std::vector<std::string> names = files.varFileNames();
    std::size_t shown = 0;
    std::string text = names.empty() ? std::string() : names.front();
    for (;;) {
        showMessage(console, false, kWorkFilePrompt);
        const EditResult r =
            generalInput(screen, backend, text, [&] { writeClock(screen, backend); });
        if (r.keyCode == keych::kEsc) return std::nullopt;
        if (r.keyCode != keycode::kCellDown) return r.text;
        if (!names.empty()) {
            shown = (shown + 1) % names.size();
            text = names[shown];
        }
    }
}

void invalidName(Console& console) {
    waitMessage(console, false, kInvalidFileNameMessage);
    console.notes().add(kWorkFileRetryNote);
}

// Esc: the file in use is opened again as it is (its backup stays the one made when it was
// first opened, so that Discard still goes back to that state).
std::optional<Stop> reopenCurrent(Workspace& files) {
    VarFile& var = files.varFile();
    if (var.open(files.dir() / files.varFileName(), false) == VarFile::OpenStatus::Opened)
        return std::nullopt;
    return failedStop(var.error().message.empty() ? "cannot open " + files.varFileName()
                                                  : var.error().message);
}

}  // namespace

After getWorkFile(const CaseFiles& cases, Console& console) {
    if (auto stop = writeCurrentCase(cases, console)) return *stop;
    Workspace& files = cases.files;
    files.closeVarFile();
    for (;;) {
        const std::optional<std::string> name = askName(files, console);
        if (!name) {
            if (auto stop = reopenCurrent(files)) return *stop;
            return After::ShowCase;
        }
        const Workspace::NameCheck check =
            isPlainFileName(*name) ? files.checkVarFileName(*name) : Workspace::NameCheck::Invalid;
        if (check == Workspace::NameCheck::NotVarFile)
            waitMessage(console, false, kNotVarFileMessage);
        if (check != Workspace::NameCheck::Existing && check != Workspace::NameCheck::New) {
            invalidName(console);
            continue;
        }
        const FileOutcome out = files.switchTo(*name, cases.cells, cases.config, cases.previous);
        switch (out.kind) {
            case FileOutcome::Kind::Ok:
                return After::ShowCase;
            case FileOutcome::Kind::NotVarFile:
                // It changed since it was checked: ask again.
                for (const std::string& m : out.messages) waitMessage(console, false, m);
                invalidName(console);
                continue;
            case FileOutcome::Kind::Failed:
            case FileOutcome::Kind::Corrupted:
            case FileOutcome::Kind::InUse:  // the folder stays locked: only at start-up
                return stopFor(out, console);
        }
    }
}

}  // namespace difmix
