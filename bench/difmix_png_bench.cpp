// A PNG figure of one case (the typical 20-port diffuser of the TD benchmark): the whole figure
// as `difmix run --plot F.png` makes it (the module draws the page, encodes it and writes the
// file), and the encoding alone of that page's pixels, read back from the figure by libpng;
// beside it, the same page's unfiltered rows deflated by the libraries the page compressor was
// chosen over (libdeflate and zlib at level 1, their fastest, and libdeflate at 4 and 6).
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "difmix/plot/figure_book.h"
#include "difmix/plot/plot_series.h"
#include "difmix/plot/png_encoder.h"
#include "difmix/td/td_test_support.h"

namespace difmix {
namespace {

namespace fs = std::filesystem;

class NoOutput final : public OutputSink {
  public:
    void write(std::string_view) override {}
};

plot::CaseSeries typicalSeries() {
    TdCase c;
    c.linearStratification(22, 0.05, 0.05);
    c.port(30, 0.1, 3.18, 0, -1.7, 20, 5);
    c.farField();
    c.set(kIfrq, 2000);
    NoOutput out;
    RecordingDialogue messages;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, messages, screen, control};
    plot::TdSeriesCollector collector(c.cells, 1);
    TdRunOptions options;
    options.observer = &collector;
    return collector.finish(runTd(c.cells, c.config, io, options));
}

// Removes its folder when the program ends.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::string tmpl = (fs::temp_directory_path() / "difmix_png_bench_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path = tmpl;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A book of numbered PNG figures in `folder`; aborts when it cannot be opened (a benchmark of
// nothing is no use).
std::unique_ptr<plot::FigureBook> pngBook(const fs::path& folder) {
    plot::FigureRequest request;
    request.file = folder / "figure.png";
    request.shown = "figure.png";
    request.module = DIFMIX_FIGURE_MODULE;
    auto opened = plot::FigureBook::open(request);
    auto* book = std::get_if<std::unique_ptr<plot::FigureBook>>(&opened);
    if (!book) std::abort();
    return std::move(*book);
}

// Draws the case's figure (its file: figure-N.png, N the case's number).
fs::path drawFigure(plot::FigureBook& book, const plot::CaseSeries& series,
                    const fs::path& folder) {
    if (book.add(series)) std::abort();
    return folder / ("figure-" + std::to_string(series.number) + ".png");
}

// The page's pixels as cairo holds them (0xXXRRGGBB words), from the figure's PNG.
struct Page {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    plot::Rgb24Image image() const {
        return {reinterpret_cast<const unsigned char*>(pixels.data()), width, height,
                4 * static_cast<std::size_t>(width)};
    }
};

Page pageOf(const fs::path& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) std::abort();
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) std::abort();
    Page page{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        page.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                              rgb[i + 2]);
    return page;
}

// As in a run: the book is opened once (the module loaded, the driver looked up), then each
// figure is drawn, encoded and written.
void BM_PngFigure(benchmark::State& state) {
    const plot::CaseSeries series = typicalSeries();
    const ScratchFolder folder;
    const std::unique_ptr<plot::FigureBook> book = pngBook(folder.path);
    fs::path file;
    for (auto _ : state) file = drawFigure(*book, series, folder.path);
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_PngFigure)->Unit(benchmark::kMillisecond);

void BM_PngEncodePage(benchmark::State& state) {
    const ScratchFolder folder;
    const Page page = pageOf(drawFigure(*pngBook(folder.path), typicalSeries(), folder.path));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<unsigned char> png = plot::encodePng(page.image());
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["pixels_per_s"] = benchmark::Counter(
        static_cast<double>(page.pixels.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PngEncodePage)->Unit(benchmark::kMillisecond);

// The page's PNG rows as a general compressor takes them: filter byte 0, then R, G, B a pixel.
std::vector<unsigned char> pageRows(const Page& page) {
    std::vector<unsigned char> rows;
    for (std::size_t i = 0; i < page.pixels.size(); ++i) {
        if (i % static_cast<std::size_t>(page.width) == 0) rows.push_back(0);
        const std::uint32_t p = page.pixels[i];
        rows.insert(rows.end(),
                    {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                     static_cast<unsigned char>(p)});
    }
    return rows;
}

const std::vector<unsigned char>& typicalPageRows() {
    static const std::vector<unsigned char> rows = [] {
        const ScratchFolder folder;
        return pageRows(pageOf(drawFigure(*pngBook(folder.path), typicalSeries(), folder.path)));
    }();
    return rows;
}

// libdeflate's zlib stream of the rows at the level given.
void BM_PngRowsLibdeflate(benchmark::State& state) {
    const std::vector<unsigned char>& rows = typicalPageRows();
    libdeflate_compressor* c = libdeflate_alloc_compressor(static_cast<int>(state.range(0)));
    if (!c) std::abort();
    std::vector<unsigned char> out(libdeflate_zlib_compress_bound(c, rows.size()));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = libdeflate_zlib_compress(c, rows.data(), rows.size(), out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_compressor(c);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngRowsLibdeflate)->Arg(1)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

// zlib's stream of the rows at its fastest level, as libpng at level 1 writes it.
void BM_PngRowsZlib(benchmark::State& state) {
    const std::vector<unsigned char>& rows = typicalPageRows();
    std::vector<unsigned char> out(compressBound(rows.size()));
    uLongf bytes = 0;
    for (auto _ : state) {
        bytes = out.size();
        if (compress2(out.data(), &bytes, rows.data(), rows.size(), 1) != Z_OK) std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngRowsZlib)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace difmix
