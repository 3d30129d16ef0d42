// The configuration menu and its choices.
#include "difmix/ui/configuration_menu.h"

#include <optional>

#include "difmix/base/keys.h"
#include "difmix/base/whole_number.h"
#include "difmix/cases/case_record.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/case_files.h"
#include "difmix/ui/session.h"
#include "difmix/ui/sheet_show_case.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/menu.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {

constexpr std::string_view kGuideNote = "See users' guide for details";

// Brings the ways of giving a choice to one capital letter: 'b' and ^B (2 + 65 - 1 = 66) both
// become 'B'. The control range stops at 26, so Esc (27) passes through unchanged and still
// matches its own case in configurationMenu.
int upperChoice(int key) {
    if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
    if (key >= 1 && key <= 26) return key + 'A' - 1;  // a control code stands for its letter
    return key;
}

// Lets the user edit a proposed text, with the clock writer handed to the editor as a callback.
// Esc comes back as the one-character string "\x1b" in place of the text, so a caller that allows
// cancelling must compare with that before it parses the answer.
std::string editAnswer(Session& s, std::string text) {
    TextScreen& screen = s.screen;
    Backend& backend = s.console.backend();
    const EditResult r =
        generalInput(screen, backend, std::move(text), [&] { writeClock(screen, backend); });
    return r.keyCode == keych::kEsc ? std::string("\x1b") : r.text;
}

// Asks again until the answer is a whole number from 0 to 9. configurationScreenLines relies on
// that range, because it writes the count as a single digit.
void askReversals(Session& s) {
    for (;;) {
        showMessage(s.console, true, kReversalsPrompt);
        const std::string answer = editAnswer(s, "1");
        const std::optional<long> n = parseWholeNumber(answer);
        if (n && *n >= 0 && *n <= 9) {
            s.config.reversals = static_cast<int>(*n);
            return;
        }
    }
}

// Writes one line of the configuration screen: white, each "~"-marked word yellow.
void writeMarked(TextScreen& screen, std::string_view line) {
    // A mark lasts until the next space, so each word of a phrase needs its own "~": in "plume
    // ~maximum ~rise" the space between the two yellow words is white. A marked word at the end of
    // a line leaves yellow set, which is why each call starts by setting white.
    bool marked = false;
    screen.setColours(colour::kWhite, colour::kBlack);
    for (char c : line) {
        if (c == '~') {
            marked = true;
            screen.setColours(colour::kYellow, colour::kBlack);
            continue;
        }
        if (c == ' ' && marked) {
            marked = false;
            screen.setColours(colour::kWhite, colour::kBlack);
        }
        screen.print(std::string_view(&c, 1));
    }
    screen.print("\r\n");
}

// Takes over the full screen, so after the key press it must clear it and draw the sheet again
// before the menu goes on.
void showConfiguration(Session& s) {
    TextScreen& screen = s.screen;
    screen.fullWindow();
    screen.setColours(colour::kWhite, colour::kBlack);
    screen.clrScr();
    screen.gotoXY(30, 2);
    screen.print("DIFMIX Configuration\r\n\r\n");
    for (const std::string& line : configurationScreenLines(s.config)) writeMarked(screen, line);
    waitMessage(s.console, false, " ~<key~>");
    s.console.setColours(colour::kYellow, colour::kBlack);
    screen.clrScr();
    redrawSheet(s);
}

