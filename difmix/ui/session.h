// Everything one run of DIFMIX works on, created once and passed by reference:
// the screen and its console, the cell table (and the sheet watching it), the configuration, the
// files of the working folder, the equation engine and its dialogue, and the cell under the cursor.
#pragma once

#include <filesystem>

#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/cases/workspace.h"
#include "difmix/engine/engine.h"
#include "difmix/platform/backend.h"
#include "difmix/platform/text_screen.h"
#include "difmix/sheetview/sheet_cells.h"
#include "difmix/ui/case_files.h"
#include "difmix/ui/output_destination.h"
#include "difmix/ui/sheet_field_painter.h"
#include "difmix/ui/widgets/console.h"
#include "difmix/ui/widgets/message_dialogue.h"

namespace difmix {

class Session {
  public:
    explicit Session(Backend& backend, const std::filesystem::path& dir = ".");
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    TextScreen screen;
    Console console;
    CellTable cells;
    SheetCellObserver cellObserver;  // redraws the fields the table empties
    Config config;
    Workspace files;
    SheetFieldPainter painter;  // how the engine's dialogue draws fields and labels
    MessageDialogue dialogue;
    Engine engine;
    CellNo currentCell = kPdep;
    OutputDestination destination;  // of model runs; the screen until the user names another
    // The installed equations document, which the variable help lists when the working folder
    // has no "eqns" of its own; empty when the program has none.
    std::filesystem::path installedEqns;

    // The narrow parts that command families take instead of the whole session.
    CaseFiles caseFiles() { return {files, cells, config, engine.previous()}; }
};

}  // namespace difmix
