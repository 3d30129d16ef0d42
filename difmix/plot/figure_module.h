// Loading the figure module: found beside the program (the folder of /proc/self/exe), loaded
// on the first figure and kept for the life of the process.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "difmix/plot/figure_drawer.h"

namespace difmix::plot {

// The module's path beside the running program.
std::filesystem::path figureModuleBesideProgram();

// The module's drawer, or the one-line message of why it cannot be loaded.
std::variant<const FigureDrawer*, std::string> loadFigureDrawer(
    const std::filesystem::path& module);

}  // namespace difmix::plot
