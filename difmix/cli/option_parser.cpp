// Parsing the arguments of a command with CLI11.
#include "difmix/cli/option_parser.h"

#include <algorithm>
#include <vector>

#include "difmix/cli/case_choice.h"

namespace difmix::cli {

std::optional<std::string> CaseChoiceValues::resolve(std::optional<int>& first,
                                                     std::optional<int>& last) const {
    // An empty string means the option was not given. With --all or no choice, first and last are
    // left as the caller passed them.
    if (!caseNumber.empty()) return readCaseChoice("--case", caseNumber, first, last);
    if (!caseRange.empty()) return readCaseChoice("--cases", caseRange, first, last);
    return std::nullopt;
}

// CLI11 keeps references to the fields of `values` and fills them during the parse, so `values`
// must outlive it.
void addCaseChoice(CLI::App& app, CaseChoiceValues& values) {
    CLI::Option* one = app.add_option("--case", values.caseNumber, "only case N");
    CLI::Option* range = app.add_option("--cases", values.caseRange, "cases A..B");
    CLI::Option* all = app.add_flag("--all", values.all, "every case");
    // CLI11 records an exclusion on both options, so these three calls cover all three pairs.
    one->excludes(range)->excludes(all);
    range->excludes(all);
}

void prepareApp(CLI::App& app, bool& help) {
    // The built-in help flag must go first: it would clash with the names added below, and it ends
    // a parse by throwing, which parseArgs would return as an error message.
    app.set_help_flag();
    app.add_flag("-h,--help", help);
}

std::optional<std::string> parseArgs(CLI::App& app, CommandArgs args) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
        return what;
    }
    return std::nullopt;
}

}  // namespace difmix::cli
