// RISCOL: round buoyant plume rise for the cases of a universal data file.
// Start-up only; the program itself is riscol::runRiscol.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "riscol/program.h"

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return riscol::runRiscol(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "riscol: internal error: " << e.what() << '\n';
        return riscol::kExitFailure;
    }
}
