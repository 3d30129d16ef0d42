// The VEXLOR1 classification: the unstratified decision trees for heavier and lighter
// effluents, the trapped (stratified) categories from the terminal rise height, the bottom
// attachment test and the row-23 line.
#include "difmix/vexlor/flow_category.h"

#include <cmath>
#include <optional>

#include "difmix/base/physical_constants.h"
#include "difmix/cases/real48.h"
#include "difmix/engine/guarded_power.h"

namespace difmix {

namespace {

constexpr double kDegree = kPi / 180.0;

// Everything the classification reads, in unit 1 (densities as sigma-t).
struct Inputs {
    double pdep, ho, dia, vel, v, vang, hang, den, dena, uw, gp, N;
    double d1, d2, da1, da2;
    double ltt, lm, lmx, lb, lms, lbs;
};

Inputs readInputs(const CellTable& c) {
    return {c.value(kPdep),
            c.value(kHo),
            c.value(kDia),
            c.value(kVel),
            c.value(kV),
            c.value(kVang),
            c.value(kHang),
            c.value(kDen),
            c.value(kDena),
            c.value(kUw),
            c.value(kGp),
            c.value(kN),
            c.value(depthCell(1)),
            c.value(depthCell(2)),
            c.value(densityCell(1)),
            c.value(densityCell(2)),
            c.value(kLtt),
            c.value(kLm),
            c.value(kLmx),
            c.value(kLb),
            c.value(kLms),
            c.value(kLbs)};
}

// Catches the guarded power's complaint instead of writing it at the cursor: the sheet's
// cursor stands in a cell, so the message goes to the message line afterwards.
class PowerComplaint final : public CursorWriter {
  public:
    void bell() override { bell_ = true; }
    void writeAtCursor(std::string_view text) override { text_.append(text); }
    bool failed() const { return !text_.empty(); }
    void reportTo(MessageSide& side) const { side.show(text_, bell_); }

  private:
    bool bell_ = false;
    std::string text_;
};

// The sign of a buoyancy (times a velocity); a neutral one counts as 0, not 0/0.
double signOf(double x) {
    if (x > 0.0) return 1.0;
    if (x < 0.0) return -1.0;
    return 0.0;
}

// The layer that holds the port.
struct Layer {
    double H = 0.0;        // total depth at the port
    double Href = 0.0;     // depth of the layer that holds the port
    double rhoMean = 0.0;  // mean ambient density above the port, kg/m3
    double rhoLow = 0.0;   // mean ambient density of the layer that holds the port, kg/m3
    double LmL = 0.0;      // jet and plume stratification length scales of that layer
    double LbL = 0.0;
};

class Classifier {
  public:
    Classifier(const Inputs& in, FlowClassification& out) : in_(in), out_(out) {}

    // Steps after the preconditions; false when a power failed.
    bool run(const PortBracket& bracket, const CellTable& cells) {
        out_.category = kNoCategory;
        out_.attachment = 0;
        const int line = bracket.depthBelow == kNoRow ? 0 : ambientRow(bracket.depthBelow);
        out_.profile = line == 2   ? ProfileKind::OneLayer
                       : line == 3 ? ProfileKind::TwoLayer
                                   : ProfileKind::None;
        // Without a port depth, or with the port below the bracket line (or no usable line
        // around it at all), there is no category; the flow counts as unattached.
        if (!cells.isKnown(kPdep)) return true;
        if (line == 0 || in_.pdep > cells.value(bracket.depthBelow)) return true;
        if (out_.profile == ProfileKind::None) return true;

        if (!layerQuantities()) return false;
        const double lq = std::sqrt(kPi / 4.0) / in_.dia;
        const double S = in_.N * (0.3 * 0.3) * 8.0 * in_.pdep * in_.pdep / 2.0 / (in_.uw * in_.uw);
        if (S < 0.16) return unstratified(layer_.H, layer_.rhoMean, lq);

        const double Lm = out_.profile == ProfileKind::OneLayer ? in_.lms : layer_.LmL;
        const double Lb = out_.profile == ProfileKind::OneLayer ? in_.lbs : layer_.LbL;
        const std::optional<double> h = riseHeight(Lm, Lb);
        if (!h) return false;
        if (layer_.Href < *h + in_.ho) return unstratified(layer_.H, layer_.rhoMean, lq);

        // Trapped in the layer that holds the port.
        if (Lb >= Lm) {
            out_.category = in_.lb / Lb >= 1.0 ? kS5 : kS4;
        } else if (in_.lmx / Lm >= 1.0) {
            out_.category = in_.vang > 45.0 ? kS2 : kS3;
        } else {
            out_.category = kS1;
        }
        if (*h + in_.ho <= 0.0) {  // a sinking plume: the trees decide after all
            const double rho =
                out_.profile == ProfileKind::OneLayer ? layer_.rhoMean : layer_.rhoLow;
            return unstratified(layer_.Href, rho, lq);
        }
        attachment(layer_.Href, lq);
        return true;
    }

    const PowerComplaint& complaint() const { return complaint_; }

