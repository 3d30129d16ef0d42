// New files that DIFMIX writes whole under a fixed name in the working folder (the backup
// "oldexn.va", the temporary setup "setup.new"). Whatever already has that name is never
// written through: a symbolic link planted there would lead the copy into the file it points
// to, and a second name of another file would overwrite that file.
#pragma once

#include <filesystem>

namespace difmix {

// Removes what has the name `path` (a file or a link, never the file a link points to) and
// creates a new empty file there for writing, failing rather than following anything that
// takes the name in between. Returns the descriptor, or -1 with errno set.
int createFreshFile(const std::filesystem::path& path);

}  // namespace difmix
