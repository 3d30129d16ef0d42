// The HTML of the study report.
#include "difmix/cli/report_document.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/variable_catalogue.h"
#include "difmix/cli/html_text.h"
#include "difmix/cli/summary_output.h"

namespace difmix::cli {

namespace {

// Screen output, print output: the same document. A case starts a page; a table or figure is
// kept on one page where it fits; figures shrink to the page's width.
constexpr std::string_view kStyle = R"(
body { font-family: sans-serif; font-size: 10.5pt; line-height: 1.35; margin: 2em auto;
       max-width: 62em; padding: 0 1em; color: #000; background: #fff; }
h1 { font-size: 1.7em; margin-bottom: 0.2em; }
h2 { font-size: 1.35em; border-bottom: 2px solid #000; padding-bottom: 0.1em; margin-top: 2em; }
h3 { font-size: 1.12em; margin: 1.2em 0 0.4em; }
h4 { font-size: 1em; margin: 1em 0 0.3em; }
table { border-collapse: collapse; margin: 0.4em 0 0.8em; }
th, td { border: 1px solid #888; padding: 0.15em 0.5em; text-align: left; vertical-align: top; }
td.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
th.block { background: #eee; }
td.typed { font-weight: bold; }
dl.head { display: grid; grid-template-columns: max-content auto; gap: 0.2em 1em; }
dl.head dt { font-weight: bold; }
dl.head dd { margin: 0; }
code { font-family: monospace; word-break: break-all; }
figure { margin: 0.5em 0; }
figure svg { width: 100%; height: auto; display: block; }
figcaption { font-size: 0.9em; }
.met { font-weight: bold; }
div.wide { overflow-x: auto; }
table.summary { font-size: 0.85em; }
table.summary th { white-space: nowrap; }
@page { size: A4; margin: 14mm; }
@media print {
  body { margin: 0; max-width: none; padding: 0; font-size: 9.5pt; }
  section.case { break-before: page; }
  h2, h3, h4 { break-after: avoid; }
  table, tbody, figure, tr { break-inside: avoid; }
  table.summary, table.summary tbody { break-inside: auto; }
  div.wide { overflow: visible; }
  table.summary th { white-space: normal; overflow-wrap: anywhere; }
  a { color: inherit; text-decoration: none; }
}
)";

// A number as the tables show it: `digits` significant digits, no padding.
std::string number(double v, int digits = 4) {
    // The copy into a std::string is made inside the one expression, so nothing returned from here
    // can refer to the temporary that formatNumber produced.
    return std::string(trimBlanks(formatNumber(v, 12, digits)));
}

// Appends markup to a string owned by the caller. Nothing checks that tags are balanced: each
// write function closes what it opened, also where it returns early. Text from a case, a model or
// the command line has to go in through `text`, `name` or a helper built on them; `raw` is for
// markup made here and for finished figures.
class Html {
  public:
    // A reference, not a copy: the string must outlive the Html object, and what is written shows
    // up in it at once.
    std::string& s;
    // Copies the characters unchanged, so a `<` or `&` in them acts as markup. Numbers from
    // std::to_string may go this way, as they hold digits and a sign at most.
    void raw(std::string_view t) { s += t; }
    void text(std::string_view cp437) { appendHtmlText(s, cp437); }
    // For strings that are not taken as code page 437, such as the title, the file name and the
    // summary's columns. Sending one of them through `text` would run it through the wrong
    // conversion.
    void name(std::string_view bytes) { appendHtmlName(s, bytes); }
    // <tag>text</tag> of a code page 437 text.
    void element(std::string_view tag, std::string_view cp437) {
        // The same `tag` is written into the opening and the closing tag, so it must be a bare
        // name. An attribute would end up in the closing tag too, which is why numberCell writes
        // its own markup.
        s += '<', s += tag, s += '>';
        text(cp437);
        s += "</", s += tag, s += '>';
    }
    void cell(std::string_view cp437) { element("td", cp437); }
    void numberCell(std::string_view t) {
        // The class `num` is what the style sheet aligns right and keeps on one line; a plain
        // `cell` is aligned left.
        raw("<td class=\"num\">");
        text(t);
        raw("</td>");
    }
    void header(std::string_view cp437) { element("th", cp437); }
};

// "label [unit]" of a column.
std::string labelled(std::string_view label, std::string_view unit) {
    // The label loses its blanks but the unit is taken as it is: " Depth " with "m" gives "Depth
    // [m]", and an empty unit gives just "Depth".
    std::string s(trimBlanks(label));
    if (!unit.empty()) s += " [" + std::string(unit) + "]";
    return s;
}

std::string_view sourceName(CellState state) {
    // There is no default case, so a compiler can warn when a new state is added. Empty leaves the
    // switch and shares the last return with any value outside the enumeration.
    switch (state) {
        case CellState::Independent:
            return "typed";
        case CellState::Dependent:
            return "derived";
        case CellState::Pending:
            return "pending";
        case CellState::Empty:
            break;
    }
    return "not given";
}

// The digits of a variable's values in the tables: the densities as the sheet holds them.
int digitsOf(VarNo v) {
    // Densities differ late in their digits: with 4 significant digits 1024.31 and 1024.42 would
    // both read 1024, with 6 they stay apart. The density column is tested by variable number, so
    // cell numbers and variable numbers are one numbering here.
    return v == kDen || v == kDena || v == kDrho || kDensityColumn.contains(v) ? 6 : 4;
}

void writeTitleBlock(Html& h, const ReportHead& head) {
    h.raw("<header>\n<h1>");
    h.name(head.title);
    h.raw("</h1>\n<dl class=\"head\">\n<dt>Date</dt><dd>");
    h.name(head.date);
    h.raw("</dd>\n<dt>Program</dt><dd>");
    h.name(head.version);
    h.raw("</dd>\n<dt>Case file</dt><dd>");
    h.name(head.varFile);
    h.raw(" (" + std::to_string(head.caseCount) + (head.caseCount == 1 ? " case" : " cases") +
          ")</dd>\n");
    h.raw("<dt>Made by</dt><dd><code>");
    h.name(head.command);
    h.raw("</code></dd>\n</dl>\n</header>\n");
}

std::string modelName(CliModel model) {
    // Any value other than Nkg reads as TD, so a third model would need its own branch here.
    return model == CliModel::Nkg ? "NKG" : "TD";
}

// "ran", "refused: reason", or how the run ended.
std::string statusOf(const CaseRunOutput& run) {
    // Looks at the refusal alone. A TD run that was interrupted or met its step limit also reads
    // "ran" here; writeTd tells how it stopped.
    if (run.refused) return "refused: " + *run.refused;
    return "ran";
}

// Each row links to `#case-N`, the id that writeCase gives its section. Both are built from the
// case's number, so the two must change together and the numbers must differ between cases.
void writeContents(Html& h, const std::vector<ReportCase>& cases) {
    h.raw("<section class=\"contents\">\n<h2>Cases</h2>\n<table>\n<thead><tr>");
    for (std::string_view t : {"Case", "Title", "Models"}) h.header(t);
    h.raw("</tr></thead>\n<tbody>\n");
    for (const ReportCase& c : cases) {
        const std::string n = std::to_string(c.number);
        h.raw("<tr><td class=\"num\"><a href=\"#case-" + n + "\">" + n + "</a></td>");
        // A corrupted case keeps its row, with the error in the place of the title, and its link
        // still has a target because writeCase writes the heading before it gives up.
        h.cell(c.corrupted ? "(not shown: " + c.error + ")" : c.title);
        std::string models;
        for (const ReportModelRun& m : c.models)
            models += (models.empty() ? "" : "; ") + modelName(m.run.model) + " " + statusOf(m.run);
        // Gives one cell for all runs of the case, for example "TD ran; NKG refused: reason". The
        // cell is empty when the case has no model run.
        h.cell(models);
        h.raw("</tr>\n");
    }
    h.raw("</tbody>\n</table>\n</section>\n");
}

// A column that says nothing for any row (another model's values, an event no case had) is left
// out; the case, the model and its status always stay.
std::vector<std::size_t> shownColumns(const ReportSummary& summary) {
    // Rests on the summary's column order. The same four positions are assumed by `kIdentity` in
    // summaryTables and by the indexes in writeSummary, so a change of that order has to be made
    // in all three.
    constexpr std::size_t kAlwaysShown = 4;  // case, title, model, status
    std::vector<std::size_t> shown;
    for (std::size_t c = 0; c < summary.columns.size(); ++c) {
        bool any = c < kAlwaysShown;
        // A row may be shorter than the list of columns; what it lacks counts as empty. One filled
        // cell in any row is enough to keep the column for all rows.
        for (const auto& row : summary.rows) any = any || (c < row.size() && !row[c].empty());
        // The indexes come out in ascending order, so columns that stood side by side in the
        // summary stay neighbours, which summaryTables needs to find whole groups.
        if (any) shown.push_back(c);
    }
    return shown;
}

// The group a summary column belongs to: `events.trap.depth[m]` to `events.trap`, `nkg.Sm` to
// `nkg`, `pdep[m]` to the case's inputs.
std::string_view columnGroup(std::string_view column) {
    // In `events.trap.depth[m]` the first dot is at 6 and the second at 11, so the first 11
    // characters, `events.trap`, are the group. The result is a view into `column` and lives no
    // longer than that string.
    const std::size_t dot = column.find('.');
    // Names without a dot share the empty group, so neighbouring inputs of the case are kept
    // together like any other group.
    if (dot == std::string_view::npos) return {};
    // Only `events` and `at` have a two-part group. If such a name has no second dot, `find` gives
    // npos and substr returns the whole name as the group.
    const std::size_t second = column.substr(0, dot) == "events" || column.substr(0, dot) == "at"
                                   ? column.find('.', dot + 1)
                                   : dot;
    return column.substr(0, second);
}

// The summary's value columns in tables narrow enough for a printed page: each table repeats
// the case and the model and holds whole groups of columns (one event, one distance) where
// they fit. One table of every column runs far off the page's edge, and a browser's print
// cuts off what does not fit.
std::vector<std::vector<std::size_t>> summaryTables(const ReportSummary& summary,
                                                    const std::vector<std::size_t>& shown) {
    constexpr std::size_t kIdentity = 4;  // case, title, model, status
    // Counts value columns only. writeSummary puts the case and the model in front of them, so a
    // full table is seven columns wide, or eight with the criterion.
    constexpr std::size_t kPerTable = 5;
    std::vector<std::vector<std::size_t>> tables;
    std::vector<std::size_t> table;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The identity columns are left to writeSummary, which writes them in a table of their
        // own.
        if (shown[i] < kIdentity) continue;
        std::size_t groupSize = 1;
        const std::string_view group = columnGroup(summary.columns[shown[i]]);
        // True at the first column of a group, and also when a long group goes on in a fresh
        // table. In the second case the count has no effect, since an empty table is not closed
        // below.
        if (table.empty() || columnGroup(summary.columns[table.back()]) != group) {
            // Counts the neighbours that belong to the same group, the current column included.
            // Looking ahead is what lets the whole group move to the next table instead of being
            // split.
            while (i + groupSize < shown.size() &&
                   columnGroup(summary.columns[shown[i + groupSize]]) == group)
                ++groupSize;
            // With 3 columns in the table and a group of 3 coming, 3 + 3 is over 5 and the table
            // is closed first; a group of 2 would still fit. The size is capped at 5 because a
            // longer group has to be split anyway, and then starts in a table of its own.
            if (!table.empty() && table.size() + std::min(groupSize, kPerTable) > kPerTable)
                tables.push_back(std::exchange(table, {}));
        }
        // Reached with a full table only inside a group longer than five. A group of 7 fills one
        // table and leaves 2 columns in the next, where a following group of up to 3 can join.
        // std::exchange leaves `table` empty for certain, which a plain move does not promise.
        if (table.size() == kPerTable) tables.push_back(std::exchange(table, {}));
        table.push_back(shown[i]);
    }
    // The last table is usually not full, so the loop has not stored it. With no value column at
    // all the result is empty, and writeSummary relies on that to place the criterion.
    if (!table.empty()) tables.push_back(std::move(table));
    return tables;
}

// `cols` holds positions in `summary.columns`, and they must be in range, since the header reads
// them unchecked. Rows are matched to `criterionMet` by their position.
void writeSummaryTable(Html& h, const ReportSummary& summary, const std::vector<std::size_t>& cols,
                       bool withCriterion) {
    h.raw("<table class=\"summary\">\n<thead><tr>");
    for (std::size_t c : cols) {
        h.raw("<th>");
        // Written with `name` in hand-made tags, because `header` would take the column name as
        // code page 437.
        h.name(summary.columns[c]);
        h.raw("</th>");
    }
    if (withCriterion) h.raw("<th>criterion met</th>");
    h.raw("</tr></thead>\n<tbody>\n");
    for (std::size_t r = 0; r < summary.rows.size(); ++r) {
        const auto& row = summary.rows[r];
        h.raw("<tr>");
        for (std::size_t c : cols) {
            h.raw("<td>");
            // The cell is written even when the row is too short for it; without it the later
            // cells of the row would slip under the wrong headings.
            if (c < row.size()) h.name(row[c]);
            h.raw("</td>");
        }
        if (withCriterion) {
            h.raw("<td>");
            if (r < summary.criterionMet.size()) h.name(summary.criterionMet[r]);
            h.raw("</td>");
        }
        h.raw("</tr>\n");
    }
    h.raw("</tbody>\n</table>\n");
}

void writeSummary(Html& h, const ReportSummary& summary) {
    // Without rows there is no section at all, not even the heading.
    if (summary.rows.empty()) return;
    h.raw(
        "<section class=\"summary\" id=\"summary\">\n<h2>Summary</h2>\n<p>The mixing-zone "
        "results of every case and model, one row each, under the names of the CSV summary "
        "(units in brackets; a dilution has none).");
    if (summary.criterion)
        h.raw(" Criterion: a dilution of " + shortestNumber(*summary.criterion) + ".");
    // The `wide` block scrolls sideways on a screen. In print it is set to visible, so there the
    // width is held by the split into tables.
    h.raw("</p>\n<div class=\"wide\">");
    constexpr std::size_t kCase = 0, kTitle = 1, kModel = 2, kStatus = 3;
    const std::vector<std::size_t> shown = shownColumns(summary);
    const std::vector<std::vector<std::size_t>> tables = summaryTables(summary, shown);
    // Says which case and model each row is, with title and status, once for all the tables that
    // follow. It carries the criterion only if no value table does.
    writeSummaryTable(h, summary, {kCase, kTitle, kModel, kStatus},
                      summary.criterion && tables.empty());
    for (std::size_t t = 0; t < tables.size(); ++t) {
        // Each value table repeats the case and the model, so that it can be read when it lands on
        // another printed page.
        std::vector<std::size_t> cols{kCase, kModel};
        cols.insert(cols.end(), tables[t].begin(), tables[t].end());
        // The criterion goes on the last table alone: with three tables that is t = 2. Together
        // with the call above, it appears exactly once when a criterion is set and not at all
        // otherwise.
        writeSummaryTable(h, summary, cols, summary.criterion && t + 1 == tables.size());
    }
    h.raw("</div>\n");
    // The figure is finished markup and is written raw; the note is text and has to be converted.
    // The note is shown only when there is no figure.
    if (!summary.figure.empty()) {
        h.raw("<h3>Across the cases</h3>\n<figure class=\"across\">");
        h.raw(summary.figure);
        h.raw("</figure>\n");
    } else if (!summary.figureNote.empty()) {
        h.raw("<p>");
        h.name(summary.figureNote);
        h.raw("</p>\n");
    }
    h.raw("</section>\n");
}

// A block of the inputs table: its heading and the cells under it. Both ends of the range belong
// to the block.
struct CellGroup {
    std::string_view name;
    CellRange cells;
};

// The order here is the order on the page. Cell numbers start at 1 and the ranges are inclusive,
// so {19, 24} gives six rows. The columns of the ambient table are not listed, as writeProfile
// shows them.
constexpr CellGroup kInputGroups[] = {
    {"Diffuser", kDiffuserCells},
    {"Effluent", kEffluentCells},
    {"Port ambient and far field", {19, 24}},
    {"Far field and run", kFarFieldCells},
    {"Dimensionless numbers and length scales", kDerivedCells},
};

void writeInputs(Html& h, const ReportCase& c) {
    h.raw(
        "<h3>Inputs</h3>\n<p>Values typed by the user are marked <b>typed</b> and in bold; the "
        "others were derived by the equations from them.</p>\n<table class=\"cells\">\n"
        "<thead><tr>");
    for (std::string_view t : {"Cell", "Label", "Value", "Unit", "Source"}) h.header(t);
    h.raw("</tr></thead>\n");
    for (const CellGroup& g : kInputGroups) {
        h.raw("<tbody>\n<tr><th class=\"block\" colspan=\"5\">");
        h.text(g.name);
        h.raw("</th></tr>\n");
        for (int n = g.cells.first; n <= g.cells.last; ++n) {
            // Cells are numbered from 1 but stored from 0, so cell 19 is at index 18. The
            // catalogue, in contrast, is indexed by the cell number itself. There is no range
            // check: `cells` must reach to the last cell of every group.
            const CellView& v = c.cells[static_cast<std::size_t>(n - 1)];
            const bool typed = v.state == CellState::Independent;
            h.raw("<tr>");
            h.cell(removeBlanks(kCatalogue[n].shortName));
            h.cell(trimBlanks(v.label));
            h.raw(typed ? "<td class=\"num typed\">" : "<td class=\"num\">");
            // Prints the cell's own text and does not format its value anew, so the report shows
            // the digits that the cell shows.
            h.text(trimBlanks(v.text));
            h.raw("</td>");
            h.cell(v.unit);
            h.raw(typed ? "<td class=\"typed\">" : "<td>");
            h.text(sourceName(v.state));
            h.raw("</td></tr>\n");
        }
        h.raw("</tbody>\n");
    }
    h.raw("</table>\n");
}

// The order of the columns on the page. With the row number they make seven, the `colspan` of the
// line for an empty table; a column added here changes that figure too.
constexpr CellRange kProfileColumns[] = {kDepthColumn,    kCurrentColumn, kDensityColumn,
                                         kSalinityColumn, kTempColumn,    kConcColumn};

void writeProfile(Html& h, const ReportCase& c) {
    // Takes a cell number counted from 1, as in writeInputs, and does not check it.
    const auto at = [&](int cell) -> const CellView& {
        return c.cells[static_cast<std::size_t>(cell - 1)];
    };
    h.raw("<h3>Ambient profile</h3>\n<table class=\"profile\">\n<thead><tr><th>Row</th>");
    for (const CellRange& col : kProfileColumns)
        h.header(labelled(at(col.first).label, at(col.first).unit));
    h.raw("</tr></thead>\n<tbody>\n");
    int shown = 0;
    // Each range must have ten cells, one for each row, with row 0 at `first`. Rows without a
    // value are dropped but the others keep their numbers, so a table may show rows 1, 2 and 5.
    for (int row = 0; row < 10; ++row) {
        bool any = false;
        for (const CellRange& col : kProfileColumns)
            any = any || at(col.first + row).value.has_value();
        if (!any) continue;
        ++shown;
        h.raw("<tr><td class=\"num\">" + std::to_string(row + 1) + "</td>");
        for (const CellRange& col : kProfileColumns) {
            const CellView& v = at(col.first + row);
            h.raw(v.state == CellState::Independent ? "<td class=\"num typed\">"
                                                    : "<td class=\"num\">");
            h.text(trimBlanks(v.text));
            h.raw("</td>");
        }
        h.raw("</tr>\n");
    }
    if (shown == 0) h.raw("<tr><td colspan=\"7\">No ambient row has a value.</td></tr>\n");
    h.raw("</tbody>\n</table>\n<p>Typed values are in bold.</p>\n");
    // The caption says that no model drew a figure, so the caller must fill `profileFigure` only
    // in that case.
    if (!c.profileFigure.empty()) {
        h.raw("<figure>\n");
        h.raw(c.profileFigure);
        h.raw("\n<figcaption>The ambient density profile of case " + std::to_string(c.number) +
              " (no model drew a figure).</figcaption>\n</figure>\n");
    }
}

std::string_view stopInWords(TdStop stop) {
    // Every listed stop returns its own words and there is no default, so a compiler can point out
    // a new one. The empty string is left for a value outside the enumeration.
    switch (stop) {
        case TdStop::Reversals:
            return "the maximum number of reversals of vertical motion";
        case TdStop::Surface:
            return "the plume reached the surface";
        case TdStop::FarFieldStart:
            return "the far-field start criterion of the configuration";
        case TdStop::Quit:
            return "interrupted";
        case TdStop::DepthRange:
            return "the element left the depths of the ambient table";
        case TdStop::StepLimit:
            return "no stop criterion within the step limit";
        case TdStop::NoEntrainment:
            return "a step entrained nothing";
        case TdStop::NotANumber:
            return "a result was not a number";
        case TdStop::Refused:
            return "the case could not be run";
    }
    return "";
}

void writeTdRows(Html& h, const TdRunResult& r) {
    // Rows need not hold the same variables, so the columns are the union of those found in all
    // rows.
    std::vector<VarNo> columns;
    for (const auto& [v, value] : r.rowValues)
        if (std::find(columns.begin(), columns.end(), v) == columns.end()) columns.push_back(v);
    // Sorting by variable number makes the column order independent of the order in which the run
    // printed its values.
    std::sort(columns.begin(), columns.end());
    h.raw("<table class=\"td\">\n<thead><tr><th>Step</th>");
    // The heading names the unit at index 0 and the values are written without conversion, so the
    // run's values have to be in that unit.
    for (VarNo v : columns) h.header(labelled(kCatalogue[v].label, kCatalogue[v].units[0]));
    h.raw("<th>Events</th></tr></thead>\n<tbody>\n");
    for (const TdPrintedRow& row : r.rows) {
        h.raw("<tr><td class=\"num\">" + std::to_string(row.step) + "</td>");
        for (VarNo v : columns) {
            // Keeps the row's values in a local, so that the iterator found below stays valid
            // until its value is written.
            const auto values = r.values(row);
            auto it = std::find_if(values.begin(), values.end(),
                                   [&](const auto& p) { return p.first == v; });
            // A variable that this row does not hold gets an empty cell, which keeps the columns
            // in line and is not mistaken for a zero.
            h.numberCell(it == values.end() ? "" : number(it->second, digitsOf(v)));
        }
        std::string events;
        for (const std::string& e : row.events) events += (events.empty() ? "" : "; ") + e;
        h.cell(events);
        h.raw("</tr>\n");
    }
    h.raw("</tbody>\n</table>\n");
}

void writeTd(Html& h, const TdRunResult& r) {
    h.raw("<p>");
    h.text(std::string(r.nonlinear ? "Nonlinear" : "Linear") + " mode; " + std::to_string(r.steps) +
           " steps; stopped by " + std::string(stopInWords(r.stop)) + ".");
    h.raw("</p>\n");
    h.raw(
        "<p>Kind of dilution: <b>dilution</b> is the average dilution of the plume element "
        "(the element's mass over its initial mass); the centre-line concentration is the "
        "concentration on the plume's axis.</p>\n");
    writeTdRows(h, r);
}

void writeNkg(Html& h, const nkg::NkgRunReport& n) {
    const nkg::NkgResult& r = n.result;
    // The names are views and the rows are built from string literals, which last as long as the
    // program. A string made on the spot would leave a dangling view.
    struct Row {
        std::string_view name, what, unit, kind;
        double value;
    };
    // Submergence is the one value worked out here, as the difference H - ze: 30 and 22 give 8.
    // The others are copied from the result, also the flux-average dilution, whose factor appears
    // only in the label.
    const Row rows[] = {
        {"s/lb", "length-scale ratio, spacing to buoyancy", "", "", r.slb},
        {"lm/lb", "length-scale ratio, momentum to buoyancy", "", "", r.lmlb},
        {"F", "Froude number u3/b", "", "", r.F},
        {"Fj", "jet Froude number", "", "", r.Fj},
        {"ze", "rise height to top of wastefield", "m", "", r.ze},
        {"submergence", "wastefield submergence below surface", "m", "", r.H - r.ze},
        {"he", "wastefield thickness", "m", "", r.he},
        {"zm", "height to level of maximum concentration", "m", "", r.zm},
        {"xi", "length of initial mixing region", "m", "", r.xi},
        {"Sm", "minimum dilution", "", "minimum", r.Sm},
        {"Sfa", "flux-average dilution (1.15 x Sm)", "", "flux-average", r.Sfa},
    };
    h.raw("<p>");
    // Less than 0.1 m of submergence counts as surfacing: H 20 with ze 19.95 leaves 0.05 and gets
    // the remark, while 19.5 leaves 0.5 and gets a full stop.
    h.text(std::string("Regime ") + (r.linePlume ? "A" : "B") + "; " + std::to_string(r.steps) +
           " iteration steps" + (r.H - r.ze < 0.1 ? "; the plume surfaces." : "."));
    h.raw("</p>\n");
    h.raw("<table class=\"nkg\">\n<thead><tr>");
    for (std::string_view t : {"Result", "Meaning", "Value", "Unit", "Kind of dilution"})
        h.header(t);
    h.raw("</tr></thead>\n<tbody>\n");
    for (const Row& row : rows) {
        h.raw("<tr>");
        h.cell(row.name);
        h.cell(row.what);
        h.numberCell(number(row.value));
        h.cell(row.unit);
        h.cell(row.kind);
        h.raw("</tr>\n");
    }
    // The width and its dilution are shown only when the result carries this flag; otherwise both
    // rows are absent, not empty.
    if (r.tovanek) {
        h.raw("<tr>");
        h.cell("width");
        h.cell("wastefield width");
        h.numberCell(number(r.width));
        h.cell("m");
        h.cell("");
        h.raw("</tr>\n<tr>");
        h.cell("widthDilution");
        h.cell("average flux dilution (width*he*u/Q)");
        h.numberCell(number(r.widthDilution));
        h.cell("");
        h.cell("flux-average");
        h.raw("</tr>\n");
    }
    h.raw("</tbody>\n</table>\n");
}

void writeFarField(Html& h, const FarFieldResult& f) {
    h.raw("<h4>Far field</h4>\n<p>");
    h.text("Wastefield width " + number(f.width) + " m, starting at x = " + number(f.startX) +
           " m. Both dilutions are centre-line dilutions (the 4/3 power law and the constant "
           "eddy diffusivity solution).");
    h.raw("</p>\n<table class=\"farfield\">\n<thead><tr>");
    for (std::string_view t : {"Distance [m]", "Time [s]", "Time [hrs]", "4/3 law conc",
                               "4/3 law dilution", "Const eddy conc", "Const eddy dilution"})
        h.header(t);
    h.raw("</tr></thead>\n<tbody>\n");
    for (const FarFieldRow& row : f.rows) {
        h.raw("<tr>");
        h.numberCell(number(row.distance));
        h.numberCell(number(row.time));
        // Time is held in seconds and shown in hours as well: 5400 becomes 1.5. The padding of the
        // fixed format is trimmed, and numberCell copies the text before the temporary string is
        // destroyed.
        h.numberCell(trimBlanks(pascalFixed(row.time / 3600, 6, 1)));
        h.numberCell(number(row.conc43));
        h.numberCell(trimBlanks(pascalFixed(row.dilution43, 10, 1)));
        h.numberCell(number(row.concConst));
        h.numberCell(trimBlanks(pascalFixed(row.dilutionConst, 10, 1)));
        h.raw("</tr>\n");
    }
    if (f.rows.empty()) h.raw("<tr><td colspan=\"7\">No row.</td></tr>\n");
    h.raw("</tbody>\n</table>\n");
}

const std::optional<FarFieldResult>& farFieldOf(const CaseRunOutput& run) {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call. The other answers refer into `run` and are valid only as long as it is.
    static const std::optional<FarFieldResult> kNone;
    // A TD result is asked first. If it is present its far field is the answer even when that is
    // empty, and the NKG report is not looked at.
    if (run.result) return run.result->farField;
    if (run.nkg) return run.nkg->farField;
    return kNone;
}

void writeModel(Html& h, const ReportCase& c, const ReportModelRun& m) {
    const CaseRunOutput& run = m.run;
    const std::string name = modelName(run.model);
    h.raw("<section class=\"model\">\n<h3>");
    h.text(name + " model");
    h.raw("</h3>\n");
    if (run.refused) {
        h.raw("<p><b>Refused:</b> ");
        h.text(*run.refused);
        h.raw("</p>\n</section>\n");
        // A refused run ends here, with its section closed by the line above. Whatever else the
        // run holds, its figure included, is not written in this section.
        return;
    }
    if (run.nkg) writeNkg(h, *run.nkg);
    if (run.result) writeTd(h, *run.result);
    if (!m.figure.empty()) {
        h.raw("<figure>\n");
        h.raw(m.figure);
        h.raw("\n<figcaption>");
        h.text("Case " + std::to_string(c.number) + ", " + name +
               ": the plume in the vertical plane, dilution against distance (near and far "
               "field) and the ambient density profile.");
        h.raw("</figcaption>\n</figure>\n");
    }
    // A far field that is not tabulated gets no table, but its stop line still reaches the notes
    // through notesOf.
    if (const auto& f = farFieldOf(run); f && f->tabulated) writeFarField(h, *f);
    h.raw("</section>\n");
}

// What the models and the equations said about the case, in the order they said it.
std::vector<std::string> notesOf(const ReportCase& c) {
    std::vector<std::string> notes;
    for (const std::string& m : c.messages) notes.push_back("Equations: " + m);
    for (const ReportModelRun& m : c.models) {
        const CaseRunOutput& run = m.run;
        const std::string name = modelName(run.model) + ": ";
        // The reason also stands in the model's section and in the list of cases; here it is
        // repeated so that the notes are complete by themselves.
        if (run.refused) notes.push_back(name + *run.refused);
        if (run.result) {
            // Only two kinds of event are lifted out of the rows, each with its step. The others
            // can be read in the Events column of the TD table.
            for (const TdPrintedRow& row : run.result->rows)
                for (const std::string& e : row.events)
                    if (e == "dilution overestimated" || e.starts_with("absolute value Froude"))
                        notes.push_back(name + e + " (step " + std::to_string(row.step) + ")");
            if (!run.result->stopLine.empty()) notes.push_back(name + run.result->stopLine);
        }
        // For a refused run the NKG warnings and far-field note are left out, while its screen
        // lines and messages are still added below.
        if (run.nkg && !run.refused) {
            for (const std::string& w : run.nkg->warnings) notes.push_back(name + w);
            if (!run.nkg->farFieldNote.empty()) notes.push_back(name + run.nkg->farFieldNote);
        }
        if (const auto& f = farFieldOf(run); f && f->stopLine) notes.push_back(name + *f->stopLine);
        // Lines of nothing but blanks would turn into empty list items, so they are skipped; the
        // others lose their outer blanks.
        for (const std::string& line : run.screenLines)
            if (!trimBlanks(line).empty()) notes.push_back(name + std::string(trimBlanks(line)));
        // The run's messages, but not those that only say it runs or waits for a key.
        for (const DialogueEvent& e : run.messages)
            if (!trimBlanks(e.text).empty() && e.text.find("<key>") == std::string::npos)
                notes.push_back(name + std::string(trimBlanks(e.text)));
    }
    return notes;
}

void writeNotes(Html& h, const ReportCase& c) {
    h.raw("<h3>Notes</h3>\n");
    const std::vector<std::string> notes = notesOf(c);
    if (notes.empty()) {
        h.raw("<p>None.</p>\n");
        return;
    }
    h.raw("<ul class=\"notes\">\n");
    for (const std::string& n : notes) {
        h.element("li", n);
        h.raw("\n");
    }
    h.raw("</ul>\n");
}

// RISCOL's or TREVA's results on the case, as the program summarised them.
void writeBatch(Html& h, const ModelSummary& m) {
    std::string name = m.model;
    // toupper is defined only for values of an unsigned char and EOF. Without the first cast, a
    // byte above 127 would be negative where char is signed. The copy is changed and `m.model` is
    // not, because its lower-case form is compared further down.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    h.raw("<h3>");
    h.name(name);
    h.raw("</h3>\n");
    // A summary without batch values is treated like a refusal. This test must stay ahead of the
    // dereference below. If there is no reason either, the line ends after "Not run: ".
    if (m.status == SummaryStatus::Refused || !m.batch) {
        h.raw("<p>Not run: ");
        h.name(m.reason.value_or(""));
        h.raw("</p>\n");
        return;
    }
    const BatchValues& b = *m.batch;
    h.raw("<table class=\"batch\">\n<tbody>\n");
    // A value that was not given leaves no row, so the table holds just what this model delivered.
    // Values have 5 significant digits here, against 4 in the other tables: 12.3456 reads 12.346,
    // not 12.35.
    auto row = [&](std::string_view label, const std::optional<double>& v, std::string_view unit) {
        if (!v) return;
        h.raw("<tr><th>");
        h.name(label);
        h.raw("</th><td class=\"num\">" + number(*v, 5) + "</td><td>");
        h.name(unit);
        h.raw("</td></tr>\n");
    };
    row("Trap depth", b.trapDepth, "m");
    row("Rise height", b.riseHeight, "m");
    row("Rise height (% of port depth)", b.riseHeightPercent, "%");
    row("Centre-line dilution", b.dilutionCentreline, "");
    // Compares the model name as stored, not the upper-case copy made for the heading.
    row(m.model == "treva" ? "Average dilution (line plume)" : "Average dilution",
        b.dilutionAverage, "");
    row("Merging depth", b.mergingDepth, "m");
    row("Densimetric Froude number", b.froudeDensimetric, "");
    row("Froude number", b.froudeTovanek, "");
    h.raw("</tbody>\n</table>\n<p>");
    h.name("Dilution at the " + b.dilutionLevel + (b.surfaces ? "; the plume surfaces." : "."));
    h.raw("</p>\n");
    if (!b.messages.empty()) {
        h.raw("<ul class=\"notes\">\n");
        for (const std::string& line : b.messages) {
            h.raw("<li>");
            h.name(line);
            h.raw("</li>\n");
        }
        h.raw("</ul>\n");
    }
}

void writeCase(Html& h, const ReportCase& c) {
    const std::string n = std::to_string(c.number);
    // The id is the target of the links in the list of cases. The heading is written before the
    // corruption test so that every link finds its place.
    h.raw("<section class=\"case\" id=\"case-" + n + "\">\n<h2>");
    h.text("Case " + n + ": " + c.title);
    h.raw("</h2>\n");
    // Neither the configuration, the cells nor the runs of a corrupted case are touched; the error
    // text replaces them all, and the section is closed before the return.
    if (c.corrupted) {
        h.raw("<p>Not shown: ");
        h.text(c.error);
        h.raw("</p>\n</section>\n");
        return;
    }
    h.raw("<h3>Configuration</h3>\n<p>");
    h.text("Configuration " + c.config.letters() + ":");
    h.raw("</p>\n<ul class=\"config\">\n");
    for (const std::string& s : configurationInWords(c.config)) {
        h.element("li", s);
        h.raw("\n");
    }
    h.raw("</ul>\n");
    writeInputs(h, c);
    writeProfile(h, c);
    for (const ReportModelRun& m : c.models) writeModel(h, c, m);
    for (const ModelSummary& m : c.batch) writeBatch(h, m);
    writeNotes(h, c);
    h.raw("</section>\n");
}

}  // namespace

std::vector<std::string> configurationInWords(const Config& config) {
    // The sentences come in a fixed order, one for each setting. Each letter is compared with a
    // single value, so any other letter reads as off, reset or inactive.
    std::vector<std::string> s;
    s.push_back(std::string("Automatic ambient fill is ") +
                (config.autoAmbient == 'A' ? "on." : "off."));
    s.push_back(std::string("Brooks equation input ") +
                (config.brooksInput == 'T' ? "transmitted" : "reset") +
                (config.brooksInput == 'T'
                     ? ": the far field starts from the near field's width and position."
                     : ": the far field takes the width and position answered for it."));
    s.push_back(std::string("The VEXLOR flow categorization algorithm is ") +
                (config.vexlor == 'V' ? "active." : "inactive."));
    // 'M' and 'P' are recognised by name; every other letter falls to element overlap.
    const std::string_view start = config.farFieldStart == 'M'   ? "plume maximum rise"
                                   : config.farFieldStart == 'P' ? "the pause criterion, if any"
                                                                 : "element overlap";
    s.push_back("TD farfield predictions begin at " + std::string(start) + ".");
    // Zero is not a count but leaves the choice to the TD model. Any other number is written as it
    // is: 3 gives "Brunt-Vaisala reversals = 3."
    s.push_back(config.reversals == 0
                    ? std::string("Brunt-Vaisala reversals determined by TD as 1 or 2.")
                    : "Brunt-Vaisala reversals = " + std::to_string(config.reversals) + ".");
    return s;
}

std::string reportHtml(const ReportHead& head, const ReportSummary& summary,
                       const std::vector<ReportCase>& cases) {
    std::string s;
    // Every write function below appends to `s` through this one object, so the order of the calls
    // is the order of the page.
    Html h{s};
    h.raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    h.name(head.title);
    h.raw("</title>\n<style>");
    // The style sheet is placed in the page itself, and figures are written inline as well, so the
    // report needs no other file beside it.
    h.raw(kStyle);
    h.raw("</style>\n</head>\n<body>\n");
    writeTitleBlock(h, head);
    writeContents(h, cases);
    writeSummary(h, summary);
    for (const ReportCase& c : cases) writeCase(h, c);
    h.raw("</body>\n</html>\n");
    return s;
}

}  // namespace difmix::cli
