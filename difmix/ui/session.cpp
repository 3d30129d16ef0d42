// The session's parts, wired together.
#include "difmix/ui/session.h"

#include "difmix/engine/catalogue.h"

namespace difmix {

Session::Session(Backend& backend, const std::filesystem::path& dir)
    : console(screen, backend, dir),
      files(dir),
      dialogue(console),
      engine(cells, dialogue, &alternativesOf) {}

}  // namespace difmix
