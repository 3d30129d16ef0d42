// The command table and the dispatch of `difmix ARGS`.
#include "difmix/cli/command_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "difmix/cli/command_options.h"
#include "difmix/cli/ensemble_command.h"
#include "difmix/cli/eqns_command.h"
#include "difmix/cli/export_command.h"
#include "difmix/cli/import_command.h"
#include "difmix/cli/report_command.h"
#include "difmix/cli/run_command.h"
#include "difmix/cli/set_command.h"
#include "difmix/cli/show_command.h"
#include "difmix/cli/sweep_command.h"
#include "difmix/cli/udf_command.h"

#ifndef DIFMIX_VERSION
// Decides what `difmix` does with its first argument. Help and version are answered here, other
// leading dashes are refused, and a name found in the command table passes control to that command
// with the remaining arguments; its return value becomes the exit status. Help and dispatch read
// the same table, so one entry makes a command both listed and runnable. The value below is used
// when the build does not define a version.
#define DIFMIX_VERSION "unknown"
#endif

namespace difmix::cli {

namespace {

// A new command: its file declares a Command, and one line here lists it.
constexpr std::array kCommands = {
    kShowCommand, kRunCommand,   kEqnsCommand,   kUdfCommand,    kImportCommand,
    kSetCommand,  kSweepCommand, kExportCommand, kReportCommand, kEnsembleCommand,
};

constexpr std::string_view kProgram = "difmix";

constexpr std::string_view kProgramHelp =
    "Without arguments DIFMIX is the interactive spreadsheet (a terminal of at least\n"
    "80 x 25 characters). With a command it runs that command and ends.\n";

// The whole program as CLI11 sees it: --help, --version and one app per command, with the
// function each command returned when it declared its options.
struct Program {
    CLI::App app{std::string(kProgramHelp), std::string(kProgram)};
    std::vector<std::pair<CLI::App*, CommandRun>> runs;

    Program() {
        prepareApp(app);
        app.set_version_flag("--version", std::string(kProgram) + " " + DIFMIX_VERSION,
                             "print the version and end");
        app.require_subcommand(0, 1);
        // The commands are listed by their summaries (their own help describes them at length),
        // then by their usage lines.
        std::string list = "Commands:\n";
        std::string usages;
        // The summaries start in one column, two blanks after the longest name.
        std::size_t width = 0;
        for (const Command& c : kCommands) width = std::max(width, c.name.size());
        for (const Command& c : kCommands) {
            CLI::App* sub = app.add_subcommand(std::string(c.name));
            prepareApp(*sub);
            sub->group("");  // not in CLI11's own list
            runs.emplace_back(sub, c.declare(*sub));
            std::string line = "  " + std::string(c.name);
            line.append(2 + width - c.name.size(), ' ');
            list += line + std::string(c.summary) + "\n";
            usages += usageOf(*sub, std::string(kProgram) + " " + std::string(c.name)) + "\n";
        }
        app.footer(list + "\n" + usages +
                   "\n`difmix COMMAND --help` describes a command.\n"
                   "User's guide: share/doc/difmix/guide.md under the install prefix; see also "
                   "difmix(1).");
    }
};

int usageError(CommandIo& io, std::string_view who, std::string_view problem,
               std::string_view usage) {
    io.err << who << ": " << problem << "; " << usage << '\n';
    return kFailureExit;
}

// The arguments after the command's name as CLI11 is to read them. "--name=" would give CLI11
// no value, so that it took the next argument instead: it becomes "--name" and an empty value.
// A flag written with a value ("--all=", "--all=true") is refused, whatever the value.
std::optional<std::string> spellOut(const CLI::App& command, std::vector<std::string>& words) {
    for (std::size_t i = 1; i < words.size() && words[i] != "--"; ++i) {
        const std::size_t eq = words[i].find('=');
        if (!words[i].starts_with("--") || eq == std::string::npos) continue;
        const CLI::Option* o = command.get_option_no_throw(words[i].substr(0, eq));
        if (!o) continue;
        if (o->get_expected_max() == 0) return words[i].substr(0, eq) + " takes no value";
        if (eq + 1 == words[i].size()) {
            words[i].pop_back();
            words.insert(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::string());
            ++i;
        }
    }
    return std::nullopt;
}

}  // namespace

// The span views a table with static storage, so callers may keep it.
std::span<const Command> commands() {
    return kCommands;
}

std::string usageLine(const Command& command) {
    CLI::App app;
    prepareApp(app);
    static_cast<void>(command.declare(app));
    return usageOf(app, std::string(kProgram) + " " + std::string(command.name));
}

int fail(CommandIo& io, std::string_view text) {
    io.err << "difmix: " << text << '\n';
    return kFailureExit;
}

int runCommandLine(CommandArgs args, CommandIo& io) {
    Program program;
    CLI::App& top = program.app;
    const std::string programUsage = usageOf(top, kProgram);
    std::vector<std::string> words(args.begin(), args.end());
    for (const auto& [app, run] : program.runs) {
        if (words.empty() || words.front() != app->get_name()) continue;
        if (auto problem = spellOut(*app, words)) {
            const std::string name = std::string(kProgram) + " " + app->get_name();
            return usageError(io, name, *problem, usageOf(*app, name));
        }
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    auto chosen = [&]() -> const std::pair<CLI::App*, CommandRun>* {
        for (const auto& r : program.runs)
            if (r.first->parsed()) return &r;
        return nullptr;
    };
    try {
        top.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const auto* command = chosen();
        // CLI11 keeps a "--" that ended a command's options among what nothing took.
        std::vector<std::string> extras = top.remaining(true);
        std::erase(extras, "--");
        const bool help = dynamic_cast<const CLI::CallForHelp*>(&e) != nullptr;
        if (help && extras.empty()) {
            io.out << top.help();
            return kSuccessExit;
        }
        if (dynamic_cast<const CLI::CallForVersion*>(&e) && extras.empty()) {
            io.out << e.what() << '\n';
            return kSuccessExit;
        }
        if (!command)
            return usageError(io, kProgram, usageProblem(top, e, false, extras, args),
                              programUsage);
        const std::string name = std::string(kProgram) + " " + command->first->get_name();
        return usageError(io, name, usageProblem(*command->first, e, true, extras, args),
                          usageOf(*command->first, name));
    }
    const auto* command = chosen();
    if (!command) return usageError(io, kProgram, "no command given", programUsage);
    try {
        return command->second(io);
    } catch (const CLI::ParseError& e) {
        // A usage problem that only the whole set of options shows (needCaseChoice).
        const std::string name = std::string(kProgram) + " " + command->first->get_name();
        return usageError(io, name, e.what(), usageOf(*command->first, name));
    }
}

}  // namespace difmix::cli
