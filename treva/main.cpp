// TREVA: line plume of a long multiport diffuser, from the cases of a universal data file.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "treva/program.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return treva::runTreva(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "treva: internal error: " << e.what() << '\n';
        return 2;
    }
}
