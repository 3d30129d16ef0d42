// Report layout. Every line goes through a print file, which puts the
// carriage-control character in front: the texts here are what appears on paper.
#include "riscol/report.h"

#include "batchcommon/summary.h"
#include "fixedio/fortran_format.h"

namespace riscol {
namespace {

using fixedio::formatF;
using fixedio::formatI;
using fixedio::PrintFile;

constexpr std::size_t kLabelColumns = 40;

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// The table's rows are most of a report: each is built in one buffer.
constexpr std::size_t kRowColumns = 90;

void rowOf(PrintFile& out, const PlumePoint& p) {
    std::string row;
    row.reserve(kRowColumns);
    for (const float v : {p.time, p.s, p.x, p.depth, p.diameter, p.elevation}) {
        fixedio::appendF(row, v, 10, 2);
    }
    fixedio::appendF(row, p.theta, 10, 1);
    fixedio::appendF(row, p.dilutionCl, 10, 2);
    fixedio::appendF(row, p.dilutionAve, 10, 2);
    out.line(row);
}

// The first line, at the end of flow establishment: position and angle only.
void startRowOf(PrintFile& out, const PlumePoint& p) {
    std::string row(10, ' ');
    row.reserve(kRowColumns);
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
    out.line(text);
    if (notes) notes->push_back(batch::messageText(text));
}

const char* const kSingleAssumed =
    " FOLLOWING CALCULATIONS DO NOT ACCOUNT FOR MERGING, A SINGLE PLUME IS ASSUMED.";

void eventRows(PrintFile& out, const PlumeRun& run, bool shortForm, Notes* notes) {
    for (const auto& row : run.rows) {
        switch (row.kind) {
            case RowKind::Start:
                startRowOf(out, row.point);
                break;
            case RowKind::Interval:
            case RowKind::Trapped:
            case RowKind::Final:
                rowOf(out, row.point);
                break;
            case RowKind::Merged:
                note(
                    out, notes,
                    shortForm ? " PLUMES MERGED" : " PLUMES MERGED, PARAMETERS AT THAT TIME WERE:");
                rowOf(out, row.point);
                note(out, notes, kSingleAssumed);
                break;
            case RowKind::MergedAndTrapped:
                note(out, notes, " PLUMES MERGED AND TRAPPED AT THE SAME TIME.");
                rowOf(out, row.point);
                note(out, notes, kSingleAssumed);
                break;
            case RowKind::Blocked:
                note(out, notes,
                     shortForm ? " BLOCKING HAS BEGUN"
                               : " BLOCKING ZONE REACHED, PARAMETERS AT THAT TIME WERE:");
                rowOf(out, row.point);
                break;
            case RowKind::BlockedAndMerged:
                note(out, notes, " BLOCKING ZONE REACHED AND PLUMES MERGED AT THE SAME TIME.");
                rowOf(out, row.point);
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
            return " COMPUTATIONS CEASE:  THE PLUME HAS NOT ENDED AFTER 200000 STEPS";
        case StopCode::NotFinite:
            return " COMPUTATIONS CEASE:  THE PLUME EQUATIONS NO LONGER GIVE FINITE VALUES";
    }
    return "";
}

void mergeSummary(PrintFile& out, const PlumeRun& run, Notes* notes) {
    if (!run.merge) return;
    switch (run.mergeTiming) {
        case MergeTiming::SameStep:
            note(out, notes,
                 " MERGING AND TRAPPING LEVEL IS: " + formatF(run.trap->depth, 8, 2) +
                     " M BELOW WATER SURFACE");
            break;
        case MergeTiming::AfterTrapping:
            note(out, notes,
                 " PLUMES MERGED AT DEPTH" + formatF(run.merge->depth, 8, 2) +
                     " M, AFTER TRAPPING LEVEL REACHED.");
            break;
        case MergeTiming::BeforeTrapping:
            note(out, notes,
                 " NOTE:  AVERAGE DILUTION WAS" + formatF(run.merge->dilutionAve, 8, 1) +
                     " WHEN PLUMES MERGED AT" + formatF(run.merge->depth, 8, 2) +
                     " M BELOW THE WATER SURFACE.");
            note(out, notes,
                 " TRAPPING LEVEL NOT YET REACHED.  AVE. DILUTION SHOWN BELOW DOES NOT ACCOUNT FOR "
                 "MERGING.");
            break;
    }
}

void summary(PrintFile& out, const ReportCase& rc, const PlumeRun& run, Notes* notes) {
    const float depth = rc.inputs.depth;
    out.line("");
    if (run.trap) {
        const PlumePoint& t = *run.trap;
        out.line(" TRAPPING LEVEL IS" + formatF(t.depth, 8, 2) + " M WITH CL DILUTION OF" +
                 formatF(t.dilutionCl, 8, 1) + " AND AVE. DILUTION OF" +
                 formatF(t.dilutionAve, 8, 1));
        out.line(" TIME TO TRAP:" + formatF(t.time, 8, 1) +
                 " SEC.  PLUME DIA AT THE TRAPPING LEVEL:" + formatF(t.diameter, 8, 2) + " M");
    } else {
        note(out, notes, " TRAPPING LEVEL IS NOT REACHED");
    }
    const bool surfaced = run.stop == StopCode::Surfaces;
    // A plume trapped on its way up keeps its trapping level's height of rise even when its
    // momentum then carries it to the surface.
    if (run.trap || !surfaced) {
        const float percent = run.trap ? 100.0f - 100.0f * (run.trap->depth / depth)
                                       : 100.0f * run.last.elevation / depth;
        out.line(" HEIGHT OF RISE=" + formatF(percent, 5, 1) + " PERCENT OF DEPTH");
        if (!surfaced) note(out, notes, " LAST LINE ABOVE IS FOR MAXIMUM HEIGHT OF RISE.");
    }
    mergeSummary(out, run, notes);
    const float average = run.trap ? run.trap->dilutionAve : run.last.dilutionAve;
    out.line(" AVERAGE DILUTION =" + formatF(average, 7, 1));
    if (surfaced) {
        note(out, notes, " PLUME HITS SURFACE");
        out.line(" HEIGHT OF RISE=100.0 PERCENT OF DEPTH");
    }
}

}  // namespace

std::string dottedLabel(std::string_view label) {
    std::string text(label);
    text.push_back(' ');
    // Dots on every other column, lined up from one label to the next.
    while (text.size() < kLabelColumns) text.push_back(text.size() % 2 == 1 ? ' ' : '.');
    return text;
}

std::string printedId(const std::string& id) {
    std::string text = id.substr(0, 80);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void writeCorrections(PrintFile& out, const std::string& id,
                      const std::vector<std::string>& changes) {
    out.newPage(" COMPUTATIONS CONTINUE FOR");
    out.line(" CASE I.D. " + printedId(id));
    out.line(" CORRECTIONS WERE INTERACTIVELY MADE TO THE FOLLOWING:");
    for (const auto& change : changes) out.line(change);
}

void writeSkipped(PrintFile& out, const std::string& id, const std::vector<std::string>& reason) {
    out.newPage(" COMPUTATIONS CEASE FOR");
    out.line(" CASE I.D. " + printedId(id));
    for (const auto& line : reason) out.line(line);
}

void writeReadError(PrintFile& out, const std::vector<std::string>& message) {
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (i == 0) {
            out.newPage(message[i]);
        } else {
            out.line(message[i]);
        }
    }
}

void writeHeading(PrintFile& out, const ReportCase& rc, const InitialConditions& init) {
    const UdfCase& udf = *rc.udf;
    const CaseInputs& in = rc.inputs;
    out.newPage(" RISCOL VERSION 1.0 AUGUST 1985 (BASED ON KR7 VERSION 2.3 9/12/77)");
    // The rule is four groups of 18 dots two blanks apart, right behind the control character.
    const std::string dots(18, '.');
    out.line(dots + "  " + dots + "  " + dots + "  " + dots);
    out.line(" UNIVERSAL DATA FILE: " + rc.udfName);
    out.line("CASE I.D. " + printedId(udf.id));
    if (rc.interactive) out.line("RUN TITLE:  " + printedId(rc.runTitle));
    if (udf.flags[1] != 0) {
        out.line("");
        if (rc.interactive) {
            const std::string note[] = {
                " *    NOTE, THIS IS THE ORIGINAL FILE.                    *",
                " *    IT DOES NOT REFLECT CHANGES MADE INTERACTIVELY.     *",
                " *    THOSE CHANGES ARE SHOWN IN THE OUTPUT HEADING.      *"};
            const std::string stars = " " + std::string(note[0].size() - 1, '*');
            out.line(stars);
            for (const auto& line : note) out.line(line);
            out.line(stars);
        }
        for (const auto& line : udf.lines) out.line(line);
    }

    out.line("");
    out.line(" SUMMARY OF INPUTS:");
    out.line(dottedLabel("TOTAL EFFLUENT FLOW") + formatF(in.q, 10, 4) + " CMS");
    out.line(dottedLabel("NUMBER OF PORTS") + formatI(in.np, 5));
    out.line(dottedLabel("PORT DIAMETER") + formatF(in.dia, 10, 4) + " M");
    out.line(dottedLabel("VERTICAL PORT ANGLE FROM HORIZONTAL") + formatF(in.angle, 7, 1) + " DEG");
    out.line(dottedLabel("PORT DEPTH") + formatF(in.depth, 8, 2) + " M");
    out.line(dottedLabel("PRINTOUT INTERVAL") + formatF(udf.printInterval, 8, 2) + " M" +
             (udf.printIntervalDefault ? " (DEFAULT)" : ""));
    if (in.np == 1) {
        out.line(dottedLabel("PORT SPACING") + formatF(in.space, 9, 1) + " M (DEFAULT)");
    } else {
        out.line(dottedLabel("PORT SPACING") + formatF(in.space, 9, 3) + " M");
    }
    if (in.ti != 0.0f) {
        out.line(dottedLabel("INITIAL TEMPERATURE OF THE PLUME") + formatF(in.ti, 8, 2) + " DEG C");
        out.line(dottedLabel("INITIAL SALINITY OF THE PLUME") + formatF(in.si, 8, 2) + " O/OO");
    }
    out.line(dottedLabel("INITIAL DENSITY OF THE PLUME") + formatF(rc.effluentDensity, 11, 5) +
             " G/CM3");
    out.line(dottedLabel("DISCHARGE VELOCITY") + formatF(init.velocity, 8, 2) + " M/S");
    out.line(dottedLabel("FROUDE NUMBER") + formatF(init.froude, 7, 1));
    out.line("");
    out.line(" AMBIENT PROFILE:     DEPTH     SALIN      TEMP    SIGMAT");
    const int salinDecimals = rc.ambient->densitiesGiven ? 5 : 2;
    for (const auto& a : rc.ambient->lines) {
        out.line(blanks(16) + formatF(a.depth, 10, 2) + formatF(a.salinity, 10, salinDecimals) +
                 formatF(a.temperature, 10, 2) + formatF(a.sigmaT, 10, 3));
    }
}

void writeModelReport(PrintFile& out, const ReportCase& rc, const PlumeRun& run, Notes* notes) {
    const CaseInputs& in = rc.inputs;
    const InitialConditions& init = run.init;
    const float dia = in.dia;
    out.newPage("KR7 PLUME VERSION 2.3  9/12/77 (MODIFIED FOR UNIVERSAL DATA FILE, AUGUST 1985.)");
    out.line(" *****************A BUOYANT PLUME IN A DENSITY STRATIFIED MEDIA*****************");
    out.line(" CASE NO." + formatI(rc.udf->number, 3) +
             " WITHIN THE UDF, UNITS: MKS, INITIAL CONDITIONS....");
    out.line("");
    out.line(dottedLabel("PORT ANGLE") + formatF(in.angle, 7, 1) + " DEG");
    out.line(dottedLabel("FROUDE NUMBER") + formatF(init.froude, 7, 1));
    out.line(dottedLabel("LENGTH FOR FLOW ESTABLISHMENT") + formatF(init.le * dia, 8, 2) + " M");
    out.line(dottedLabel("INTEGRATION STEP LENGTH") + formatF(init.ds * dia, 9, 3) + " M");
    out.line(dottedLabel("PRINTOUT INTERVAL") + formatF(rc.udf->printInterval, 8, 2) + " M");
    out.line(dottedLabel("X0") + formatF(init.x * dia, 8, 2) + " M");
    out.line(dottedLabel("Z0") + formatF(in.depth - init.z * dia, 8, 2) + " M");
    out.line(dottedLabel("DISCHARGE DENSITY") + formatF(rc.effluentDensity, 11, 5) + " G/CM3");
    out.line(dottedLabel("PORT DEPTH") + formatF(in.depth, 8, 2) + " M");
    out.line(dottedLabel("FLOWRATE") + formatF(in.q, 10, 4) + " CMS");
    out.line(dottedLabel("NUMBER OF PORTS") + formatI(in.np, 5));
    out.line(dottedLabel("DISCHARGE VELOCITY") + formatF(init.velocity, 8, 2) + " M/S");
    out.line(dottedLabel("PORT DIAMETER") + formatF(in.dia, 10, 4) + " M");
    if (in.np == 1) {
        out.line("PORT SPACING . . . . . . . . . . . . 1000.0 (DEFAULT)");
    } else {
        out.line(dottedLabel("PORT SPACING") + formatF(in.space, 9, 3) + " M");
    }
    out.line("");
    out.line(" DENSITY STRATIFICATION:  DEPTH      RHO");
    for (const auto& a : rc.ambient->lines) {
        out.line(blanks(26) + formatF(a.depth, 6, 2) + formatF(a.density, 11, 5));
    }
    out.line("");
    out.line(
        "         T         S         X         Z         D      ELEV     THETA  DILN(CL) "
        "DILN(AVE)");
    out.line("     (SEC)       (M)       (M)       (M)       (M)       (M)     (DEG)");
    eventRows(out, run, rc.udf->flags[3] == kModelReportOnly, notes);
    note(out, notes, stopMessage(run.stop));
    summary(out, rc, run, notes);
}

void writeCaseReport(PrintFile& out, const ReportCase& rc, const PlumeRun& run, Notes* notes) {
    if (rc.udf->flags[3] != kModelReportOnly) writeHeading(out, rc, run.init);
    writeModelReport(out, rc, run, notes);
}

}  // namespace riscol