  private:
    double power(double x, double y) {
        if (complaint_.failed()) return std::nan("");
        return guardedPower(x, y, &complaint_);
    }

    bool layerQuantities() {
        layer_.H = in_.pdep + in_.ho;
        if (out_.profile == ProfileKind::OneLayer) {
            layer_.Href = layer_.H;
            layer_.rhoMean = layer_.rhoLow = (in_.da1 + in_.dena) / 2.0 + 1000.0;
            return true;
        }
        const double lower = in_.pdep - in_.d2;  // thickness of the port's layer below d2
        layer_.Href = lower + in_.ho;
        const double Nl =
            std::sqrt((std::fabs(in_.dena - in_.da2) * kGravity / lower) / (in_.dena + 1000.0));
        layer_.LmL = std::sqrt(std::sqrt(kPi / 4.0) * in_.dia * in_.vel / Nl);
        layer_.LbL =
            power(in_.vel * in_.gp * kPi / 4.0, 0.25) * std::sqrt(in_.dia) / power(Nl, 0.75);
        layer_.rhoLow = (in_.da2 + in_.dena) / 2.0 + 1000.0;
        layer_.rhoMean =
            ((layer_.rhoLow - 1000.0) * lower + (in_.da1 + in_.da2) / 2.0 * (in_.d2 - in_.d1)) /
                in_.pdep +
            1000.0;
        return !complaint_.failed();
    }

    // Terminal rise height of the plume in the port's layer (negative when it sinks).
    std::optional<double> riseHeight(double Lm, double Lb) {
        static const double kThird = roundToReal48(1.0 / 3.0);
        static const double kTwoThirds = roundToReal48(2.0 / 3.0);
        static const double kNinth = roundToReal48(1.0 / 9.0);
        static const double kEightNinths = roundToReal48(8.0 / 9.0);
        const double sinT = std::sin(in_.vang * kDegree);
        const double cosT = std::cos(in_.vang * kDegree);
        const double sg = in_.v == 0.0 ? signOf(in_.gp) : signOf(in_.gp * in_.v);
        double h = 0.0;
        if (Lb < Lm) {
            if (in_.lmx / Lm < 1.0) {
                h = 2.1 * power(in_.lmx * sinT, kThird) * power(Lm, kTwoThirds) * sinT +
                    2.6 * power(in_.lb, kNinth) * power(Lb, kEightNinths) * cosT * sg;
            } else if (in_.vang > 45.0) {
                h = 2.1 * Lm * std::sqrt(std::sqrt(sinT));
            } else {
                const double Lb2 = Lb * Lb;
                h = 2.0 * Lb2 * Lb2 * sg / power(Lm, 3.0) / power(cosT, 0.75);
            }
        } else if (in_.lb / Lb < 1.0) {
            const double lb = in_.v != 0.0 ? std::fabs(in_.lb) : in_.lb;
            const double Lbb = in_.v != 0.0 ? std::fabs(Lb) : Lb;
            h = 2.6 * power(lb, kNinth) * power(Lbb, kEightNinths) * sg;
        } else {
            h = 2.5 * Lb * sg;
        }
        if (complaint_.failed()) return std::nullopt;
        return h;
    }

    // The flow as if the ambient were uniform over depth D with density rho (kg/m3).
    bool unstratified(double D, double rho, double lq) {
        const bool vertical = in_.vang > 45.0;
        if (rho < in_.den + 1000.0) {
            out_.category = vertical ? heavierVertical(D) : heavierHorizontal(D);
        } else {
            out_.category = vertical ? lighterVertical(D) : lighterHorizontal(D);
        }
        attachment(D, lq);
        return true;
    }

    std::uint8_t heavierVertical(double D) const {
        if (in_.lm / D < 1.0) return in_.lmx / in_.lm >= 1.0 ? kNv2 : kNv1;
        if (in_.lb / D >= 1.0) return kNv5;
        return in_.lmx / D >= 1.0 ? kNv4 : kNv3;
    }
    // The heavier near-horizontal branch tests the horizontal angle itself.
    std::uint8_t heavierHorizontal(double D) const {
        if (in_.lm / D < 1.0) {
            if (std::fabs(in_.hang) < 45.0) return in_.lmx / in_.lm >= 1.0 ? kNh2 : kNh1;
            return in_.lmx / D >= 1.0 ? kNh3 : kNh1;
        }
        if (in_.hang > 135.0) return kNh5;
        return in_.lmx / D >= 1.0 ? kNh5 : kNh4;
    }
    std::uint8_t lighterVertical(double D) const {
        if (in_.lmx / D < 1.0) {
            if (in_.lb / D >= 1.0) return kV3;
            return in_.ltt / D >= 1.0 ? kV2 : kV1;
        }
        if (in_.lb / D < 1.0) return kV4;
        return in_.lm / D >= 1.0 ? kV6 : kV5;
    }
    // The lighter near-horizontal branch measures the horizontal angle from 90 degrees.
    std::uint8_t lighterHorizontal(double D) const {
        if (in_.lmx / D < 1.0) {
            if (in_.lb / D >= 1.0) return kH3;
            return in_.ltt / D >= 1.0 ? kH2 : kH1;
        }
        const bool fullJet = in_.lm / D >= 1.0;
        const double off = in_.hang - 90.0;
        if (off < 45.0) return fullJet ? kH5_0 : kH4_0;
        if (off < 135.0) return fullJet ? kH5_90 : kH4_90;
        return fullJet ? kH5_180 : kH4_180;
    }

