// The help screen of a variable: header, explanation, the equations block, the final wait.
#include "difmix/ui/variable_help.h"

#include <filesystem>
#include <fstream>

#include "difmix/engine/equations_document.h"
#include "difmix/sheetview/sheet_cells.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/commands.h"
#include "difmix/ui/session.h"
#include "difmix/ui/widgets/message_line.h"
#include "difmix/ui/widgets/screen_dump.h"

namespace difmix {

namespace {

// One explanation and the cell numbers it serves, both ends included. A group of ambient cells
// shares one entry, such as 25 to 34 for the depths; a single cell has first equal to last.
struct HelpEntry {
    CellNo first;
    CellNo last;
    std::string_view text;
};

// The explanations, by cell or group of cells; "&" starts a new line.
constexpr HelpEntry kHelpTexts[] = {
    {1, 1, "Total diffuser flow, i.e. the cumulative flow from all ports."},
    {2, 2, "Number of ports in the diffuser.  All port flows are assumed to be&uniform."},
    {3, 3, "Average port flow"},
    {4, 4,
     "Spacing between ports.  IMPORTANT:  Large spacing prevents merging&thus simulating single "
     "plumes.  A way to approximate cross diffuser&merging is to assume all ports are on the "
     "same side of the diffuser&using the spacing between ports on opposite sides."},
    {5, 5,
     "Actual depth of the diffuser port below an appropriate datum, such&as MLLW.  The deepest "
     "ambient depth should be >= this value.&NOTE:  VARIABLE DOUBLES AS CENTERLINE PLUME "
     "ELEMENT DEPTH IN TD."},
    {6, 6, "Actual physical diameter of the port"},
    {7, 7,
     "Vena contracta diameter.  This is the physical port diameter&corrected for the vena "
     "contracta effect.  It is the diameter used&in model simulation."},
    {8, 8,
     "Distance between port and bottom.  Used in calculating VEXLOR flow&categories.  Zero or "
     "small values can cause premature run termination.&ho is also used for establishing the "
     "effective spacing when TD is run&in the shallow water, surface discharge mode."},
    {9, 9,
     "Elevation angle of port discharge: the angle between the horizontal&plane and the port "
     "axis."},
    {10, 10,
     "Vena contracta coefficient of contraction.  Many port flows neck&down just after "
     "discharge.  conc allows the appropriate correction to&the plume diameter to be made.  "
     "Sharp edged port value = 0.61,&bell-shaped port = 1.0."},
    {11, 11, "Effluent salinity.  Sea salt composition is assumed."},
    {12, 12, "Effluent temperature"},
    {13, 13, "Total effluent (vena contracta) velocity"},
    {14, 14, "Effluent horizontal (vena contracta) velocity"},
    {15, 15, "Effluent vertical (vena contracta) velocity"},
    {16, 16,
     "Effluent density.  When calculated from temperature and salinity,&the salinity is assumed "
     "to have the composition of sea salt.  If the&density is independent, a linear equation of "
     "state is assumed (see&Example 2 in the manual for more detail)."},
    {17, 17,
     "Pollutant concentration in the effluent.  Any units consistent with&those given in the "
     "ambient pollutant concentration cells are okay, as&long as they are units of "
     "concentration (i.e. dimensionless).&Can be + or - (e.g. BOD).  Zero converted to 1e-5."},
    {18, 18,
     "First order decay rate of the pollutant.  For conservative&pollutants this value is "
     "zero."},
    {19, 19,
     "The angle between the diffuser pipe axis and the horizontal current&vector (direction).  "
     "A perpendicular current corresponds to 90 degs."},
    {20, 20,
     "The projected spacing distance between ports, accounting for the&sine of the angle "
     "between the current and the diffuser."},
    {21, 21,
     "Ambient density at port (plume) depth.  It should ordinarily&not be specified "
     "(independent) but be interpolated by DIFMIX from&the ambient data."},
    {22, 22,
     "Ambient current at port (plume) depth.  It should ordinarily&not be specified "
     "(independent) but be interpolated by DIFMIX from&the ambient data.  Zero current not "
     "allowed, set to 1e-5 (0.00001) m/s."},
    {23, 23,
     "Farfield dispersion coefficient.  Brooks (1960) used 0.000453 "
     "m^(2/3)/sec&=0.001 ft^(2/3)/sec.  More conservative is the average (0.0003) of a "
     "range&given by Vantrel et al. (1979).  Even more conservative values may be&appropriate "
     "in some cases."},
    {24, 24,
     "The average current speed in the farfield which should reflect&tidal and other changes "
     "over time.&Black label: not required for estimating initial dilution."},
    {25, 34,
     "Ambient depths at which salinity and temperature (or density),&current, and pollutant "
     "concentration (i.e. the ambient profile)&are to be input.  The top depth should always "
     "be equal to 0.0.&The deepest depth must be >= plume depth."},
    {35, 44, "Ambient current.&If zero is input the value is changed to 1e-5 (0.00001) m/s."},
    {45, 54,
     "Ambient density.  The value should be greater than the density&of the ambient layer "
     "immediately above this level, if any."},
    {55, 64, "Ambient salinity"},
    {65, 74, "Ambient temperature"},
    {75, 84,
     "Pollutant concentration in the ambient.  Any units consistent with&those given in the "
     "effluent pollutant concentration cell are allowed."},
    {85, 85,
     "Distance increment between output of farfield dilution estimates.&Black label: not "
     "required for estimating initial dilution."},
    {86, 86,
     "Maximum distance at which farfield dilution estimates are made.&Black label: not "
     "required for estimating initial dilution."},
    {87, 87,
     "Aspiration or Taylor entrainment coefficient.  Taylor entrainment&is important when "
     "current is light or absent (Tovanek F < 0.1).&The default value of 0.1 is normally "
     "changed only for experimental reasons."},
    {88, 88,
     "In the absence of special conditions that force output, this is the&number of program "
     "steps between output.  When the time step size is not&otherwise limited, the dilution "
     "doubles every 100 steps."},
    // The halt cell takes the text of its halt variable (104..108).
    {kDil, kDil, "The average plume element dilution as calculated by TD."},
    {kCLco, kCLco, "Centerline pollutant concentration in the plume. (TD)"},
    {kTime, kTime, "Time between discharge and end of initial dilution. (TD)"},
    {kDrho, kDrho, "Average density difference between ambient and plume element. (TD)"},
    {kX, kX, "Horizontal travel distance of the plume element. (TD)"},
    {90, 90,
     "This is the densimetric Froude Number (square root form) which&expresses the ratio of "
     "momentum and buoyancy of the plume.&A high value denotes a jet, a low value denotes a "
     "pure plume.&A value < unity denotes ambient intrusion into the diffuser."},
    {91, 91,
     "Tovanek' Froude number: a measure of the importance of current.&A value >> 0.1 indicates "
     "forced entrainment (i.e. flow through the&plume projected area) is the main entrainment "
     "mechanism, a value&<< 0.1 indicates aspiration entrainment is."},
    {92, 92,
     "Effluent to current velocity ratio; a measure of the relative&strength of the current."},
    {93, 93,
     "Stratification parameter: expresses the degree to which the ambient&is stratified.  If "
     "small (weak) a plume may surface if buoyant (+), or,&sink to the bottom if dense (-).  If "
     "strong, the plume is likely to trap&at some level."},
    {94, 94,
     "Brunt-Vaisalla frequency: another indicator of ambient stability.&It is indirectly "
     "proportional to the period of internal waves."},
    {95, 95,
     "Reduced or effective gravity.  This is the buoyant acceleration&of effluent at the port."},
    {96, 96, "Multiport diffusers: buoyancy flux per unit length of diffuser."},
    {97, 97, "puff/thermal transition length (for VEXLOR category calculation)."},
    {98, 98, "Jet/plume transition length (for VEXLOR category calculation)."},
    {99, 99, "Jet/crossflow length (for VEXLOR category calculation)."},
    {100, 100, "Plume/crossflow length (for VEXLOR category calculation)."},
    {101, 101, "Jet/stratification length (dependent only)&(for VEXLOR category calculation)."},
    {102, 102, "Plume/stratification length (dependent only)&(for VEXLOR category calculation)."},
};

// The rows of the equations block are counted from the header on; at this count the
// listing waits for a key and starts a fresh screen.
constexpr int kRowsPerPage = 20;

// Takes the first entry whose range holds the number, so ranges must not overlap: 30 falls in 25
// to 34 and gets the ambient depth text. A number in no range gives an empty view. The views point
// at string literals and stay valid for the whole run.
std::string_view lookUp(VarNo v) {
    for (const HelpEntry& e : kHelpTexts)
        if (v >= e.first && v <= e.last) return e.text;
    return {};
}

// Prints the short name, label and first unit on one row and leaves one row blank.
// showVariableHelp counts these as two rows, so a change of layout here must change its starting
// count too.
void writeHeader(TextScreen& screen, const CellTable& cells, CellNo cell) {
    const CellDescriptor& d = cells.descriptor(cell);
    // The variable's name appears in the same colours as its label, between stretches of yellow on
    // black.
    const LabelColours c = labelColours(cell);
    screen.setColours(colour::kYellow, colour::kBlack);
    screen.print("  Help for variable: ");
    screen.setColours(c.fg, c.bg);
    screen.print(" " + std::string(kCatalogue[cell].shortName) + " = " + d.label + " ");
    screen.setColours(colour::kYellow, colour::kBlack);
    screen.print(" " + d.units[0] + "\r\n\r\n");
}

// Writes the block of `cell` from the equations document, pausing every page. False when the
// document is not there.
bool listEquations(Session& s, CellNo cell, int& rows) {
    const std::filesystem::path path = equationsDocumentPath(s.console.workDir(), s.installedEqns);
    // Only a regular file is a document: opening a FIFO would wait for a writer for ever.
    std::error_code ec;
    // With the error code argument a failed check counts as no document instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The key is searched for anywhere in a line, and the first line that contains it wins.
    const std::string key = searchKey(cell);
    std::string line;
    bool found = false;
    // On a match the loop leaves the matching line in `line`, and the listing below starts from
    // it. A document without the key still returns true, so the caller does not report the
    // document as missing.
    while (readEquationLine(in, line)) {
        if (line.find(key) != std::string::npos) {
            found = true;
            break;
        }
    }
    // A key on the last line has no block after it.
    if (!found || in.peek() == std::char_traits<char>::eof()) return true;
    TextScreen& screen = s.screen;
    // The blank row and this heading are not added to `rows`. With three help lines the count
    // stands at 5 here, so 15 equation lines fill the page and 22 rows are in use, which still
    // leaves the message row free.
    screen.print("\r\n Equations and variable definitions:\r\n");
    // The test comes at the end because the first line to print has already been read; reading at
    // the top would lose it.
    do {
        if (endsBlock(line)) break;
        screen.print(line);
        // A line of the full width has already moved the cursor to the next row.
        if (line.size() < static_cast<std::size_t>(kScreenCols)) {
            screen.clearToEol();
            screen.print("\r\n");
        }
        // The count is tested for equality, so `rows` must come in below kRowsPerPage or the
        // listing would never pause. It carries on from the header and help text on the first page
        // and starts from 0 on later ones.
        if (++rows == kRowsPerPage) {
            waitMessage(s.console, false, kMoreMessage);
            // Colours are set before clearing because clrScr fills the screen with the current
            // ones, and the message may have changed them.
            screen.setColours(colour::kYellow, colour::kBlack);
            screen.clrScr();
            rows = 0;
        }
    } while (readEquationLine(in, line));
    return true;
}

// "%" at the final wait: the screen as it goes before each case of a model run, into the
// output destination. While that is the screen (no run has named a file or the printer yet)
// a copy on the screen would be lost at once, so it goes where screen dumps go, and the
// message says so.
void copyToOutput(Session& s) {
    // Taken before this function shows a message of its own, which would otherwise end up in the
    // copy.
    const std::string dump = screenDumpForOutput(s.screen, nonlinearFlag(s.cells));
    OutputDestination& destination = s.destination;
    if (destination.isScreen()) {
        // The dump file is opened in the working folder. A failure is reported without waiting for
        // a key, and the help screen then ends as usual.
        if (!appendScreenDump(s.screen, s.console.workDir() / kDumpFileName)) {
            s.console.errorTone();
            showMessage(s.console, false, "Screen dump not written: cannot write dumpall");
            return;
        }
        waitMessage(s.console, false, kNoDestinationMessage);
        return;
    }
    destination.sink().write(dump);
    // A file that cannot take the screen is the user's to sort out, not the end of the session.
    if (const std::optional<std::string> e = destination.takeWriteError()) {
        // The tildes are marks for the message line and are not shown as text.
        waitMessage(s.console, true, *e + " ~<key~>");
        return;
    }
    // A message comes back only when there is something to tell the user; otherwise the copy ends
    // silently.
    if (const std::optional<std::string> m = destination.finishRun())
        waitMessage(s.console, true, *m);
}

}  // namespace

// A document in the working folder takes precedence over the installed one. The installed path is
// returned unchecked and may be empty or name no file, so the caller has to test it, as
// listEquations does.
std::filesystem::path equationsDocumentPath(const std::filesystem::path& workDir,
                                            const std::filesystem::path& installed) {
    const std::filesystem::path local = workDir / kEqnsFileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(local, ec)) return local;
    return installed;
}