// Copies the session's configuration into the records from the current case up to the case number
// typed. Returns a stop if a file operation fails, and nothing after a cancelled or rejected
// answer.
std::optional<Stop> copyConfiguration(Session& s) {
    const CaseFiles cases = s.caseFiles();
    // The table must be in the file first: the loop below works on the file's records, and the
    // final readCase loads the current case from there again.
    if (auto stop = writeCurrentCase(cases, s.console)) return stop;
    Workspace& files = s.files;
    showMessage(s.console, false, kCopyConfigPrompt);
    const std::string answer = editAnswer(s, std::to_string(files.caseCount()));
    if (answer == "\x1b") return std::nullopt;
    std::optional<long> n = parseWholeNumber(answer);
    if (n && *n < 0) n = 0;
    const int current = files.caseIndex();
    // Indexes count from 0, but the answer is the number of the last case. With current index 2
    // and answer 5, the loop writes indexes 2, 3 and 4. An answer equal to the current index
    // passes and copies nothing.
    if (!n || *n < current || *n > files.caseCount()) {
        waitMessage(s.console, false, kCaseRangeError);
        return std::nullopt;
    }
    VarFile& var = files.varFile();
    for (int index = current; index < *n; ++index) {
        RecordBytes record{};
        // Each record is read before it is changed, so that case's own data goes back with the new
        // configuration. A failure part way leaves the earlier records already written.
        if (auto e = var.readCase(index, record)) return failedStop(e->message);
        setRecordConfig(record, s.config);
        if (auto e = var.writeCase(index, record)) return failedStop(e->message);
    }
    const FileOutcome read = files.readCase(current, s.cells, s.config, s.engine.previous());
    if (read.kind == FileOutcome::Kind::Failed) return stopFor(read, s.console);
    return std::nullopt;
}

}  // namespace

std::vector<std::string> configurationScreenLines(const Config& c) {
    std::vector<std::string> lines;
    lines.push_back(std::string(1, c.autoAmbient) + ": Automatic ambient fill is " +
                    (c.autoAmbient == 'A' ? "~on" : "~off"));
    lines.push_back(std::string(1, c.brooksInput) + ": Brooks equation input " +
                    (c.brooksInput == 'T' ? "~transmitted" : "~reset"));
    lines.push_back(std::string(1, c.vexlor) + ": The VEXLOR flow categorization algorithm is " +
                    (c.vexlor == 'V' ? "~active" : "~inactive"));
    const char* start = c.farFieldStart == 'M'   ? "plume ~maximum ~rise"
                        : c.farFieldStart == 'O' ? "element ~overlap"
                                                 : "the ~pause criterion, if any.";
    lines.push_back(std::string(1, c.farFieldStart) + ": TD farfield predictions begin at " +
                    start);
    lines.push_back("   Farfield model initiation choices are:");
    lines.push_back("   M: maximum rise; O: element overlap; P: pause criterion.");
    lines.push_back("   Other criteria, such as surface interaction, will override these choices.");
    lines.push_back("");
    const std::string count(1, static_cast<char>('0' + c.reversals));
    lines.push_back(
        count + ": Brunt-Vaisala reversals " +
        (c.reversals == 0 ? std::string("~determined ~by ~TD as 1 or 2") : " = ~" + count));
    return lines;
}

After configurationMenu(Session& s) {
    Console& console = s.console;
    // A choice of 0 means no key yet, and only then is the menu shown. Clearing it after use makes
    // later rounds ask through the menu.
    int choice = typedAheadKey(console, kTypeAheadMs);
    for (;;) {
        if (choice == 0) {
            showMessage(console, false, kGuideNote);
            choice = menu(console, "Configuration Menu", kConfigMenuItems);
        }
        const int key = upperChoice(choice);
        choice = 0;
        // A reference, so each choice changes the session at once and Esc leaves the menu without
        // undoing anything.
        Config& c = s.config;
        switch (key) {
            case 'A':
                c.autoAmbient = c.autoAmbient == 'A' ? 'N' : 'A';
                break;
            case 'B':
                c.brooksInput = c.brooksInput == 'R' ? 'T' : 'R';
                break;
            case 'V':
                if (c.vexlor == 'V') {
                    c.vexlor = 'N';
                    redrawSheet(s);
                } else {
                    c.vexlor = 'V';
                }
                break;
            case 'F': {
                const unsigned char k = waitMessage(console, false, kFarFieldStartQuestion);
                // Any answer other than 'M' or 'P' sets 'O'; the previous setting is not kept.
                c.farFieldStart = (k == 'M' || k == 'P') ? static_cast<char>(k) : 'O';
                break;
            }
            case 'R':
                askReversals(s);
                break;
            case 'S':
                showConfiguration(s);
                break;
            case 'E':
                if (auto stop = copyConfiguration(s)) return *stop;
                break;
            case keych::kEsc:
                return After::Redraw;
            default:
                break;
        }
        // Reached after every choice that stays in the menu, so the help line is rewritten from
        // the settings as they now stand.
        writeHelpLine(s.screen, c, s.files.varFileName());
    }
}

}  // namespace difmix
