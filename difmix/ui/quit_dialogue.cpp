// The quit dialogue.
#include "difmix/ui/quit_dialogue.h"

#include <string>

#include "difmix/base/keys.h"
#include "difmix/cases/case_record.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

// Turns one or two key presses into a choice and carries it out on the case files. Discarding
// takes a second key, while saving acts at once. A step that fails on the files ends in failedStop
// with its message instead of a normal quit.
QuitChoice askQuit(Console& console) {
    const unsigned char key = waitMessage(console, false, kQuitQuestion);
    if (key == 'S' || key == keych::kSpace) return QuitChoice::Save;
    if (key != 'D') return QuitChoice::Return;
    const unsigned char confirm = waitMessage(console, false, kDiscardQuestion);
    return confirm == keych::kEsc ? QuitChoice::Return : QuitChoice::Discard;
}

After quitDialogue(const CaseFiles& cases, Console& console, CellNo currentCell) {
    switch (askQuit(console)) {
        case QuitChoice::Save:
            if (auto err =
                    cases.files.saveAndQuit(cases.cells, cases.config, cases.previous, currentCell))
                return failedStop(err->message);
            // The last chance to tell the user that typed cells did not fit into the record.
            if (const std::string full = recordFullMessage(cases.files.lastWriteReport());
                !full.empty())
                waitMessage(console, true, full);
            // Reached with or without the record message: the save has already succeeded, so that
            // message only informs and cannot cancel the quit.
            return After::Quit;
        case QuitChoice::Discard:
            if (auto err = cases.files.discardAndQuit()) return failedStop(err->message);
            return After::Quit;
        case QuitChoice::Return:
            break;
    }
    // Only the Return choice gets here; the files have not been touched.
    return After::Nothing;
}

}  // namespace difmix
