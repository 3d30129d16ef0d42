// Sorting the arguments of a batch plume program into help, dialogue or two file names.
#include "batchcommon/command_line.h"

namespace batch {
namespace {

bool looksLikeOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string> args) {
    CommandLine line;
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        line.kind = CommandLine::Kind::Help;
    } else if (args.empty()) {
        line.kind = CommandLine::Kind::Ask;
    } else if (args.size() == 2 && !looksLikeOption(args[0]) && !looksLikeOption(args[1])) {
        line.kind = CommandLine::Kind::Named;
        line.udfName = args[0];
        line.reportName = args[1];
    } else {
        line.kind = CommandLine::Kind::Bad;
    }
    return line;
}

}  // namespace batch