// Builds the path from the program's own folder: /a/bin/prog with ../share/eqns gives
// /a/share/eqns. An empty argument gives an empty path, which listEquations treats as no document.
std::filesystem::path installedEqnsPath(const std::filesystem::path& executable,
                                        std::string_view fromBin) {
    if (executable.empty() || fromBin.empty()) return {};
    // Normalising works on the text alone: the file need not exist, and symbolic links are not
    // followed.
    return (executable.parent_path() / fromBin).lexically_normal();
}

// The halt cell has no text of its own and borrows that of the variable it halts on. The range
// check matters there: without it a halt variable of 5 would bring up the port depth text.
// Whatever has no explanation gives an empty view, which prints as no lines.
std::string_view helpText(CellNo cell, VarNo haltVariable) {
    if (cell == kHalt)
        return haltVariable >= kDil && haltVariable <= kX ? lookUp(haltVariable)
                                                          : std::string_view{};
    if (cell < kFirstCell || cell > kLastCell) return {};
    return lookUp(cell);
}

// Splits at each "&", which is itself dropped: "a&b" gives two lines, and "a&" gives "a" and an
// empty line. Empty text gives no lines at all, where the loop alone would give one empty line.
std::vector<std::string> helpLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t amp = text.find('&', start);
        // Without a further "&" the length comes out far too large, and substr cuts it to the rest
        // of the text.
        lines.emplace_back(text.substr(start, amp - start));
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return lines;
}

