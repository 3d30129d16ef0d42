// fill-New-file: the case list and the copying.
#include "difmix/ui/fill_new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "difmix/base/keys.h"
#include "difmix/base/number_format.h"
#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"
#include "difmix/cases/workspace.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/line_editor.h"
#include "difmix/ui/widgets/message_line.h"

namespace difmix {

namespace {

// Case numbers beyond this are out of any VAR file; it also keeps the arithmetic small.
constexpr long long kLargestNumber = kMaxCases + 1LL;

std::optional<long long> caseNumber(std::string_view token) {
    const std::optional<double> v = parseReal(token);
    if (!v) return std::nullopt;
    if (*v <= 0.0) return 0;  // negative numbers count as 0, which names no case
    return std::min<long long>(std::llround(std::min(*v, 1e12)), kLargestNumber);
}

std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', i), text.size());
        out.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

// Whether a file of that name can be made in `dir` without replacing anything.
bool canCreate(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

// Files DIFMIX itself rewrites: a VAR file by one of these names would be destroyed.
bool isReserved(std::string_view name) {
    return name == kSetupFileName || name == kBackupFileName || name == kSetupTempFileName;
}

}  // namespace

std::vector<int> parseCaseList(std::string_view list, int caseCount) {
    // "3..9" is read as the number 3 followed by the range end ".9".
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '.' && i + 1 < list.size() && list[i + 1] == '.') {
            text += " .";
            ++i;
        } else {
            text.push_back(list[i]);
        }
    }
    const std::vector<std::string_view> items = tokens(text);
    std::vector<int> cases;
    auto add = [&](long long n) {
        if (n >= 1 && n <= caseCount) cases.push_back(static_cast<int>(n));
    };
    for (std::size_t i = 0; i < items.size();) {
        const std::optional<long long> first =
            items[i].starts_with('.') ? std::nullopt : caseNumber(items[i]);
        ++i;
        if (!first) continue;  // not a number, or a range end without a start
        if (i < items.size() && items[i].starts_with('.')) {
            std::string_view end = items[i].substr(1);
            ++i;
            if (end.empty() && i < items.size()) end = items[i++];  // "3 .. 9"
            const std::optional<long long> last = caseNumber(end);
            if (!last) continue;
            for (long long n = std::max(*first, 1LL); n <= std::min<long long>(*last, caseCount);
                 ++n)
                add(n);
        } else {
            add(*first);
        }
    }
    return cases;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxFileName) return false;
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '/') return false;
    return true;
}

After fillNewFile(const CaseFiles& cases, Console& console) {
    TextScreen& screen = console.screen();
    Backend& backend = console.backend();
    auto clock = [&] { writeClock(screen, backend); };
    const std::filesystem::path& dir = cases.files.dir();

    std::string name;
    for (;;) {
        showMessage(console, false, kNewFilePrompt);
        const EditResult r = generalInput(screen, backend, "", clock);
        if (r.keyCode == keych::kEsc) return After::Nothing;
        name = r.text;
        if (isPlainFileName(name) && !isReserved(name) && canCreate(dir / name)) break;
        waitMessage(console, false,
                    "File " + name + " exists or name illegal, must be new ~<key~>");
    }

    for (std::string_view intro : {kListIntro1, kListIntro2, kListIntro3})
        if (waitMessage(console, false, intro) == keych::kEsc) return After::Nothing;
    EditParams p;
    p.maxLength = 77;
    p.col = 1;
    p.row = kMessageRow;
    p.fg = colour::kWhite;
    p.bg = colour::kBlue;
    p.terminators = caseListTerminators();
    // Esc ends the list as Enter does: the three notes before it were the way back.
    const EditResult list = editLine(screen, backend, "", 0, p, clock);

    // The copies are taken from the file: the current case goes there first, so that what the
    // user typed into it is neither missing from the new file nor lost by reading it again.
    if (auto stop = writeCurrentCase(cases, console)) return *stop;
    Workspace& files = cases.files;
    VarFile& from = files.varFile();
    VarFile to;
    to.setFaults(files.faults());
    if (to.open(dir / name, true) != VarFile::OpenStatus::Opened) {
        waitMessage(console, false,
                    "File " + name + " exists or name illegal, must be new ~<key~>");
        return After::Nothing;
    }
    RecordBytes record;
    for (int n : parseCaseList(list.text, files.caseCount())) {
        if (to.caseCount() >= kMaxCases) break;
        std::optional<FileError> e = from.readCase(n - 1, record);
        if (!e) e = to.writeCase(to.caseCount(), record);
        if (e) {
            // The file was made by this command: half of it is of no use to anybody.
            to.close();
            std::error_code ignored;
            std::filesystem::remove(dir / name, ignored);
            return failedStop(e->message);
        }
    }
    to.close();

    if (auto stop = loadCase(cases, console, files.caseIndex())) return *stop;
    return After::ShowCase;
}

}  // namespace difmix
