// Report records: texts, fixed-width numbers and the layout of the input summary.
#include "treva/report.h"

#include "fixedio/fortran_format.h"

namespace treva {
namespace {

using fixedio::formatF;
using fixedio::formatI;

// The first character of a record is its print control and the text starts in the second column,
// as in Fortran carriage control. A record holding just "1" is therefore a page eject without
// text. writeRecords splits the two apart, and showRecords drops exactly this record on the
// console.
constexpr std::string_view kNewPage = "1";
// The one character is the control for normal spacing and no text follows it, so this record
// prints as an empty line.
constexpr std::string_view kBlank = " ";
constexpr std::string_view kNextDataSet = " GOING TO NEXT DATA SET IF THERE IS ONE.";

// Identifications and titles are 80-column texts; their padding is not printed.
using fixedio::trimRight;

// The result is an owned copy, so either argument may be a view of a temporary that ends with the
// calling statement.
std::string cat(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

// A line of the input summary built in one buffer: the label, blanks up to "=", the value
// (F w.d) appended where it stands, and its unit.
std::string summaryLine(std::string_view label, int blanks, double value, int w, int d,
                        std::string_view behind = {}) {
    std::string s;
    s.reserve(64);
    // The first blank is the control character and the second is the left margin.
    s += "  ";
    s += label;
    // The caller picks blanks so that label and blanks make 36 characters: "PORT DEPTH" has 10 and
    // takes 26. With the two leading blanks, "=" then always stands in column 39. The number must
    // not be negative, since the cast would turn it into a huge size.
    s.append(static_cast<std::size_t>(blanks), ' ');
    s += '=';
    fixedio::appendF(s, value, w, d);
    s += behind;
    return s;
}

// The same with an integer value (I w).
std::string summaryLineI(std::string_view label, int blanks, long value, int w) {
    std::string s;
    s.reserve(64);
    s += "  ";
    s += label;
    s.append(static_cast<std::size_t>(blanks), ' ');
    s += '=';
    // Width 6 puts the last digit directly left of the column where the F values of the summary
    // have their decimal point.
    fixedio::appendI(s, value, w);
    return s;
}

// The two lists must be different objects, because a vector cannot insert a range of its own
// elements.
void append(Records& to, const Records& from) {
    to.insert(to.end(), from.begin(), from.end());
}

Records ceaseHead(const TrevaCase& kase, const RunTitle& title) {
    // A string_view does not convert to std::string implicitly, so the constant needs the explicit
    // conversion inside the braces; emplace_back does the same conversion elsewhere.
    Records r{std::string(kNewPage), " COMPUTATIONS CEASE FOR",
              cat(" CASE I.D. ", trimRight(kase.id))};
    // This tests whether a title was given, not whether it holds text, so a title of blanks still
    // gets its line.
    if (title) r.push_back(cat(" RUN TITLE: ", trimRight(*title)));
    return r;
}

// What a failed check asks to be put right, as the rule the value must satisfy; the port
// depth is quoted as the check refused it.
Records ruleOf(CheckItem item, const CheckOutcome& checks) {
    switch (item) {
        case CheckItem::PortDepth:
            return {
                " PORT DEPTH WAS ENTERED AS " + formatF(checks.failedPortDepth, 6, 2) + " METERS:",
                " THE PORT DEPTH MUST BE GREATER THAN ZERO BUT",
                " LESS THAN OR EQUAL TO THE PROFILE  DEPTH."};
        case CheckItem::Angle:
            return {" CURRENT ANGLE RELATIVE TO THE DIFFUSER MUST BE .GE. 0 BUT .LE. 180 DEG"};
        case CheckItem::Ports:
            return {" MODEL REQUIRES TWO OR MORE PORTS"};
        // Density leaves the switch for the return below, which also gives the function a value on
        // every path.
        case CheckItem::Density:
            break;
    }
    return {" EFFLUENT DENSITY MUST BE .LE. AMBIENT DENSITY AT THE DISCHARGE DEPTH"};
}

// The four blanks follow an F9.2 value, so the marker starts in the same column as the units of
// the other summary lines.
std::string_view defaultMarker(bool isDefault) {
    return isDefault ? "    (DEFAULT)" : "";
}

std::string froudeLine(const PlumeResult& result) {
    return summaryLine("TOVANEK FROUDE NUMBER", 15, result.froude, 9, 2);
}

// In each F format here w - d is 7, which lines up the decimal points below one another. The
// blanks in front of a unit fill up the rest: 11 + 2 for CMS and 8 + 5 for DEGREES both come to
// 13.
void appendDiffuserLines(Records& r, const TrevaCase& k) {
    r.push_back(summaryLine("TOTAL EFFLUENT FLOW", 17, k.qt, 11, 4, "  CMS"));
    r.push_back(summaryLineI("NUMBER OF PORTS", 21, k.np, 6));
    r.push_back(summaryLine("PORT SPACING", 24, k.space, 10, 3, "   M"));
    r.push_back(summaryLine("HORIZONTAL ANGLE", 20, k.hang, 8, 1, "     DEGREES"));
    r.push_back(summaryLine("PORT DEPTH", 26, k.pdep, 9, 2, "    M"));
}

void appendAmbientTable(Records& r, const TrevaCase& k, const std::vector<float>& density) {
    // In this form of the profile the salinity field carries the density itself. It is printed
    // under DENSITY with five decimals, the temperature column is dropped, and the density
    // argument is not used.
    if (salinityHoldsDensity(k.ambient)) {
        r.emplace_back(kBlank);
        r.emplace_back("   DEPTH   DENSITY     U");
        r.emplace_back("    (M)     (G/CM3)  (M/S)");
        for (const AmbientLine& a : k.ambient) {
            // The reference is good only until the next record is added to r, as growth may move
            // the strings; each row is finished before that happens.
            std::string& row = r.emplace_back(" ");
            fixedio::appendF(row, a.depth, 7, 2);
            fixedio::appendF(row, a.salinity, 10, 5);
            fixedio::appendF(row, a.current, 8, 3);
        }
        return;
    }
    r.emplace_back(kBlank);
    r.emplace_back("   DEPTH    SALIN     TEMP    DENSITY      U");
    r.emplace_back("    (M)     (PPT)     (C)      (G/CM3)   (M/S)");
    r.emplace_back(kBlank);
    for (std::size_t i = 0; i < k.ambient.size(); ++i) {
        const AmbientLine& a = k.ambient[i];
        // Densities belong to the ambient lines by index. If the vector is shorter than the
        // profile, the remaining rows show 0.00000 instead of reading past its end.
        const float rho = i < density.size() ? density[i] : 0.0f;
        // Each row in one buffer: the numbers are appended where they stand.
        std::string& row = r.emplace_back(" ");
        fixedio::appendF(row, a.depth, 7, 2);
        fixedio::appendF(row, a.salinity, 9, 2);
        fixedio::appendF(row, a.temperature, 9, 2);
        fixedio::appendF(row, rho, 11, 5);
        fixedio::appendF(row, a.current, 9, 3);
    }
}

}  // namespace

Records skippedRecords(const TrevaCase& kase, const RunTitle& title, const CheckOutcome& checks) {
    Records r = ceaseHead(kase, title);
    if (checks.noSurfaceData) {
        for (const std::string_view line : kSurfaceDataLines) r.emplace_back(line);
    }
    if (checks.declined) {
        r.emplace_back(" NECESSARY CORRECTIONS NOT MADE!");
        r.emplace_back(kNextDataSet);
        r.emplace_back(" CORRECT THE FOLLOWING AND REENTER DATA.");
        // The corrections typed so far are not in the data file, so the items corrected
        // before the declined one need putting right there as well.
        for (const CheckItem item :
             {CheckItem::PortDepth, CheckItem::Angle, CheckItem::Ports, CheckItem::Density}) {
            // The list above fixes the order of the rules, whatever order the checks ran in. A
            // failed port depth adds three records, the other items one each.
            if (checks.hasFailed(item)) append(r, ruleOf(item, checks));
        }
    } else {
        r.emplace_back(kNextDataSet);
    }
    return r;
}

// The new values are read from the case itself, so it must already hold the corrections when this
// is called. Items that were not corrected get no line.
Records continueRecords(const TrevaCase& kase, const RunTitle& title, const CheckOutcome& checks) {
    Records r{std::string(kNewPage), " COMPUTATIONS CONTINUE FOR",
              cat(" CASE I.D. ", trimRight(kase.id))};
    if (title) r.push_back(cat(" RUN TITLE: ", trimRight(*title)));
    r.emplace_back(" CORRECTIONS WERE INTERACTIVELY MADE TO THE FOLLOWING:");
    r.emplace_back(kBlank);
    if (checks.wasCorrected(CheckItem::PortDepth)) {
        r.push_back(" PORT DEPTH CHANGED TO: " + formatF(kase.pdep, 6, 2) + " M");
    }
    if (checks.wasCorrected(CheckItem::Angle)) {
        r.push_back(" CURRENT ANGLE RELATIVE TO THE DIFFUSER CHANGED TO: " +
                    formatF(kase.hang, 6, 2) + " DEG");
    }
    if (checks.wasCorrected(CheckItem::Ports)) {
        r.push_back(" NUMBER OF PORTS CHANGED TO: " + formatI(kase.np, 4));
    }
    if (checks.wasCorrected(CheckItem::Density)) {
        // The case stores salinity and temperature, not a density, so the value shown is computed
        // from the two. A value such as 1.02500 fills the seven columns exactly.
        r.push_back(" EFFLUENT DENSITY CHANGED TO: " +
                    formatF(effluentDensity(kase.s, kase.t), 7, 5) + " G/CM3");
    }
    return r;
}

Records conversionErrorRecords(const TrevaCase& kase) {
    return {std::string(kNewPage),
            " COMPUTATIONS CEASE FOR:", cat("  CASE I.D. ", trimRight(kase.id)),
            " INPUT CONVERSION ERROR, CHECK DATA FILE"};
}

Records readProblemRecords(const ReadResult& result) {
    const TrevaCase& k = result.kase;
    switch (result.status) {
        case ReadStatus::Truncated:
            // No blank is needed after AFTER, since I4 pads on the left: 12 gives "AFTER  12
            // LINES".
            return {std::string(kNewPage),
                    " COMPUTATIONS CEASE FOR:", cat("  CASE I.D. ", trimRight(k.id)),
                    " INPUT DATA FILE ENDS INSIDE THIS CASE (AFTER" +
                        formatI(result.linesFound, 4) + " LINES), CHECK DATA FILE"};
        case ReadStatus::BadLineCount:
            return {
                std::string(kNewPage),
                " COMPUTATIONS CEASE FOR:", cat("  CASE I.D. ", trimRight(k.id)),
                " NUMBER OF AMBIENT LINES (" + formatI(k.nl, 6) + ") IS NEGATIVE, CHECK DATA FILE"};
        case ReadStatus::TooManyLines:
            return {std::string(kNewPage), " COMPUTATIONS CEASE FOR",
                    cat(" CASE I.D. ", trimRight(k.id)),
                    " NUMBER OF AMBIENT LINES (" + formatI(k.nl, 6) + ") IS MORE THAN" +
                        formatI(kMaxAmbientLines, 3) + ".",
                    std::string(kNextDataSet)};
        case ReadStatus::NoAmbientLines:
            return {std::string(kNewPage), " COMPUTATIONS CEASE FOR",
                    cat(" CASE I.D. ", trimRight(k.id)),
                    " THE CASE HAS NO AMBIENT LINES (NUMBER OF LINES IS 0).",
                    std::string(kNextDataSet)};
        case ReadStatus::ConversionError:
            return conversionErrorRecords(k);
        // Neither status is a problem to report. Both end in the empty list below, which prints
        // nothing when written.
        case ReadStatus::Ok:
        case ReadStatus::EndOfFile:
            break;
    }
    return {};
}

Records udfCopyRecords(const TrevaCase& kase, std::string_view udfName, bool newPage) {
    Records r;
    if (newPage) r.emplace_back(kNewPage);
    r.emplace_back(kBlank);
    r.push_back(cat(" UNIVERSAL DATA FILE : ", udfName));
    r.emplace_back(kBlank);
    if (kase.interactive()) {
        const std::string rule = " **********************************************************";
        r.push_back(rule);
        r.emplace_back(" *    NOTE, THIS IS THE ORIGINAL FILE.                    *");
        r.emplace_back(" *    IT DOES NOT REFLECT CHANGES MADE INTERACTIVELY.     *");
        r.emplace_back(" *    THOSE CHANGES ARE SHOWN IN THE OUTPUT HEADING.      *");
        r.push_back(rule);
    }
    // The added blank takes the control column. Without it the first character of a data line
    // would be consumed as control, and a line starting with "1" would eject the page.
    for (const std::string& line : kase.udfLines) r.push_back(cat(" ", line));
    return r;
}

Records headingRecords(const TrevaCase& kase, std::string_view udfName, const RunTitle& title) {
    std::string dots = "  ";
    for (int i = 0; i < 4; ++i) dots += "...............  ";
    Records r{std::string(kNewPage),
              " TREVA VERSION 2.0 AUGUST 1985     A LINE SOURCE OF BUOYANCY FLUX ONLY", dots,
              cat(" UNIVERSAL DATA FILE: ", udfName), cat("  CASE I.D. ", trimRight(kase.id))};
    if (title) r.push_back(cat("  RUN TITLE:  ", trimRight(*title)));
    return r;
}

Records summaryRecords(const TrevaCase& k, float rho0, const PlumeResult& result,
                       const std::vector<float>& density) {
    Records r;
    // The longest summary has 8 records before the table, 4 for its heading, one per ambient line
    // and 6 after it, 18 plus the lines, so the vector does not have to grow.
    r.reserve(20 + k.ambient.size());
    r.emplace_back(kBlank);
    r.push_back(
        summaryLine("TOVANEK FACTOR SA/SM", 16, k.saSm, 9, 2, defaultMarker(k.saSmDefault)));
    r.push_back(
        summaryLine("INTEGRATION STEP SIZE", 15, k.step, 9, 2, defaultMarker(k.stepDefault)));
    r.emplace_back(kBlank);
    // A temperature of exactly zero leaves out both the temperature and the salinity line; the
    // plume is then described by its density alone.
    if (k.t != 0.0f) {
        r.push_back(summaryLine("INITIAL TEMPERATURE OF THE PLUME", 4, k.t, 9, 2,
                                "    DEGREES CENTIGRADE"));
        r.push_back(summaryLine("INITIAL SALINITY OF THE PLUME", 7, k.s, 11, 4, "  PPT"));
    }
    r.push_back(summaryLine("INITIAL DENSITY OF THE PLUME", 8, rho0, 12, 5, " G/CM3"));
    r.push_back(froudeLine(result));
    appendAmbientTable(r, k, density);
    r.emplace_back(kBlank);
    appendDiffuserLines(r, k);
    return r;
}

Records shortRerunRecords(const TrevaCase& kase, const RunTitle& title, const PlumeResult& result) {
    // The row of 66 X is as wide as the dots in the heading: four groups of 15 with two blanks
    // between them. No page eject is sent, so a rerun continues on the current page.
    Records r{std::string(kBlank), "  " + std::string(66, 'X'), std::string(kBlank)};
    // Unlike the other headings, this line is printed even without a title. The value_or result
    // lives until the end of the statement, by which time cat has copied the text.
    r.push_back(cat("  RUN TITLE:  ", trimRight(title.value_or(""))));
    r.emplace_back(kBlank);
    r.push_back(froudeLine(result));
    r.emplace_back(kBlank);
    appendDiffuserLines(r, kase);
    return r;
}

Records resultRecords(const PlumeResult& result) {
    switch (result.outcome) {
        // The braces limit the scope of line; without them the later case labels would jump past
        // its initialization, which does not compile.
        case PlumeOutcome::Trapped: {
            std::string line = " TRAPPING LEVEL =";
            fixedio::appendF(line, result.trapDepth, 7, 2);
            line += " M BELOW WATER SURFACE, DILUTION =";
            fixedio::appendF(line, result.dilution, 7, 2);
            return {std::string(kBlank), std::move(line)};
        }
        case PlumeOutcome::Surfaces: {
            std::string line = " PLUME SURFACES, DILUTION =";
            fixedio::appendF(line, result.dilution, 7, 2);
            return {std::string(kBlank), std::move(line)};
        }
        case PlumeOutcome::NoFlow:
            return {std::string(kBlank),
                    " THE FLOW PER UNIT DIFFUSER LENGTH, QT / ((NP - 1) X SPACE), IS NOT",
                    " A POSITIVE NUMBER: NO DILUTION IS COMPUTED."};
        case PlumeOutcome::NoBuoyancy:
            return {std::string(kBlank),
                    " THE EFFLUENT IS NOT LIGHTER THAN THE AMBIENT WATER AT THE PORT:",
                    " THERE IS NO BUOYANCY FLUX, SO NO RISE OR DILUTION IS COMPUTED."};
        case PlumeOutcome::BadEffluentDensity:
            return {std::string(kBlank),
                    " THE EFFLUENT DENSITY MUST BE GREATER THAN ZERO: NO DILUTION IS COMPUTED."};
        // The port outside the profile shares the return after the switch, so every outcome yields
        // a blank record followed by a message.
        case PlumeOutcome::BadProfile:
            break;
    }
    return {std::string(kBlank),
            " THE PORT IS NOT INSIDE THE AMBIENT PROFILE: NO DILUTION IS COMPUTED."};
}

void writeRecords(fixedio::PrintFile& report, const Records& records) {
    for (const std::string& rec : records) {
        // An empty record has no control character to read, and substr(1) would throw on it, so it
        // is printed as an empty line.
        if (rec.empty()) {
            report.line("");
        } else {
            // The cast does not check the character, so a record must begin with a valid control,
            // not with its text.
            report.write(static_cast<fixedio::Control>(rec[0]), std::string_view(rec).substr(1));
        }
    }
}

void showRecords(batch::Console& console, const Records& records) {
    for (const std::string& rec : records) {
        // The comparison is with the whole record, so only a bare page eject is skipped. Other
        // records are shown with their control blank, which becomes a margin of one column.
        if (rec != kNewPage) console.say(rec);
    }
}

}  // namespace treva
