// Report layout. Every line goes through a print file, which puts the
// carriage-control character in front: the texts here are what appears on paper.
#include "riscol/report.h"

#include "batchcommon/summary.h"
#include "fixedio/fortran_format.h"

namespace riscol {
namespace {

using fixedio::PrintFile;

// A label of 39 characters or more gets its one blank and no dots, so the value after it moves
// right instead of being cut.
constexpr std::size_t kLabelColumns = 40;

// Dots on every other column after the label and a blank, lined up from one label to the
// next: the dot columns are the odd ones (counted from 1) up to column 40.
void appendDottedLabel(std::string& text, std::string_view label) {
    static constexpr std::string_view kDots = ". . . . . . . . . . . . . . . . . . . . . ";
    text += label;
    text += ' ';
    if (text.size() < kLabelColumns) {
        // The length so far picks the phase of the pattern. "NUMBER OF PORTS" and its blank take
        // 16 columns, so the copy starts at offset 0 with a dot in column 17. "X0" and its blank
        // take 3, so it starts at offset 1, with a blank in column 4 and a dot in column 5.
        // Because text.size() counts the whole string, the label has to be the first thing in it.
        text.append(kDots.substr(text.size() % 2, kLabelColumns - text.size()));
    }
}

// One line of the report built in place in a buffer that every line reuses, as the table's
// rows are: the label, the numbers and the units appended where they stand.
class Line {
  public:
    // The reserve is no limit: a longer line makes the string grow. The print file is held by
    // reference and must outlive the Line.
    explicit Line(PrintFile& out) : out_(out) { text_.reserve(128); }

    // Either this or start() has to begin a line, since both throw away the previous text; f, i
    // and then just append. Each returns the Line, so the order of a chain is the order on paper.
    Line& labelled(std::string_view label) {
        text_.clear();
        appendDottedLabel(text_, label);
        return *this;
    }
    Line& start(std::string_view text) {
        text_.assign(text);
        return *this;
    }
    Line& f(double v, int w, int d) {
        fixedio::appendF(text_, v, w, d);
        return *this;
    }
    Line& i(long v, int w) {
        fixedio::appendI(text_, v, w);
        return *this;
    }
    Line& then(std::string_view text) {
        text_ += text;
        return *this;
    }
    // The text stays in the buffer after writing, so a further append without start() or
    // labelled() would continue the old line.
    void write() { out_.line(text_); }
    // Used in place of write() where the line must also reach the notes: the caller hands this
    // text to note(), which does the printing. The reference shows whatever the buffer holds, so
    // it has to be used before the next line is begun.
    const std::string& text() const { return text_; }

