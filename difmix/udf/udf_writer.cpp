// One case of the cell table in the UDF layout, and an append that never leaves a partial case.
#include "difmix/udf/udf_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "difmix/base/number_format.h"
#include "difmix/cases/real48.h"
#include "udflayout/udf_layout.h"

namespace difmix {

namespace {

// A density cell (sigma-t) as the specific gravity in g/cm3, F10.5.
std::string specificGravity(double sigmaT) {
    return pascalFixed((sigmaT + 1000.0) / 1000.0, 10, 5);
}

int farFieldStartCode(char letter) {
    switch (letter) {
        case 'O':
            return 1;  // element overlap
        case 'M':
            return 2;  // maximum rise
        case 'P':
            return 3;  // pause criterion
        default:
            return 0;
    }
}

// ifrq rounded half away from zero; an empty cell (or one beyond a long) writes 0 rather than
// the rounded empty-cell marker, which no integer holds.
long roundedIfrq(const CellTable& cells) {
    const double v = cells.value(kIfrq);
    if (!cells.isKnown(kIfrq) || !(std::fabs(v) < 9.0e18)) return 0;
    return std::lround(v);
}

}  // namespace

std::string udfCaseText(const CellTable& cells, const Config& config) {
    udflayout::CaseTexts k;
    const auto text = [&cells](CellNo c) { return cells.text(c); };
    // A title is one line of the file: a line feed in it (only a VAR file written elsewhere can
    // hold one) would end the line early and every reader would lose its place in the case.
    k.title = cells.title();
    std::replace(k.title.begin(), k.title.end(), '\n', ' ');
    k.densityFlag = cells.state(densityCell(1)) == CellState::Independent ? 0 : 1;
    k.categorySwitch = config.vexlor == 'V' ? 1 : 0;
    if (const int code = farFieldStartCode(config.farFieldStart); code != 0) k.farFieldStart = code;
    k.reversals = config.reversals;
    k.ifrq = roundedIfrq(cells);
    k.ho = text(kHo);
    k.qt = text(kQt);
    k.np = text(kNp);
    k.dia = text(kDia);
    k.vang = text(kVang);
    k.pdep = text(kPdep);
    k.a = text(kA);
    k.conc = text(kConc);
    k.uw = text(kUw);
    k.hang = text(kHang);
    k.spc = text(kSpc);
    k.dinc = text(kDinc);
    k.dmax = text(kDmax);
    k.fard = text(kFard);
    k.farv = text(kFarv);
    k.s = text(kS);
    k.t = text(kT);
    k.effluentSg = specificGravity(cells.value(kDen));
    k.echi = text(kEchi);
    k.dcay = text(kDcay);
    k.heavierThanAmbient = cells.value(kDen) > cells.value(kDena);
    // The ambient rows from the top while their depth has a text.
    for (int row = 1; row <= kAmbientRows && !text(depthCell(row)).empty(); ++row) {
        k.ambient.push_back({text(depthCell(row)), text(salinityCell(row)), text(tempCell(row)),
                             text(currentCell(row)), specificGravity(cells.value(densityCell(row))),
                             text(concCell(row))});
    }
    return udflayout::caseText(k);
}

std::optional<std::string> appendToFile(const std::filesystem::path& path, std::string_view text,
                                        std::string_view shownName) {
    const std::string name = shownName.empty() ? path.filename().string() : std::string(shownName);
    const auto failure = [&name](std::string_view verb, int err) {
        return "cannot " + std::string(verb) + " " + name + ": " + std::strerror(err);
    };
    // Without O_NONBLOCK a named pipe that nobody reads would hold the open for ever; with it
    // that open fails (ENXIO). A file or a device opens as usual and is written blocking.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return failure("open", errno);
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct stat st {};
    const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            if (before >= 0) (void)::ftruncate(fd, before);  // no half case for the readers
            ::close(fd);
            return failure("write", err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) return failure("write", errno);
    return std::nullopt;
}

}  // namespace difmix
