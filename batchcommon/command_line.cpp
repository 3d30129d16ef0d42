// Sorting the arguments of a batch plume program into help, dialogue or two file names, with
// the batch and summary options.
#include "batchcommon/command_line.h"

#include <vector>

namespace batch {
namespace {

bool looksLikeOption(const std::string& arg) {
    // A lone "-" fails the size test and so counts as a file name, while "-x" and "--fast" count
    // as options.
    return arg.size() > 1 && arg[0] == '-';
}

CommandLine bad(std::string problem) {
    CommandLine line;
    line.kind = CommandLine::Kind::Bad;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string> args) {
    CommandLine line;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.kind = CommandLine::Kind::Help;
            // Nothing after the help option is looked at: "--help --fast" gives Help, but "--fast
            // --help" is Bad, since the unknown option is met first.
            return line;
        }
        if (arg == "--batch") {
            line.batch = true;
        } else if (arg == "--summary" || arg.starts_with("--summary=")) {
            std::string name;
            if (arg == "--summary") {
                if (i + 1 == args.size()) return bad("--summary needs a file name");
                // The next argument is taken whatever it looks like, so "--summary --batch" names
                // a file "--batch" and leaves batch false.
                name = args[++i];
            } else {
                name = arg.substr(std::string_view("--summary=").size());
            }
            if (name.empty()) return bad("--summary needs a file name");
            if (line.summaryName) return bad("--summary given twice");
            line.summaryName = name;
        } else if (arg == "--") {
            // Later arguments skip the option tests, which lets a name start with a dash; names
            // found before "--" stay in front.
            names.insert(names.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                         args.end());
            break;
        } else if (looksLikeOption(arg)) {
            return bad("unknown option " + arg);
        } else {
            names.push_back(arg);
        }
    }
    // The names can only be counted after the loop, since options may stand between them. With no
    // names and no --batch, kind keeps its default, Ask.
    if (names.size() == 2) {
        line.kind = CommandLine::Kind::Named;
        line.udfName = names[0];
        line.reportName = names[1];
    } else if (!names.empty()) {
        return bad("give both the UDF and the report name, or neither");
    } else if (line.batch) {
        return bad("--batch needs the UDF and report names");
    }
    return line;
}

std::string usageLine(std::string_view program) {
    return "usage: " + std::string(program) + " [--batch] [--summary FILE.json] [UDF REPORT]";
}

}  // namespace batch