  private:
    PrintFile& out_;
    std::string text_;
};

// The table's rows are most of a report: each is built in the one buffer they share.
constexpr std::size_t kRowColumns = 90;

// Nine fields of 10 columns fill the 90 of kRowColumns. Their order has to match the column
// heading in writeModelReport, where depth stands under Z and diameter under D.
void rowOf(PrintFile& out, std::string& row, const PlumePoint& p) {
    row.clear();
    for (const float v : {p.time, p.s, p.x, p.depth, p.diameter, p.elevation}) {
        fixedio::appendF(row, v, 10, 2);
    }
    fixedio::appendF(row, p.theta, 10, 1);
    fixedio::appendF(row, p.dilutionCl, 10, 2);
    fixedio::appendF(row, p.dilutionAve, 10, 2);
    out.line(row);
}

// The first line, at the end of flow establishment: position and angle only.
void startRowOf(PrintFile& out, std::string& row, const PlumePoint& p) {
    // Ten blanks stand in for the time, and ten more below for the diameter, so that the remaining
    // values stay under the headings they have in rowOf. The row ends after the angle, at column
    // 70, without dilutions.
    row.assign(10, ' ');
    fixedio::appendF(row, p.s, 10, 2);
    fixedio::appendF(row, p.x, 10, 2);
    fixedio::appendF(row, p.depth, 10, 2);
    row.append(10, ' ');
    fixedio::appendF(row, p.elevation, 10, 2);
    fixedio::appendF(row, p.theta, 10, 1);
    out.line(row);
}

// A line that says something of the case in words; `notes`, when given, collects it.
void note(PrintFile& out, Notes* notes, std::string_view text) {
    // The printed line keeps its leading blank, while the collected copy goes through
    // batch::messageText first. With null notes the text is just printed.
    out.line(text);
    if (notes) notes->push_back(batch::messageText(text));
}

const char* const kSingleAssumed =
    " FOLLOWING CALCULATIONS DO NOT ACCOUNT FOR MERGING, A SINGLE PLUME IS ASSUMED.";

// Prints the rows in the order the run recorded them. An event's wording comes before its row
// because the long texts announce the parameters that follow; shortForm changes the wording but
// not which rows appear.
void eventRows(PrintFile& out, const PlumeRun& run, bool shortForm, Notes* notes) {
    std::string row;
    row.reserve(kRowColumns);
    for (const auto& r : run.rows) {
        switch (r.kind) {
            case RowKind::Start:
                startRowOf(out, row, r.point);
                break;
            case RowKind::Interval:
            case RowKind::Trapped:
            case RowKind::Final:
                rowOf(out, row, r.point);
                break;
            case RowKind::Merged:
                note(
                    out, notes,
                    shortForm ? " PLUMES MERGED" : " PLUMES MERGED, PARAMETERS AT THAT TIME WERE:");
                rowOf(out, row, r.point);
                // The warning follows the row because it concerns the rows after the merge. The
                // three kinds that involve merging all print it.
                note(out, notes, kSingleAssumed);
                break;
            case RowKind::MergedAndTrapped:
                note(out, notes, " PLUMES MERGED AND TRAPPED AT THE SAME TIME.");
                rowOf(out, row, r.point);
                note(out, notes, kSingleAssumed);
                break;
            case RowKind::Blocked:
                note(out, notes,
                     shortForm ? " BLOCKING HAS BEGUN"
                               : " BLOCKING ZONE REACHED, PARAMETERS AT THAT TIME WERE:");
                rowOf(out, row, r.point);
                break;
            case RowKind::BlockedAndMerged:
                note(out, notes, " BLOCKING ZONE REACHED AND PLUMES MERGED AT THE SAME TIME.");
                rowOf(out, row, r.point);
                note(out, notes, kSingleAssumed);
                break;
        }
    }
}

const char* stopMessage(StopCode code) {
    switch (code) {
        case StopCode::VelocityZero:
            return " COMPUTATIONS CEASE:  PLUME VELOCITY IS ZERO";
        case StopCode::Surfaces:
            return " COMPUTATIONS CEASE: PLUME SURFACES";
        case StopCode::Horizontal:
            return " COMPUTATIONS CEASE:  PLUME TRAJECTORY IS HORIZONTAL";
        case StopCode::StepLimit:
            // The step count is part of the text and not taken from a constant, so it has to be
            // kept in line with the limit of the computation by hand.
            return " COMPUTATIONS CEASE:  THE PLUME HAS NOT ENDED AFTER 200000 STEPS";
        case StopCode::NotFinite:
            return " COMPUTATIONS CEASE:  THE PLUME EQUATIONS NO LONGER GIVE FINITE VALUES";
    }
    // A code outside the cases gives an empty text, which writeModelReport still hands to note(),
    // so a blank line is printed.
    return "";
}

// Adds what the merge means for the trapping figures, and prints nothing when the plumes did not
// merge. SameStep takes its depth from run.trap, so that timing requires a trapping point; the
// other two read run.merge.
void mergeSummary(Line& l, PrintFile& out, const PlumeRun& run, Notes* notes) {
    if (!run.merge) return;
    switch (run.mergeTiming) {
        case MergeTiming::SameStep:
            l.start(" MERGING AND TRAPPING LEVEL IS: ")
                .f(run.trap->depth, 8, 2)
                .then(" M BELOW WATER SURFACE");
            note(out, notes, l.text());
            break;
        case MergeTiming::AfterTrapping:
            l.start(" PLUMES MERGED AT DEPTH")
                .f(run.merge->depth, 8, 2)
                .then(" M, AFTER TRAPPING LEVEL REACHED.");
            note(out, notes, l.text());
            break;
        case MergeTiming::BeforeTrapping:
            l.start(" NOTE:  AVERAGE DILUTION WAS")
                .f(run.merge->dilutionAve, 8, 1)
                .then(" WHEN PLUMES MERGED AT")
                .f(run.merge->depth, 8, 2)
                .then(" M BELOW THE WATER SURFACE.");
            note(out, notes, l.text());
            // "Not yet reached" speaks of the moment of merging. "Shown below" refers to the
            // average dilution that summary() prints right after this call, so the two must stay
            // in that order.
            note(out, notes,
                 " TRAPPING LEVEL NOT YET REACHED.  AVE. DILUTION SHOWN BELOW DOES NOT ACCOUNT FOR "
                 "MERGING.");
            break;
    }
}

void summary(PrintFile& out, const ReportCase& rc, const PlumeRun& run, Notes* notes) {
    const float depth = rc.inputs.depth;
    Line l(out);
    out.line("");
    if (run.trap) {
        const PlumePoint& t = *run.trap;
        // The trapping figures are written directly and do not enter the notes, unlike the
        // sentence for a level that is not reached.
        l.start(" TRAPPING LEVEL IS")
            .f(t.depth, 8, 2)
            .then(" M WITH CL DILUTION OF")
            .f(t.dilutionCl, 8, 1)
            .then(" AND AVE. DILUTION OF")
            .f(t.dilutionAve, 8, 1)
            .write();
        l.start(" TIME TO TRAP:")
            .f(t.time, 8, 1)
            .then(" SEC.  PLUME DIA AT THE TRAPPING LEVEL:")
            .f(t.diameter, 8, 2)
            .then(" M")
            .write();
    } else {
        note(out, notes, " TRAPPING LEVEL IS NOT REACHED");
    }
    const bool surfaced = run.stop == StopCode::Surfaces;
    // A plume trapped on its way up keeps its trapping level's height of rise even when its
    // momentum then carries it to the surface.
    if (run.trap || !surfaced) {
        // The trapping point is given as a depth below the surface, so its share is taken from
        // 100: a port at 50 m and trapping at 20 m give 100 - 40 = 60.0. Without trapping the last
        // point's elevation is used directly, and 30 m of 50 m gives 60.0 as well.
        const float percent = run.trap ? 100.0f - 100.0f * (run.trap->depth / depth)
                                       : 100.0f * run.last.elevation / depth;
        l.start(" HEIGHT OF RISE=").f(percent, 5, 1).then(" PERCENT OF DEPTH").write();
        // The sentence points back at the final row of the table, so the table must already be
        // printed. It is left out for a surfaced plume, even one that trapped.
        if (!surfaced) note(out, notes, " LAST LINE ABOVE IS FOR MAXIMUM HEIGHT OF RISE.");
    }
    mergeSummary(l, out, run, notes);
    // The dilution at the trapping level takes precedence over that of the last point, which may
    // lie further along the path.
    const float average = run.trap ? run.trap->dilutionAve : run.last.dilutionAve;
    l.start(" AVERAGE DILUTION =").f(average, 7, 1).write();
    if (surfaced) {
        note(out, notes, " PLUME HITS SURFACE");
        out.line(" HEIGHT OF RISE=100.0 PERCENT OF DEPTH");
    }
}

}  // namespace

std::string dottedLabel(std::string_view label) {
    std::string text;
    appendDottedLabel(text, label);
    return text;
}

std::string printedId(const std::string& id) {
    // The cut comes before the trim, so blanks that end up last within the 80 columns are removed
    // too. An identification shorter than 80, or empty, is taken whole.
    return std::string(fixedio::trimRight(std::string_view(id).substr(0, 80)));
}

void writeCorrections(PrintFile& out, const std::string& id,
                      const std::vector<std::string>& changes) {
    out.newPage(" COMPUTATIONS CONTINUE FOR");
    out.line(" CASE I.D. " + printedId(id));
    out.line(" CORRECTIONS WERE INTERACTIVELY MADE TO THE FOLLOWING:");
    // The caller supplies complete lines; they are printed as they stand, without a label or an
    // added blank.
    for (const auto& change : changes) out.line(change);
}

void writeSkipped(PrintFile& out, const std::string& id, const std::vector<std::string>& reason) {
    out.newPage(" COMPUTATIONS CEASE FOR");
    out.line(" CASE I.D. " + printedId(id));
    for (const auto& line : reason) out.line(line);
}

// The first line has to open the page, so it is treated apart from the rest. An empty message
// prints nothing and starts no page.
void writeReadError(PrintFile& out, const std::vector<std::string>& message) {
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (i == 0) {
            out.newPage(message[i]);
        } else {
            out.line(message[i]);
        }
    }
}

