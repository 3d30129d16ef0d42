// The quit dialogue.
#include "difmix/ui/quit_dialogue.h"

#include <string>

#include "difmix/base/keys.h"
#include "difmix/cases/case_record.h"
#include "difmix/platform/fatal.h"
#include "difmix/ui/session.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

QuitChoice askQuit(Console& console) {
    const unsigned char key = waitMessage(console, false, kQuitQuestion);
    if (key == 'S' || key == keych::kSpace) return QuitChoice::Save;
    if (key != 'D') return QuitChoice::Return;
    const unsigned char confirm = waitMessage(console, false, kDiscardQuestion);
    return confirm == keych::kEsc ? QuitChoice::Return : QuitChoice::Discard;
}

bool quitDialogue(Session& session) {
    switch (askQuit(session.console)) {
        case QuitChoice::Save:
            if (auto err = session.files.saveAndQuit(session.cells, session.config,
                                                     session.engine.previous, session.currentCell))
                fatalExit(err->message);
            // The last chance to tell the user that typed cells did not fit into the record.
            if (const std::string full = recordFullMessage(session.files.lastWriteReport());
                !full.empty())
                waitMessage(session.console, true, full);
            return true;
        case QuitChoice::Discard:
            if (auto err = session.files.discardAndQuit()) fatalExit(err->message);
            return true;
        case QuitChoice::Return:
            break;
    }
    return false;
}

}  // namespace difmix
