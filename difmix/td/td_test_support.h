// Cases for the TD tests, typed cell by cell the way a user leaves them after the engine has
// derived the rest, and a harness that runs one with recording stand-ins for the screen.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "difmix/base/number_format.h"
#include "difmix/base/output_sink.h"
#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/base/run_control.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/engine/recording_dialogue_test_support.h"
#include "difmix/engine/seawater.h"
#include "difmix/td/td_run.h"

namespace difmix {

class TdCase {
  public:
    static constexpr double kPi = 3.14159265358979323846;

    TdCase() { cells.build(); }

    void set(CellNo c, double v) {
        cells.setText(c, formatNumber(v, 10, 6));
        cells.setValue(c, v);
        cells.setCellState(c, CellState::Independent);
    }
    void erase(CellNo c) {
        cells.setText(c, "");
        cells.clearValue(c);
        cells.setCellState(c, CellState::Empty);
    }

    // A round port of diameter `dia` at `depth`, 1 m above the bottom, discharging at `speed`
    // at `angle` degrees above the horizontal, effluent sigma-t `sigma`; one port per `espc`.
    void port(double depth, double dia, double speed, double angle, double sigma, int np = 1,
              double spacing = 1000) {
        const double rad = angle * kPi / 180;
        set(kNp, np);
        set(kSpc, spacing);
        set(kEspc, spacing);
        set(kHang, 90);
        set(kPdep, depth);
        set(kRdia, dia);
        set(kDia, dia);
        set(kConc, 1);
        set(kHo, 1);
        set(kVang, angle);
        set(kVel, speed);
        set(kU, speed * std::cos(rad));
        set(kV, speed * std::sin(rad));
        set(kDen, sigma);
        const double q = speed * kPi * dia * dia / 4;
        set(kQ, q);
        set(kQt, q * np);
        set(kEchi, 100);
        set(kDcay, 0);
        set(kA, 0.1);
        set(kIfrq, 500);
    }
    // Ambient rows of (depth, current, sigma-t); the port-depth cells interpolated.
    void ambient(const std::vector<std::array<double, 3>>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            set(depthCell(row), rows[i][0]);
            set(currentCell(row), rows[i][1]);
            set(densityCell(row), rows[i][2]);
        }
        const AmbientOrError a = readAmbient(cells, false);
        const AmbientAt at = ambientAtDepth(a.profile, cells.value(kPdep), false);
        set(kDena, at.density - 1000);
        set(kUw, at.current);
    }
    // Sigma-t rising by `gradient` per metre from `top` at the surface, in nine 20 m layers.
    void linearStratification(double top, double gradient, double current = 0) {
        std::vector<std::array<double, 3>> rows;
        for (int i = 0; i < 10; ++i) rows.push_back({20.0 * i, current, top + gradient * 20 * i});
        ambient(rows);
    }
    void farField(double farv = 0.1, double dinc = 100, double dmax = 300) {
        set(kFard, 0.0003);
        set(kFarv, farv);
        set(kDinc, dinc);
        set(kDmax, dmax);
    }

    CellTable cells;
    Config config;
};

// Answers the quit question with scripted keys; a key is "pressed" at the given steps.
class KeysAtSteps final : public RunControl {
  public:
    explicit KeysAtSteps(std::vector<int> steps) : steps_(std::move(steps)) {}
    bool keyPressed() override {
        ++calls_;
        for (int s : steps_)
            if (s == calls_) return true;
        return false;
    }

  private:
    std::vector<int> steps_;
    int calls_ = 0;
};

struct TdHarness {
    StringSink out;
    RecordingDialogue messages;
    RecordingRunScreen screen;
    NoInterruptions noKeys;

    TdRunResult run(const TdCase& c, TdObserver* observer = nullptr,
                    RunControl* control = nullptr) {
        RunIo io{out, messages, screen, control ? *control : noKeys};
        return runTd(c.cells, c.config, io, {observer, true});
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream in(out.text());
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
};

// Records the path of a run.
struct PathRecorder final : TdObserver {
    struct Point {
        int step;
        double depth, dilution, mass, dia, den, s, t, clco, x;
        TdVariables vars;
    };
    std::vector<Point> points;
    void stepped(const TdElement& e, bool) override {
        points.push_back({e.vars().step, e.cell(kPdep), e.cell(kDil), e.vars().mass, e.cell(kDia),
                          e.cell(kDen), e.cell(kS), e.cell(kT), e.cell(kCLco), e.cell(kX),
                          e.vars()});
    }
};

}  // namespace difmix
