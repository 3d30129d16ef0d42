// Help for variables (^L): the explanation of the current cell, and the block of the equations
// document "eqns" that defines it, when that file is in the working folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/cases/variable_catalogue.h"

namespace difmix {

class Session;

inline constexpr std::string_view kEqnsFileName = "eqns";
inline constexpr std::string_view kNoEqnsMessage =
    "For more detail bring file EQNS into your working directory.";
inline constexpr std::string_view kMoreMessage = " ~<key~> for more";
// Shown when "%" is pressed at the end of the help while the output destination is the screen
// (as it is until a model run names a file or the printer): the copy goes where screen dumps go,
// and the message waits for a key so that it is read before the sheet comes back.
inline constexpr std::string_view kNoDestinationMessage =
    "Output goes to the screen: this screen was appended to dumpall ~<key~>";

// The explanation of a cell 1..102, "&" between its lines; empty for a cell without one. For
// the halt cell 89 it is the text of the halt variable when that is one of the hidden TD
// results (104..108), and empty otherwise.
std::string_view helpText(CellNo cell, VarNo haltVariable);

// The lines of a help text (split at "&").
std::vector<std::string> helpLines(std::string_view text);

// The equations document the help lists: "eqns" in the working folder when it is a regular file,
// else `installed` (which may be empty: none).
std::filesystem::path equationsDocumentPath(const std::filesystem::path& workDir,
                                            const std::filesystem::path& installed);

// The installed document of the program at `executable`, `fromBin` being the document's path
// relative to the program's folder (bin/ and share/ side by side under one prefix); empty when
// the program's own path is not known.
std::filesystem::path installedEqnsPath(const std::filesystem::path& executable,
                                        std::string_view fromBin);

// The whole help screen for the current cell; on the title only the one-line title help. The
// caller redraws the sheet afterwards.
void showVariableHelp(Session& session);

}  // namespace difmix
