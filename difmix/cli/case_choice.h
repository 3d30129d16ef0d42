// What every command over stored cases shares: which cases the user chose (--case N,
// --cases A..B, --all) and which VAR file (the one named, else the one the setup names, else
// kqzstuff.var), opened for reading only, with one set of messages for the same mistakes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "difmix/cases/setup_file.h"
#include "difmix/cases/var_file.h"

namespace CLI {
class App;
}

namespace difmix::cli {

// A whole number 1..most written with digits only (no sign, no blanks).
std::optional<int> positiveNumber(std::string_view text, int most);

// A case number as the user counts cases: 1..kMaxCases.
inline std::optional<int> caseNumber(std::string_view text) {
    return positiveNumber(text, kMaxCases);
}

// A user's text in quotes, as the messages show it (bytes that are not printable escaped).
std::string quoted(std::string_view text);
// A user's name or value as a message shows it: printable, and cut after 60 characters with
// "..." so that a runaway field of a file does not become a message of megabytes.
std::string clipped(std::string_view text);

// The value of --case (N) or --cases (A..B) into the first and last case; the error text if it
// is not one.
std::optional<std::string> readCaseChoice(std::string_view option, std::string_view value,
                                          std::optional<int>& firstCase,
                                          std::optional<int>& lastCase);

// The VAR file and the cases a command works on, as the user chose them.
struct CaseOptions {
    std::optional<std::string> varFile;  // else the setup file's, else "kqzstuff.var"
    // Cases by number (1-based); without a choice every case.
    std::optional<int> firstCase;
    std::optional<int> lastCase;
    bool all = false;  // --all
    bool chosen() const { return firstCase.has_value() || all; }
};

// Declares the positional VARFILE (not empty) into `options.varFile`; optional unless
// `required`.
void addVarFileArgument(CLI::App& app, CaseOptions& options, bool required = false);

// Declares the case choice, one of --case N, --cases A..B and --all, into `options`: the group
// "Cases" in the help, each excluding the others, each given once. When `needed`, the command
// calls needCaseChoice once the options are parsed.
void addCaseChoice(CLI::App& app, CaseOptions& options, bool needed = false);

// Throws the usage error "give --case N, --cases A..B or --all" when no case was chosen.
void needCaseChoice(const CaseOptions& options);

// Declares --case N alone (for a command that works from one case), required.
void addOneCase(CLI::App& app, CaseOptions& options, const std::string& description);

struct ChosenCases {
    std::optional<SetupData> setup;  // the setup of the folder, only read
    std::string name;                // the VAR file's name as the user gave it (or setup did)
    int count = 0;                   // cases that can be reached
    int first = 1, last = 1;         // the chosen range, 1-based
};

// Opens the chosen VAR file read-only into `file` and fills `chosen`; the error line otherwise.
std::optional<std::string> openChosenCases(const std::filesystem::path& dir,
                                           const std::optional<std::string>& varFile,
                                           std::optional<int> firstCase,
                                           std::optional<int> lastCase, VarFile& file,
                                           ChosenCases& chosen);
inline std::optional<std::string> openChosenCases(const std::filesystem::path& dir,
                                                  const CaseOptions& options, VarFile& file,
                                                  ChosenCases& chosen) {
    return openChosenCases(dir, options.varFile, options.firstCase, options.lastCase, file, chosen);
}

}  // namespace difmix::cli
