// The equations document on standard output.
#include "difmix/cli/eqns_command.h"

#include <string>

#include "difmix/cli/command_options.h"
#include "difmix/engine/equations_document.h"

namespace difmix::cli {

CommandRun declareEqns(CLI::App& app) {
    app.description(
        "Prints the equations document: for every cell of the sheet the equations\n"
        "that derive it, in the order they are tried, with the cells they need.\n"
        "Saved as \"eqns\" in the working folder (difmix eqns > eqns), it is what\n"
        "the variable help (^L) shows below a cell's explanation.\n");
    // The document is built only when the command runs, not when it is declared.
    return [](CommandIo& io) {
        io.out << equationsDocument();
        // Buffered output may fail only when it is flushed, so the stream is checked after this
        // and not before.
        io.out.flush();
        if (!io.out) return fail(io, "cannot write the equations document");
        return kSuccessExit;
    };
}

}  // namespace difmix::cli
