// The command table and the dispatch of `difmix ARGS`.
#include "difmix/cli/command_line.h"

#include <array>
#include <string>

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
#define DIFMIX_VERSION "unknown"
#endif

namespace difmix::cli {

namespace {

constexpr std::array kCommands = {
    Command{"show", kShowUsage, "print the derived sheet of stored cases", runShow},
    Command{"run", kRunUsage, "run the TD or NKG model on stored cases", runRun},
    Command{"eqns", kEqnsUsage, "print the equations document the variable help lists", runEqns},
    Command{"udf", kUdfUsage, "write stored cases as universal data file lines", runUdf},
    Command{"import", kImportUsage, "type the cases of a CSV or JSON table into a VAR file",
            runImport},
    Command{"set", kSetUsage, "change typed cells, title or configuration of stored cases", runSet},
    Command{"sweep", kSweepUsage, "add a case for every combination of varied cells", runSweep},
    Command{"export", kExportUsage, "write the typed cells of stored cases as CSV or JSON",
            runExport},
    Command{"report", kReportUsage, "write an HTML study report of stored cases and their runs",
            runReport},
};

constexpr std::string_view kProgramUsage = "usage: difmix [--help | --version | COMMAND [ARGS]]";

void writeHelp(std::ostream& out) {
    out << kProgramUsage << "\n\n"
        << "Without arguments DIFMIX is the interactive spreadsheet (a terminal of at least\n"
        << "80 x 25 characters). With a command it runs that command and ends.\n\n"
        << "Commands:\n";
    for (const Command& c : kCommands) {
        std::string line = "  " + std::string(c.name);
        if (line.size() < 10) line.append(10 - line.size(), ' ');
        out << line << c.summary << '\n';
    }
    out << "\n";
    for (const Command& c : kCommands) out << usageLine(c) << '\n';
    out << "\n`difmix COMMAND --help` describes a command.\n";
    out << "User's guide: share/doc/difmix/guide.md under the install prefix; see also "
           "difmix(1).\n";
}

int usageError(CommandIo& io, std::string_view text) {
    io.err << "difmix: " << text << "; " << kProgramUsage << '\n';
    return kFailureExit;
}

}  // namespace

std::span<const Command> commands() {
    return kCommands;
}

std::string usageLine(std::string_view name, std::string_view usage) {
    return "usage: difmix " + std::string(name) + " " + std::string(usage);
}

int fail(CommandIo& io, std::string_view text) {
    io.err << "difmix: " << text << '\n';
    return kFailureExit;
}

int runCommandLine(CommandArgs args, CommandIo& io) {
    if (args.empty()) return usageError(io, "no command given");
    const std::string_view first = args.front();
    if (first == "--help" || first == "-h") {
        writeHelp(io.out);
        return kSuccessExit;
    }
    if (first == "--version") {
        io.out << "difmix " << DIFMIX_VERSION << '\n';
        return kSuccessExit;
    }
    if (first.starts_with('-')) return usageError(io, "unknown option " + std::string(first));
    for (const Command& c : kCommands) {
        if (c.name == first) return c.run(args.subspan(1), io);
    }
    return usageError(io, "unknown command " + std::string(first));
}

}  // namespace difmix::cli
