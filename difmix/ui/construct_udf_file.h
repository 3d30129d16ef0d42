// The construct-Udf-file command (the miscellany menu's U): append a range of cases to
// "udf.in" for the batch plume programs, or read the cases of "udf.in" into the VAR file over
// the current case onwards or after the last case.
#pragma once

#include <string_view>

#include "difmix/ui/commands.h"

namespace difmix {

inline constexpr std::string_view kUdfReadOrWritePrompt = "~Read or ~Write (default) UDF file? ";
inline constexpr std::string_view kUdfOverwritePrompt =
    "~Overwrite exising cases or ~Append (default)? ";

After constructUdfFile(Session& session, LoopState& state);

}  // namespace difmix
