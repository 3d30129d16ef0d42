// The equations document on standard output.
#include "difmix/cli/eqns_command.h"

#include <string>

#include "difmix/engine/equations_document.h"

namespace difmix::cli {

// Answers `difmix eqns`: a lone help flag prints the usage and a description, other arguments are
// refused on the error stream, and an empty list writes the document supplied by the engine.
int runEqns(CommandArgs args, CommandIo& io) {
    const std::string usage = usageLine("eqns", kEqnsUsage);
    if (!args.empty() && (args.front() == "--help" || args.front() == "-h") && args.size() == 1) {
        io.out << usage << "\n\n"
               << "Prints the equations document: for every cell of the sheet the equations\n"
               << "that derive it, in the order they are tried, with the cells they need.\n"
               << "Saved as \"eqns\" in the working folder (difmix eqns > eqns), it is what\n"
               << "the variable help (^L) shows below a cell's explanation.\n";
        return kSuccessExit;
    }
    if (!args.empty()) {
        io.err << "difmix eqns: unexpected argument \"" << args.front() << "\"; " << usage << '\n';
        return kFailureExit;
    }
    io.out << equationsDocument();
    // Buffered text may fail only when it is pushed out, so the flush has to precede the stream
    // test for a failed write to reach the exit status.
    io.out.flush();
    if (!io.out) return fail(io, "cannot write the equations document");
    return kSuccessExit;
}

}  // namespace difmix::cli