// rc.udf and rc.ambient are null by default and are read here unchecked, so both must be set
// before the call. From init just the velocity and the Froude number are used.
void writeHeading(PrintFile& out, const ReportCase& rc, const InitialConditions& init) {
    const UdfCase& udf = *rc.udf;
    const CaseInputs& in = rc.inputs;
    Line l(out);
    out.newPage(" RISCOL VERSION 1.0 AUGUST 1985 (BASED ON KR7 VERSION 2.3 9/12/77)");
    // The rule is four groups of 18 dots two blanks apart, right behind the control character.
    out.line("..................  ..................  ..................  ..................");
    l.start(" UNIVERSAL DATA FILE: ").then(rc.udfName).write();
    l.start("CASE I.D. ").then(printedId(udf.id)).write();
    if (rc.interactive) l.start("RUN TITLE:  ").then(printedId(rc.runTitle)).write();
    // The index counts from 0, so this is flag 2: any value but 0 echoes the case's lines as they
    // were read.
    if (udf.flags[1] != 0) {
        out.line("");
        // The echoed lines keep their original values while the summary below shows rc.inputs, so
        // an interactive run explains the difference before the echo.
        if (rc.interactive) {
            const std::string note[] = {
                " *    NOTE, THIS IS THE ORIGINAL FILE.                    *",
                " *    IT DOES NOT REFLECT CHANGES MADE INTERACTIVELY.     *",
                " *    THOSE CHANGES ARE SHOWN IN THE OUTPUT HEADING.      *"};
            // One star fewer than the note's length, since the leading blank takes a column; the
            // border then follows the width of the first note line if that is changed.
            const std::string stars = " " + std::string(note[0].size() - 1, '*');
            out.line(stars);
            for (const auto& line : note) out.line(line);
            out.line(stars);
        }
        for (const auto& line : udf.lines) out.line(line);
    }

    out.line("");
    out.line(" SUMMARY OF INPUTS:");
    l.labelled("TOTAL EFFLUENT FLOW").f(in.q, 10, 4).then(" CMS").write();
    l.labelled("NUMBER OF PORTS").i(in.np, 5).write();
    l.labelled("PORT DIAMETER").f(in.dia, 10, 4).then(" M").write();
    l.labelled("VERTICAL PORT ANGLE FROM HORIZONTAL").f(in.angle, 7, 1).then(" DEG").write();
    l.labelled("PORT DEPTH").f(in.depth, 8, 2).then(" M").write();
    // The interval comes from the UDF case and not from rc.inputs. The reader clears the default
    // mark when an optional line gives an interval above zero.
    l.labelled("PRINTOUT INTERVAL")
        .f(udf.printInterval, 8, 2)
        .then(udf.printIntervalDefault ? " M (DEFAULT)" : " M")
        .write();
    // With a single port the spacing is marked as a default, whatever the UDF said, and printed
    // with one decimal instead of three.
    if (in.np == 1) {
        l.labelled("PORT SPACING").f(in.space, 9, 1).then(" M (DEFAULT)").write();
    } else {
        l.labelled("PORT SPACING").f(in.space, 9, 3).then(" M").write();
    }
    // A temperature of exactly 0 leaves out both lines, the salinity included; the density is
    // printed in either case.
    if (in.ti != 0.0f) {
        l.labelled("INITIAL TEMPERATURE OF THE PLUME").f(in.ti, 8, 2).then(" DEG C").write();
        l.labelled("INITIAL SALINITY OF THE PLUME").f(in.si, 8, 2).then(" O/OO").write();
    }
    l.labelled("INITIAL DENSITY OF THE PLUME").f(rc.effluentDensity, 11, 5).then(" G/CM3").write();
    l.labelled("DISCHARGE VELOCITY").f(init.velocity, 8, 2).then(" M/S").write();
    l.labelled("FROUDE NUMBER").f(init.froude, 7, 1).write();
    out.line("");
    out.line(" AMBIENT PROFILE:     DEPTH     SALIN      TEMP    SIGMAT");
    // Given densities raise the salinity column to five decimals, as many as the density lines
    // have. The width stays 10, so the columns after it do not move.
    const int salinDecimals = rc.ambient->densitiesGiven ? 5 : 2;
    for (const auto& a : rc.ambient->lines) {
        l.start("                ")
            .f(a.depth, 10, 2)
            .f(a.salinity, 10, salinDecimals)
            .f(a.temperature, 10, 2)
            .f(a.sigmaT, 10, 3)
            .write();
    }
}