// Fills the screen from the top down: header, explanation, equations, then the wait for a key. The
// row count is handed from one part to the next so that the equations know when the page is full.
// The sheet is not drawn again here; the screen is left showing the help.
void showVariableHelp(Session& s) {
    const CellNo cell = s.currentCell;
    // The title is no variable, so it gets a single message and the sheet stays on the screen.
    if (cell == kOn) {
        waitMessage(s.console, false, kTitleHelp);
        return;
    }
    TextScreen& screen = s.screen;
    screen.fullWindow();
    screen.setColours(colour::kYellow, colour::kBlack);
    screen.clrScr();
    writeHeader(screen, s.cells, cell);

    // The header's row and the blank row after it.
    int rows = 2;
    screen.setColours(colour::kYellow, colour::kBlue);
    for (const std::string& line : helpLines(helpText(cell, s.cells.haltVariable()))) {
        screen.print("     " + line);
        // The screen is already clear, so this is for the background: the blue reaches the right
        // edge and the explanation stands as one band.
        screen.clearToEol();
        screen.print("\r\n");
        ++rows;
    }
    // Set before the equations because listEquations prints in the colours it finds, up to its
    // first page break.
    screen.setColours(colour::kYellow, colour::kBlack);
    // False means the document is absent or cannot be opened. A variable that merely has no block
    // in it prints nothing here.
    if (!listEquations(s, cell, rows)) screen.print("\r\n" + std::string(kNoEqnsMessage));
    screen.print("\r\n");
    const unsigned char key = waitMessage(s.console, false, " ~<key~>");
    // The copy is made while the help is still on the screen. Any other key just ends the help.
    if (key == '%') copyToOutput(s);
    // Messages may have left other colours behind, so they are set again for whatever is drawn
    // next.
    s.console.setColours(colour::kYellow, colour::kBlack);
}

}  // namespace difmix
