// Writing and reading the current case, with the user told what went wrong.
#include "difmix/ui/case_files.h"

#include <string>

#include "difmix/cases/case_record.h"
#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

Stop stopFor(const FileOutcome& outcome, Console& console) {
    if (outcome.kind == FileOutcome::Kind::Failed)
        return failedStop(outcome.messages.empty() ? std::string("cannot use the case files")
                                                   : outcome.messages.front());
    for (const std::string& m : outcome.messages) waitMessage(console, false, m);
    return Stop{kStoppedExitCode, {}};
}

std::optional<Stop> writeCurrentCase(const CaseFiles& cases, Console& console) {
    if (auto e = cases.files.writeCurrentCase(cases.cells, cases.config, cases.previous))
        return failedStop(e->message);
    // A record has room for 69 typed cells; the user must know when some were left out.
    const std::string full = recordFullMessage(cases.files.lastWriteReport());
    if (!full.empty()) waitMessage(console, true, full);
    return std::nullopt;
}

std::optional<Stop> loadCase(const CaseFiles& cases, Console& console, int index) {
    const FileOutcome out = cases.files.readCase(index, cases.cells, cases.config, cases.previous);
    if (!out.ok()) return stopFor(out, console);
    cases.files.setCaseIndex(index);
    return std::nullopt;
}

}  // namespace difmix