// Needs rc.udf and rc.ambient set, as writeHeading does. The table, the stop message and the
// summary must keep their order, because the summary refers back to the table's last row.
void writeModelReport(PrintFile& out, const ReportCase& rc, const PlumeRun& run, Notes* notes) {
    const CaseInputs& in = rc.inputs;
    const InitialConditions& init = run.init;
    const float dia = in.dia;
    Line l(out);
    out.newPage("KR7 PLUME VERSION 2.3  9/12/77 (MODIFIED FOR UNIVERSAL DATA FILE, AUGUST 1985.)");
    out.line(" *****************A BUOYANT PLUME IN A DENSITY STRATIFIED MEDIA*****************");
    l.start(" CASE NO.")
        .i(rc.udf->number, 3)
        .then(" WITHIN THE UDF, UNITS: MKS, INITIAL CONDITIONS....")
        .write();
    out.line("");
    l.labelled("PORT ANGLE").f(in.angle, 7, 1).then(" DEG").write();
    l.labelled("FROUDE NUMBER").f(init.froude, 7, 1).write();
    // The lengths in init (le, ds, x and z) are in port diameters, and multiplying by the diameter
    // gives metres: a step of 0.1 with a port of 0.15 m prints as 0.015.
    l.labelled("LENGTH FOR FLOW ESTABLISHMENT").f(init.le * dia, 8, 2).then(" M").write();
    l.labelled("INTEGRATION STEP LENGTH").f(init.ds * dia, 9, 3).then(" M").write();
    l.labelled("PRINTOUT INTERVAL").f(rc.udf->printInterval, 8, 2).then(" M").write();
    l.labelled("X0").f(init.x * dia, 8, 2).then(" M").write();
    // init.z is a rise above the port, so it is subtracted to print a depth: a port at 50 m, z of
    // 4 and a diameter of 0.15 m give 49.40.
    l.labelled("Z0").f(in.depth - init.z * dia, 8, 2).then(" M").write();
    l.labelled("DISCHARGE DENSITY").f(rc.effluentDensity, 11, 5).then(" G/CM3").write();
    l.labelled("PORT DEPTH").f(in.depth, 8, 2).then(" M").write();
    l.labelled("FLOWRATE").f(in.q, 10, 4).then(" CMS").write();
    l.labelled("NUMBER OF PORTS").i(in.np, 5).write();
    l.labelled("DISCHARGE VELOCITY").f(init.velocity, 8, 2).then(" M/S").write();
    l.labelled("PORT DIAMETER").f(in.dia, 10, 4).then(" M").write();
    if (in.np == 1) {
        // A fixed text that does not read in.space and does not pass through labelled(), so its
        // dots and value have columns of their own.
        out.line("PORT SPACING . . . . . . . . . . . . 1000.0 (DEFAULT)");
    } else {
        l.labelled("PORT SPACING").f(in.space, 9, 3).then(" M").write();
    }
    out.line("");
    out.line(" DENSITY STRATIFICATION:  DEPTH      RHO");
    for (const auto& a : rc.ambient->lines) {
        l.start("                          ").f(a.depth, 6, 2).f(a.density, 11, 5).write();
    }
    out.line("");
    out.line(
        "         T         S         X         Z         D      ELEV     THETA  DILN(CL) "
        "DILN(AVE)");
    out.line("     (SEC)       (M)       (M)       (M)       (M)       (M)     (DEG)");
    // Index 3 is flag 4. Here it selects the shorter event wording; whether the heading is printed
    // is decided in writeCaseReport.
    eventRows(out, run, rc.udf->flags[3] == kModelReportOnly, notes);
    note(out, notes, stopMessage(run.stop));
    summary(out, rc, run, notes);
}

void writeCaseReport(PrintFile& out, const ReportCase& rc, const PlumeRun& run, Notes* notes) {
    // Any flag 4 value other than kModelReportOnly gives the heading too, on a page of its own
    // since both parts begin with newPage. It takes run.init, so the run must be computed first,
    // and both parts show the same velocity and Froude number.
    if (rc.udf->flags[3] != kModelReportOnly) writeHeading(out, rc, run.init);
    writeModelReport(out, rc, run, notes);
}

}  // namespace riscol
