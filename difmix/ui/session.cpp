// The session's parts, wired together.
#include "difmix/ui/session.h"

#include "difmix/engine/catalogue.h"

namespace difmix {

// Creates the members in their declared order, since later ones take earlier ones, then connects
// table changes to the sheet and the dialogue to its painter.
Session::Session(Backend& backend, const std::filesystem::path& dir)
    : console(screen, backend, dir),
      cellObserver(screen, cells),
      files(dir),
      painter(screen, cells),
      dialogue(console),
      engine(cells, dialogue, &alternativesOf),
      destination(screen) {
    cells.setObserver(&cellObserver);
    dialogue.setPainter(&painter);
}

}  // namespace difmix
