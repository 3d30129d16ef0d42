// Creating a file under a fixed name without following what is there.
#include "difmix/cases/fresh_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace difmix {

int createFreshFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    // O_EXCL creates the file or fails: a link that appeared after the unlink is not followed.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace difmix
