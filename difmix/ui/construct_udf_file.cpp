// Writing and reading "udf.in" from the sheet. A file that cannot be read or written is
// reported on the message line and nothing changes; a read that stops half-way keeps the
// cases read before it, each written whole.
#include "difmix/ui/construct_udf_file.h"

#include <algorithm>
#include <string>

#include "difmix/base/keys.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/udf/udf_reader.h"
#include "difmix/udf/udf_writer.h"
#include "difmix/ui/case_navigation.h"
#include "difmix/ui/main_loop.h"
#include "difmix/ui/run_dispatch.h"
#include "difmix/ui/session.h"
#include "difmix/ui/sheet_show_case.h"
#include "difmix/ui/startup.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {

// The last case (0-based) of a range that starts at the current case, asked and judged as the
// model runs ask for theirs; nothing on Esc.
std::optional<int> askLastCase(Session& session) {
    Workspace& files = session.files;
    const int current = files.caseIndex() + 1;
    showMessage(session.console, false, kGoToCasePrompt);
    TextScreen& screen = session.screen;
    Backend& backend = session.console.backend();
    const EditResult r = generalInput(screen, backend, std::to_string(current),
                                      [&] { writeClock(screen, backend); });
    if (r.keyCode == keych::kEsc) return std::nullopt;
    const RangeAnswer range = rangeOf(r.text, current, files.caseCount());
    if (range.invalid) waitMessage(session.console, false, kRangeInvalid);
    return std::max(range.last, current) - 1;
}

std::filesystem::path udfPath(const Session& session) {
    return session.files.dir() / kUdfFileName;
}

After writeUdf(Session& session, LoopState& state) {
    const std::optional<int> last = askLastCase(session);
    if (!last) return After::Nothing;
    if (auto stop = writeCurrentCase(session.caseFiles(), session.console)) return *stop;
    const int first = session.files.caseIndex();
    // The whole range first: a file error then leaves no part of it in "udf.in".
    std::string text;
    for (int index = first; index <= *last; ++index) {
        if (auto stop = loadCase(session.caseFiles(), session.console, index)) return *stop;
        showCase(session, state);
        text += udfCaseText(session.cells, session.config);
    }
    if (auto error = appendToFile(udfPath(session), text))
        waitMessage(session.console, true, *error + " ~<key~>");
    if (auto stop = loadCase(session.caseFiles(), session.console, first)) return *stop;
    return After::ShowCase;
}

After readUdf(Session& session, LoopState&) {
    const DialogueKey answer = session.dialogue.askKey(kUdfOverwritePrompt, false);
    if (answer.ch == keych::kEsc) return After::Nothing;
    const bool overwrite = answerKey(answer) == 'O';

    std::string error;
    const std::optional<std::string> text = readWholeFile(udfPath(session), error);
    if (!text) {
        waitMessage(session.console, true, error + " ~<key~>");
        return After::Nothing;
    }
    // The case on screen is kept in its record either way, so that a file without a case
    // changes nothing.
    if (auto stop = writeCurrentCase(session.caseFiles(), session.console)) return *stop;
    Workspace& files = session.files;
    const int shown = files.caseIndex();
    const int start = overwrite ? shown : files.caseCount();

    UdfInput input(*text);
    const UdfImport result =
        importUdfCases(input, session.cells, [&](int ordinal) -> std::optional<std::string> {
            const int index = start + ordinal;
            if (index >= kMaxCases) return "the VAR file holds no more cases";
            if (auto e = files.writeCase(index, session.cells, session.config,
                                         session.engine.previous()))
                return e->message;
            files.setCaseIndex(index);
            return std::nullopt;
        });
    if (!result.complete) {
        waitMessage(session.console, true,
                    result.problem + "; " + std::to_string(result.casesRead) +
                        (result.casesRead == 1 ? " case" : " cases") + " read ~<key~>");
    } else if (result.casesRead == 0) {
        waitMessage(session.console, true, std::string(kUdfFileName) + " holds no case ~<key~>");
    }
    if (result.casesRead == 0) files.setCaseIndex(shown);
    if (auto stop = loadCase(session.caseFiles(), session.console, files.caseIndex())) return *stop;
    return After::ShowCase;
}

}  // namespace

After constructUdfFile(Session& session, LoopState& state) {
    const DialogueKey key = session.dialogue.askKey(kUdfReadOrWritePrompt, false);
    if (key.ch == keych::kEsc) return After::Nothing;
    if (answerKey(key) == 'R') return readUdf(session, state);
    return writeUdf(session, state);
}

}  // namespace difmix
