// Figures drawn to SVG files in a private folder and inlined.
#include "difmix/cli/report_figures.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "difmix/plot/figure_book.h"

namespace difmix::cli {

namespace fs = std::filesystem;

// Draws figures to SVG text by way of a temporary file and rewrites such text for use inside a
// larger page. Both draw methods pass through drawWith, which writes, reads back and deletes one
// fixed file name in the maker's folder, so one maker can draw only one figure at a time. The text
// comes back as the library wrote it; inlineSvg is a separate step for the caller.
std::string inlineSvg(std::string_view svg, std::string_view idPrefix) {
    const std::size_t start = svg.find("<svg");
    if (start != std::string_view::npos) svg.remove_prefix(start);
    std::string out;
    out.reserve(svg.size() + svg.size() / 50);
    static constexpr std::string_view kMarks[] = {"id=\"", "url(#", "href=\"#"};
    std::size_t i = 0;
    while (i < svg.size()) {
        std::size_t next = std::string_view::npos;
        std::size_t length = 0;
        // Finds the earliest of the three marks from i on; npos is the largest value, so the first
        // hit always replaces it.
        for (std::string_view mark : kMarks) {
            const std::size_t at = svg.find(mark, i);
            if (at < next) next = at, length = mark.size();
        }
        if (next == std::string_view::npos) {
            out.append(svg.substr(i));
            break;
        }
        // "id=" at the end of a longer attribute name (such as "grid=") is not an id.
        const bool longerName = svg[next] == 'i' && next > 0 && svg[next - 1] != ' ' &&
                                svg[next - 1] != '\n' && svg[next - 1] != '\t';
        // Copies through the end of the mark, so the prefix lands right before the name: with
        // prefix "c2-", url(#a) becomes url(#c2-a).
        out.append(svg.substr(i, next + length - i));
        if (!longerName) out.append(idPrefix);
        i = next + length;
    }
    return out;
}

std::variant<std::unique_ptr<SvgFigureMaker>, std::string> SvgFigureMaker::create() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "difmix-report-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real folder's path.
    if (!mkdtemp(pattern.data()))
        return "cannot make a folder for the figures in " + base.string() + ": " +
               std::strerror(errno);
    // The constructor is private, out of reach of make_unique.
    return std::unique_ptr<SvgFigureMaker>(new SvgFigureMaker(pattern));
}

SvgFigureMaker::~SvgFigureMaker() {
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::optional<std::string> SvgFigureMaker::draw(const plot::CaseSeries& series, std::string& svg) {
    return drawWith([&](plot::FigureBook& book) { return book.add(series); }, svg);
}

std::optional<std::string> SvgFigureMaker::drawSummary(const plot::SummarySeries& series,
                                                       std::string& svg) {
    return drawWith([&](plot::FigureBook& book) { return book.addSummary(series); }, svg);
}

std::optional<std::string> SvgFigureMaker::drawWith(
    const std::function<std::optional<std::string>(plot::FigureBook&)>& add, std::string& svg) {
    const fs::path file = dir_ / "figure.svg";
    plot::FigureRequest request;
    request.file = file;
    request.shown = file;
    // Unnumbered, so the figure lands under exactly the name read back below.
    request.numbered = false;
    auto opened = plot::FigureBook::open(std::move(request));
    if (auto* message = std::get_if<std::string>(&opened)) return std::move(*message);
    auto& book = std::get<std::unique_ptr<plot::FigureBook>>(opened);
    if (auto error = add(*book)) return std::move(*error);
    // The book must be closed before the file is read; an error up to here leaves svg untouched.
    if (auto error = book->close()) return std::move(*error);
    book.reset();
    const fs::path& drawn = file;
    std::ifstream in(drawn, std::ios::binary);
    svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened yields no characters, so the empty check catches that too.
    const bool read = !in.bad() && !svg.empty();
    std::error_code ec;
    fs::remove(drawn, ec);
    if (!read) return std::string("cannot read the figure the figure library drew");
    return std::nullopt;
}

}  // namespace difmix::cli
