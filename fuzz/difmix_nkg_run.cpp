// Any diffuser, effluent and ambient values through NKG and its far field: the stratification
// iteration must end, the block must never show a number that is not one, and nothing may
// crash. Each value comes from two bytes spread over a wide range around the usual one, so
// that both ordinary sites and absurd ones (negative flows, unstable columns, zero ports) turn
// up; a flag byte empties some of the cells. No reported rise may lie above the port depth.
#include <cstdint>
#include <cstring>
#include <string>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/engine/recording_dialogue_test_support.h"
#include "difmix/nkg/run_nkg.h"

namespace {

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A value from -4 * typical to 12 * typical, in 65536 steps.
    double value(double typical) {
        const int raw = byte() << 8 | byte();
        return typical * (static_cast<double>(raw) / 4096.0 - 4.0);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace difmix;
    Bytes in(data, size);
    CellTable cells;
    cells.build();
    const auto put = [&](CellNo c, double v) {
        cells.setValue(c, v);
        cells.setCellState(c, CellState::Independent);
    };
    const std::uint8_t empty = in.byte();
    put(kQt, in.value(1));
    put(kNp, in.value(20));
    put(kDia, in.value(0.15));
    put(kSpc, in.value(3));
    put(kPdep, in.value(25));
    put(kHang, in.value(90));
    put(kDen, in.value(-2));
    put(kVel, in.value(3));
    put(kEchi, in.value(100));
    put(kDcay, in.value(1));
    put(kFTov, in.value(1));
    put(kEspc, in.value(3));
    put(kFard, in.value(0.0005));
    put(kFarv, in.value(0.1));
    put(kDinc, in.value(100));
    put(kDmax, in.value(500));
    if (!(empty & 1)) put(kUw, in.value(0.1));
    if (!(empty & 2)) put(kSP, 1);
    const int rows = 1 + in.byte() % 9;
    for (int row = 1; row <= rows; ++row) {
        put(depthCell(row), in.value(10) + 10 * (row - 1));
        put(densityCell(row), in.value(6) + 20);
        put(concCell(row), in.value(1));
    }
    if (empty & 4) cells.setCellState(densityCell(1), CellState::Empty);

    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    const nkg::NkgRunReport report = nkg::runNkg(cells, Config{}, 0, io);
    if (report.result.steps > nkg::kMaxIterations) __builtin_trap();
    // No wastefield rises above the water (a settled surfacing one ends within 0.1 % of it);
    // a port above the datum (a negative depth) has no water above it to speak of.
    const nkg::NkgResult& r = report.result;
    if (!report.reason && r.H > 0 && r.ze > r.H * 1.001 + 1e-9) __builtin_trap();
    // The block itself (the far field reports its own non-finite rows in words).
    const std::string& text = out.text();
    const std::string block = text.substr(0, text.find("FARFIELD"));
    if (block.find("nan") != std::string::npos || block.find("inf") != std::string::npos)
        __builtin_trap();
    return 0;
}
