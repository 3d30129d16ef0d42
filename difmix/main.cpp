// DIFMIX: start-up and shutdown only. The program works in the current folder
// on a terminal of at least 80 x 25 characters; with arguments it runs one
// command of the command-line side instead and needs no terminal.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "difmix/cli/command_line.h"
#include "difmix/platform/fatal.h"
#include "difmix/platform/terminal_backend.h"
#include "difmix/ui/session.h"
#include "difmix/ui/startup.h"
#include "difmix/ui/variable_help.h"

#ifndef DIFMIX_EQNS_FROM_BIN
#define DIFMIX_EQNS_FROM_BIN ""
#endif

namespace {

int runCommand(int argc, char** argv) {
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        difmix::cli::CommandIo io{".", std::cout, std::cerr};
        return difmix::cli::runCommandLine(args, io);
    } catch (const std::exception& e) {
        std::cerr << "difmix: internal error: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "difmix: internal error\n";
    }
    return difmix::cli::kFailureExit;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return runCommand(argc, argv);
    std::string error;
    std::unique_ptr<difmix::TerminalBackend> terminal = difmix::TerminalBackend::open(error);
    if (!terminal) {
        std::fprintf(stderr, "difmix: %s\n", error.c_str());
        return difmix::kFatalExitCode;
    }
    try {
        difmix::Stop end;
        {
            difmix::Session session(*terminal);
            session.screen.setDisplayKind(terminal->displayKind());
            std::error_code ec;
            session.installedEqns = difmix::installedEqnsPath(
                std::filesystem::read_symlink("/proc/self/exe", ec), DIFMIX_EQNS_FROM_BIN);
            end = difmix::runDifmix(session);
        }                  // the session's files are closed and the folder unlocked
        terminal.reset();  // gives the terminal back
        if (!end.message.empty()) std::fprintf(stderr, "difmix: %s\n", end.message.c_str());
        return end.exitStatus;
    } catch (const std::exception& e) {
        // Never expected: a bug, reported on one line after the terminal is restored.
        difmix::fatalExit(std::string("internal error: ") + e.what());
    } catch (...) {
        difmix::fatalExit("internal error");
    }
}
