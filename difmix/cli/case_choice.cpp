// Choosing the cases and the VAR file of a command over stored cases.
#include "difmix/cli/case_choice.h"

#include <algorithm>
#include <charconv>

#include "difmix/cli/command_options.h"
#include "difmix/cli/show_report.h"

namespace difmix::cli {

// from_chars already refuses leading blanks and a plus sign, and reports a number too big for an
// int through `ec`. The `ptr` test refuses text left over after the digits: "12x" parses as 12 but
// stops at the x, so the result is nothing.
std::optional<int> positiveNumber(std::string_view text, int most) {
    int n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
        text.front() == '-' || n < 1 || n > most)
        return std::nullopt;
    return n;
}

// The cut is made before the escaping, so the limit counts the bytes of the given text. A text of
// 61 bytes shows its first 60 and "...", and escapes can make the result longer than that.
std::string clipped(std::string_view text) {
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return printable(text);
    return printable(text.substr(0, kShown)) + "...";
}

std::string quoted(std::string_view text) {
    return "\"" + clipped(text) + "\"";
}

// Both outputs are written only after the whole value has been accepted, so a refused value leaves
// an earlier choice as it was. An option other than "--case" is read as a range.
std::optional<std::string> readCaseChoice(std::string_view option, std::string_view value,
                                          std::optional<int>& firstCase,
                                          std::optional<int>& lastCase) {
    if (option == "--case") {
        const auto n = caseNumber(value);
        if (!n)
            return "--case needs a case number 1.." + std::to_string(kMaxCases) + ", not " +
                   quoted(value);
        // A single case is the range N..N, so later code handles ranges only.
        firstCase = lastCase = *n;
        return std::nullopt;
    }
    // For "3..7" the dots are at 1, giving "3" and, from position 3, "7". Without dots both ends
    // stay empty, because adding 2 to npos would wrap round to a valid position. "3...7" leaves
    // ".7" as the second end, which is refused.
    const auto dots = value.find("..");
    const auto a =
        dots == std::string_view::npos ? std::nullopt : caseNumber(value.substr(0, dots));
    const auto b =
        dots == std::string_view::npos ? std::nullopt : caseNumber(value.substr(dots + 2));
    if (!a || !b) return "--cases needs a range A..B of case numbers, not " + quoted(value);
    // Equal ends are accepted: 4..4 is case 4 alone.
    if (*b < *a) return "--cases " + std::string(value) + " ends before it starts";
    firstCase = *a;
    lastCase = *b;
    return std::nullopt;
}

// When the argument is not given `options.varFile` stays unset, which is what lets openChosenCases
// fall back to the setup's name. The callback keeps a reference, so `options` must outlive the
// parsing.
void addVarFileArgument(CLI::App& app, CaseOptions& options, bool required) {
    CLI::Option* o =
        addValueOption(app, "VARFILE", "",
                       required ? "the VAR file"
                                : "the VAR file (default: the one \"setup\" names, else "
                                  "kqzstuff.var)",
                       [&options](const std::string& name) {
                           // An empty name would open the working folder itself.
                           if (name.empty()) badValue("the VAR file name is empty");
                           options.varFile = name;
                       });
    if (required) o->required();
}

namespace {

// The callback holds `options` by reference and `option` as a view, so both must live until the
// parsing is over; the callers here pass string literals.
std::function<void(const std::string&)> takeCases(CaseOptions& options, std::string_view option) {
    return [&options, option](const std::string& value) {
        if (auto error = readCaseChoice(option, value, options.firstCase, options.lastCase))
            badValue(*error);
    };
}

}  // namespace

// `needed` changes only the help texts. The parser does not enforce the choice, so such a command
// must call needCaseChoice after parsing.
void addCaseChoice(CLI::App& app, CaseOptions& options, bool needed) {
    CLI::Option* one =
        addValueOption(app, "--case", "N", "case N only", takeCases(options, "--case"));
    CLI::Option* range = addValueOption(app, "--cases", "A..B", "cases A to B, both included",
                                        takeCases(options, "--cases"));
    CLI::Option* all =
        addFlag(app, "--all", needed ? "every case" : "every case (the default)", options.all);
    all->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    // An exclusion works in both directions, so these three calls cover the three pairs.
    one->excludes(range)->excludes(all);
    range->excludes(all);
    const std::string group = needed ? "Cases" + std::string(kOneNeeded) : "Cases";
    for (CLI::Option* o : {one, range, all}) o->group(group);
}

void needCaseChoice(const CaseOptions& options) {
    if (!options.chosen()) badValue("give --case N, --cases A..B or --all");
}

// The option is required, so the parser itself reports its absence and needCaseChoice is not
// called for. First and last case both become N.
void addOneCase(CLI::App& app, CaseOptions& options, const std::string& description) {
    addValueOption(app, "--case", "N", description, takeCases(options, "--case"))->required();
}

std::optional<std::string> openChosenCases(const std::filesystem::path& dir,
                                           const std::optional<std::string>& varFile,
                                           std::optional<int> firstCase,
                                           std::optional<int> lastCase, VarFile& file,
                                           ChosenCases& chosen) {
    chosen.setup = readSetup(dir);
    chosen.name =
        varFile ? *varFile
                : (chosen.setup ? chosen.setup->varFileName : std::string(kDefaultVarFileName));
    // A relative name is taken from `dir`, not from the process's working folder. The messages
    // keep using the name as given.
    std::filesystem::path path(chosen.name);
    if (path.is_relative()) path = dir / path;

    // Read-only: nothing a command over stored cases does can change the file, and a file on
    // read-only media or without write permission can still be used.
    switch (file.openReadOnly(path, chosen.name)) {
        case VarFile::OpenStatus::Missing:
        case VarFile::OpenStatus::Failed:
            return file.error().message;
        case VarFile::OpenStatus::NotVarFile:
            return printable(chosen.name) + ": probably not a VAR file (" +
                   std::to_string(fileSize(path).value_or(0)) +
                   " bytes is not a whole number of 1132-byte cases)";
        case VarFile::OpenStatus::Opened:
            break;
    }

    // Record indexes are 16-bit: records beyond the last index cannot be reached.
    const int count = std::min(file.caseCount(), kMaxCases);
    // `last` follows the reachable count when no case was chosen, so a count of 0 gives the empty
    // range 1..0.
    chosen.count = count;
    chosen.first = firstCase.value_or(1);
    chosen.last = lastCase.value_or(count);
    // The message names the first chosen case that is not there. With 3 cases, 5..7 reports case
    // 5, while 2..6 reports case 4, since 2 and 3 exist.
    if (lastCase && chosen.last > count)
        return printable(chosen.name) + " holds " + std::to_string(count) +
               (count == 1 ? " case" : " cases") + ": there is no case " +
               std::to_string(count < chosen.first ? chosen.first : count + 1);
    return std::nullopt;
}

}  // namespace difmix::cli
