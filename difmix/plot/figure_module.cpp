// The figure module found beside the program and loaded with dlopen.
#include "difmix/plot/figure_module.h"

#include <dlfcn.h>

#include <system_error>

namespace difmix::plot {

namespace fs = std::filesystem;

fs::path figureModuleBesideProgram() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::path() : program.parent_path()) / kFigureModuleFile;
}

std::variant<const FigureDrawer*, std::string> loadFigureDrawer(const fs::path& module) {
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror names the file first: "path: cannot open shared object file: ...".
        const char* why = ::dlerror();
        std::string reason = why ? why : "not loadable";
        const std::string prefix = module.string() + ": ";
        if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
        for (char& c : reason)
            if (c == '\n') c = ' ';
        return "cannot plot: the figure module " + module.string() + " cannot be loaded (" +
               reason + ")";
    }
    // The handle stays open: the drawer and the code it runs live as long as the process.
    const auto entry = reinterpret_cast<FigureModuleEntry>(::dlsym(handle, kFigureModuleEntry));
    if (!entry) return "cannot plot: " + module.string() + " is not this program's figure module";
    return entry();
}

}  // namespace difmix::plot
