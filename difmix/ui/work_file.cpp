// get-Work-file: choosing and opening another VAR file.
#include "difmix/ui/work_file.h"

#include <vector>

#include "difmix/base/keys.h"
#include "difmix/cases/workspace.h"
#include "difmix/platform/fatal.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/case_navigation.h"
#include "difmix/ui/fill_new_file.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/session.h"
#include "difmix/ui/startup.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {

// Asks for a name; the down-arrow key offers the "*.var" files of the folder in turn.
// Nothing when the user pressed Esc.
std::optional<std::string> askName(Session& session) {
    TextScreen& screen = session.screen;
    Backend& backend = session.console.backend();
    const std::vector<std::string> names = session.files.varFileNames();
    std::size_t shown = 0;
    std::string text = names.empty() ? std::string() : names.front();
    for (;;) {
        showMessage(session.console, false, kWorkFilePrompt);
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

void invalidName(Session& session) {
    waitMessage(session.console, false, kInvalidFileNameMessage);
    session.console.notes().add(kWorkFileRetryNote);
}

// Esc: the file in use is opened again as it is (its backup stays the one made when it was
// first opened, so that Discard still goes back to that state).
void reopenCurrent(Session& session) {
    Workspace& files = session.files;
    if (files.varFile().open(files.dir() / files.varFileName(), false) !=
        VarFile::OpenStatus::Opened)
        fatalExit(files.varFile().error().message.empty() ? "cannot open " + files.varFileName()
                                                          : files.varFile().error().message);
}

}  // namespace

void getWorkFile(Session& session, LoopState& state) {
    writeCurrentCase(session);
    session.files.closeVarFile();
    for (;;) {
        const std::optional<std::string> name = askName(session);
        if (!name) {
            reopenCurrent(session);
            return;
        }
        const Workspace::NameCheck check = isPlainFileName(*name)
                                               ? session.files.checkVarFileName(*name)
                                               : Workspace::NameCheck::Invalid;
        if (check == Workspace::NameCheck::NotVarFile)
            waitMessage(session.console, false, kNotVarFileMessage);
        if (check != Workspace::NameCheck::Existing && check != Workspace::NameCheck::New) {
            invalidName(session);
            continue;
        }
        const FileOutcome out =
            session.files.switchTo(*name, session.cells, session.config, session.engine.previous);
        switch (out.kind) {
            case FileOutcome::Kind::Ok:
                return;
            case FileOutcome::Kind::Failed:
                fatalExit(out.messages.empty() ? "cannot open " + *name : out.messages.front());
            case FileOutcome::Kind::NotVarFile:
                // It changed since it was checked: ask again.
                for (const std::string& m : out.messages) waitMessage(session.console, false, m);
                invalidName(session);
                continue;
            case FileOutcome::Kind::Corrupted:
            case FileOutcome::Kind::InUse:  // the folder stays locked: only at start-up
                for (const std::string& m : out.messages) waitMessage(session.console, false, m);
                state.quit = true;
                state.exitStatus = kStoppedExitCode;
                return;
        }
    }
}

}  // namespace difmix
