// The figure book: the files of a run's figures, drawn by the figure module into checked
// temporary files and renamed into place once whole.
#include "difmix/plot/figure_book.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "difmix/plot/figure_module.h"
#include "difmix/plot/temporary_cleanup.h"

#if defined(__SANITIZE_ADDRESS__)
#define DIFMIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIFMIX_ASAN 1
#endif
#endif
#ifdef DIFMIX_ASAN
// Font configuration, Pango, Cairo and GLib keep caches for the life of the process, and libltdl
// the handles of the drivers the figure library loads; the leak checker would report them at
// exit. Each entry names one of those libraries, so a leak from our own code (or the figure
// module's) is still reported. (The checker reads these from the program, not from a module.)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\nleak:libcairo\nleak:libglib\nleak:libgobject\n"
           "leak:libharfbuzz\nleak:libpixman\nleak:libltdl\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace difmix::plot {

namespace fs = std::filesystem;

namespace {

std::string cannotWrite(const fs::path& shown, int error) {
    return "cannot write " + shown.string() + ": " + std::strerror(error);
}

// One file being drawn: its temporary name, removed on a fatal signal, the checked stream the
// module writes through, and the module's stream on it.
struct Drawing {
    fs::path temp;
    std::unique_ptr<TemporaryCleanup> cleanup;
    std::unique_ptr<CheckedFile> out;
    std::unique_ptr<FigureStream> stream;

    ~Drawing() { discard(); }
    // Ends what is left and removes the temporary file unless it was renamed (`temp` cleared).
    void discard() {
        stream.reset();
        out.reset();
        if (!temp.empty()) {
            std::error_code ec;
            fs::remove(temp, ec);
            temp.clear();
        }
        cleanup.reset();
    }
};

}  // namespace

struct FigureBook::Impl {
    FigureRequest request;
    FigureFormat format = FigureFormat::Pdf;
    const FigureDrawer* drawer = nullptr;
    std::unique_ptr<Drawing> pdf;
    bool pages = false;

    // A new drawing of `file` (shown as `shown`), or the message why it cannot start.
    std::variant<std::unique_ptr<Drawing>, std::string> start(const fs::path& file,
                                                              const fs::path& shown) const {
        auto d = std::make_unique<Drawing>();
        d->cleanup = std::make_unique<TemporaryCleanup>();
        auto temp = createTemporaryBeside(file, shown, *d->cleanup);
        if (auto* message = std::get_if<std::string>(&temp)) return *message;
        d->temp = std::get<fs::path>(temp);
        auto out = CheckedFile::open(d->temp, request.writer);
        if (const int* error = std::get_if<int>(&out)) return cannotWrite(shown, *error);
        d->out = std::move(std::get<std::unique_ptr<CheckedFile>>(out));
        d->stream = drawer->start(format, d->out->stream());
        return d;
    }

    // Ends the drawing and renames it to `file` when every write, the close and the file's end
    // are sound; otherwise removes it.
    std::optional<std::string> finish(Drawing& d, const fs::path& file,
                                      const fs::path& shown) const {
        d.stream.reset();  // the library writes the file's end
        const int error = d.out->finish();
        std::optional<std::string> message;
        if (error != 0)
            message = cannotWrite(shown, error);
        else if (!endsWhole(format, d.out->tail()))
            message = "cannot write " + shown.string() + ": the figure library left it unfinished";
        else if (std::rename(d.temp.c_str(), file.c_str()) != 0)
            message = cannotWrite(shown, errno);
        if (!message) d.temp.clear();  // renamed: nothing to remove
        d.discard();
        return message;
    }
};

FigureBook::FigureBook(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FigureBook::~FigureBook() = default;

std::variant<std::unique_ptr<FigureBook>, std::string> FigureBook::open(FigureRequest request) {
    const std::optional<FigureFormat> format = figureFormatOf(request.file);
    if (!format)
        return "cannot plot to " + request.shown.string() +
               ": the name must end in .svg, .png or .pdf";
    auto loaded =
        loadFigureDrawer(request.module.empty() ? figureModuleBesideProgram() : request.module);
    if (auto* message = std::get_if<std::string>(&loaded)) return *message;
    const FigureDrawer* drawer = std::get<const FigureDrawer*>(loaded);
    if (!drawer->hasDriver(*format))
        return "cannot plot: PLplot has no " + std::string(drawer->driverName(*format)) +
               " driver (install plplot-driver-cairo)";
    // The folder must take a new file before any case runs.
    TemporaryCleanup probe;
    auto temp = createTemporaryBeside(request.file, request.shown, probe);
    if (auto* message = std::get_if<std::string>(&temp)) return *message;
    std::error_code ec;
    fs::remove(std::get<fs::path>(temp), ec);
    probe.release();
    // The one file of the run cannot take the place of a folder (a link is replaced, whatever
    // it points to): say so now, not after the last case.
    if ((*format == FigureFormat::Pdf || !request.numbered) &&
        fs::is_directory(fs::symlink_status(request.file, ec)))
        return cannotWrite(request.shown, EISDIR);
    auto impl = std::make_unique<Impl>();
    impl->request = std::move(request);
    impl->format = *format;
    impl->drawer = drawer;
    return std::unique_ptr<FigureBook>(new FigureBook(std::move(impl)));
}

std::optional<std::string> FigureBook::add(const CaseSeries& series) {
    Impl& b = *impl_;
    const FigureRequest& r = b.request;
    if (b.format == FigureFormat::Pdf) {
        if (!b.pdf) {
            auto started = b.start(r.file, r.shown);
            if (auto* message = std::get_if<std::string>(&started)) return *message;
            b.pdf = std::move(std::get<std::unique_ptr<Drawing>>(started));
        }
        b.pdf->stream->page(series);
        b.pages = true;
        return std::nullopt;
    }
    const fs::path file = r.numbered ? caseFileName(r.file, series.number) : r.file;
    const fs::path shown = r.numbered ? caseFileName(r.shown, series.number) : r.shown;
    auto started = b.start(file, shown);
    if (auto* message = std::get_if<std::string>(&started)) return *message;
    Drawing& d = *std::get<std::unique_ptr<Drawing>>(started);
    d.stream->page(series);
    return b.finish(d, file, shown);
}

std::optional<std::string> FigureBook::addSummary(const SummarySeries& series) {
    Impl& b = *impl_;
    const FigureRequest& r = b.request;
    auto started = b.start(r.file, r.shown);
    if (auto* message = std::get_if<std::string>(&started)) return *message;
    Drawing& d = *std::get<std::unique_ptr<Drawing>>(started);
    d.stream->summaryPage(series);
    return b.finish(d, r.file, r.shown);
}

std::optional<std::string> FigureBook::close() {
    Impl& b = *impl_;
    if (!b.pdf) return std::nullopt;  // no case was drawn: no file
    const std::unique_ptr<Drawing> d = std::move(b.pdf);
    return b.finish(*d, b.request.file, b.request.shown);
}

}  // namespace difmix::plot
