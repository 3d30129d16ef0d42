// Start of the QUORADEX program; everything else is in program.cpp.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "quoradex/program.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return quoradex::runProgram(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "quoradex: internal error: " << e.what() << '\n';
        return quoradex::kExitFailure;
    }
}