    // Bottom attachment; the later rules override the earlier ones. D is the reference depth.
    void attachment(double D, double lq) {
        const auto among = [this](std::initializer_list<std::uint8_t> set) {
            for (std::uint8_t c : set)
                if (c == out_.category) return true;
            return false;
        };
        const double tanV = std::sin(in_.vang * kDegree) / std::cos(in_.vang * kDegree);
        const bool shallowAngle = std::fabs(in_.vang) < 45.0;
        std::uint8_t cls = 0;
        if (among({kS1, kS4, kV1, kV2, kH1, kH2, kNv1, kNh1, kNh3, kNh4}) &&
            (in_.lmx + in_.ho) / lq < 1.0 && (in_.lb + in_.ho) / lq < 1.0) {
            cls = in_.lb * in_.lb / lq / in_.lmx <= 0.25 * 0.25 * 2.0 ? 2 : 1;
        }
        if (among({kS3, kH1, kH3, kH4_0, kH4_90, kH4_180}) && shallowAngle &&
            tanV < 0.2 - in_.ho / in_.lm) {
            cls = in_.lb / D >= 1.0 ? 4 : 3;
        }
        if (among({kH2, kNh1, kNh2, kNh3, kNh4}) && shallowAngle && tanV < 0.2 - in_.ho / in_.lmx) {
            cls = 5;
        }
        out_.attachment = cls;
    }

    const Inputs& in_;
    FlowClassification& out_;
    Layer layer_;
    PowerComplaint complaint_;
};

// Appends to the line but never beyond its 80 characters.
void append(std::string& line, std::string_view text) {
    if (line.size() >= kVexlorLineWidth) return;
    line.append(text.substr(0, kVexlorLineWidth - line.size()));
}

std::string padded(std::string_view text) {
    std::string line;
    append(line, text);
    line.resize(kVexlorLineWidth, ' ');
    return line;
}

std::string buildLine(const FlowClassification& c) {
    std::string line = "VEXLOR1 one port flow ";
    append(line, c.categoryName());
    if (c.attachment == 0) {
        append(line, " unattached.  ");
    } else {
        append(line, " attached.  ");
        append(line, c.attachmentName());
        append(line, ". ");
    }
    append(line, flowRecommendation(c.category));
    append(line, ". (See manual)");
    return padded(line);
}

}  // namespace

std::string FlowClassification::attachmentName() const {
    if (attachment == 0) return "unattached";
    return "a" + std::to_string(attachment);
}

std::string_view FlowClassification::recommendation() const {
    if (outcome != VexlorOutcome::Classified) return {};
    return flowRecommendation(category);
}

std::string_view flowRecommendation(std::uint8_t category) {
    switch (category) {
        case kS2:
        case kS5:
        case kH4_180:
        case kH5_180:
            return "Use TD to overlap point";
        case kV1:
        case kV2:
        case kH1:
        case kH2:
        case kH5_0:
            return "Use TD until surface hit";
        case kV3:
        case kV5:
        case kH3:
        case kH4_0:
            return "Use TD until near surface";
        case kV4:
        case kV6:
            return "Single: use VEXLOR1; merging: TD ok";
        case kH4_90:
        case kH5_90:
        case kNv5:
        case kNh3:
            return "Use VEXLOR";
        case kNv1:
        case kNv2:
        case kNh1:
        case kNh2:
        case kNh4:
            return "Use TD to bottom hit";
        case kNv3:
        case kNv4:
        case kNh5:
            return "Use VEXLOR or TD to surface hit";
        default:
            return "Use TD";  // no category, s1, s3, s4
    }
}

FlowClassification classifyFlow(const CellTable& cells, const PortBracket& bracket,
                                MessageSide& side) {
    FlowClassification out;
    if (cells.state(depthCell(4)) != CellState::Empty) {
        out.outcome = VexlorOutcome::TooManyAmbientLines;
        out.line = padded(kVexlorThreeLinesText);
        return out;
    }
    for (CellNo c : {kDia, kLtt, kLm, kLmx, kLb, kLms, kLbs}) {
        if (!cells.isKnown(c)) {
            out.outcome = VexlorOutcome::LengthScalesIncomplete;
            out.line = padded(kVexlorScalesText);
            return out;
        }
    }
    const Inputs in = readInputs(cells);
    Classifier classifier(in, out);
    if (!classifier.run(bracket, cells)) {
        // A power that cannot be taken ends the classification without a category.
        classifier.complaint().reportTo(side);
        out.category = kNoCategory;
        out.attachment = 0;
        out.powerFailed = true;
    }
    out.line = buildLine(out);
    return out;
}

}  // namespace difmix
