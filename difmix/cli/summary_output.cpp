// The CSV and text forms of the mixing-zone summary. The header and every row come from one
// walk over the values, so that a column can never drift from its name.
#include "difmix/cli/summary_output.h"

#include "difmix/base/number_format.h"
#include "difmix/base/shortest_decimal.h"
#include "difmix/base/text_util.h"
#include "difmix/cli/csv_table.h"
#include "difmix/platform/cp437.h"

namespace difmix::cli {

// Turns case summaries into rows of string fields, joined as CSV, and into an indented text table.
// For the rows, modelFields visits the values in a fixed order through a Fields object that
// appends either names or values; summaryColumns runs it without a summary, summaryRowFields once
// per model. An absent value still yields an empty field, so the width of a row depends on the
// request and the input columns, not on the results. The text form has its own walk, which skips
// absent parts and rounds most numbers through num, while the rows keep round-trip digits.
std::string shortestNumber(double v) {
    char buf[kShortestRoom];
    return std::string(buf, writeShortest(buf, v));
}

std::string atKey(double distance) {
    return "at." + shortestNumber(distance);
}

namespace {

// Collects either the column names (with units) or one row's values.
class Fields {
  public:
    // Appends behind whatever `out` already holds, which is how the leading case and input columns
    // stay in front. The vector is held by reference and must outlive this object.
    Fields(bool header, std::vector<std::string>& out) : header_(header), out_(out) {}
    bool header() const { return header_; }

    // The column `prefix` + `name` (joined only for the header) with its unit, or the value.
    void add(std::string_view prefix, std::string_view name, std::string_view unit,
             std::string value) {
        // Names and units are ignored for a row, so a caller may pass an empty prefix there; in
        // header mode it is the value that is ignored.
        if (!header_) {
            out_.push_back(std::move(value));
            return;
        }
        // For example "events.trap", ".depth" and "m" give "events.trap.depth[m]"; an empty unit
        // adds no brackets.
        std::string column = std::string(prefix) + std::string(name);
        if (!unit.empty()) column += "[" + std::string(unit) + "]";
        out_.push_back(std::move(column));
    }
    void add(std::string_view name, std::string_view unit, std::string value) {
        add("", name, unit, std::move(value));
    }
    void number(std::string_view prefix, std::string_view name, std::string_view unit,
                std::optional<double> v) {
        // An absent number becomes an empty field, which keeps it distinct from a real 0 and holds
        // its place in the row.
        add(prefix, name, unit, v ? shortestNumber(*v) : std::string());
    }
    void number(std::string_view name, std::string_view unit, std::optional<double> v) {
        number("", name, unit, v);
    }

  private:
    bool header_;
    std::vector<std::string>& out_;
};

// Puts "; " between the trimmed lines, so {"one", "two, with a comma"} becomes "one; two, with a
// comma". The separator depends on the text so far, so blank lines at the start leave none behind.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    // The models' notes are lines of their console output, indented there; not in a field.
    for (const std::string& l : lines) s += (s.empty() ? "" : "; ") + std::string(trimBlanks(l));
    return s;
}

// Adds four fields with `withPlace` and two without, whether or not the point exists. The flag
// must therefore be a constant for each path, never something read from the summary.
void plumePoint(Fields& f, std::string_view path, const std::optional<PlumePoint>& p,
                bool withPlace) {
    auto part = [&](double PlumePoint::*m) {
        return p ? std::optional<double>((*p).*m) : std::nullopt;
    };
    if (withPlace) {
        f.number(path, ".depth", "m", part(&PlumePoint::depth));
        f.number(path, ".height", "m", part(&PlumePoint::height));
    }
    f.number(path, ".x", "m", part(&PlumePoint::x));
    f.number(path, ".dilution", "", part(&PlumePoint::dilution));
}

// Called for both programs on every row, but only the one that matches the summary's model gets
// values; the other's columns stay empty. The branches below test `program` and not the data,
// because the header is produced with no summary at all.
void batchValues(Fields& f, std::string_view program, const ModelSummary* s) {
    // The order of the tests matters: `s` is null for the header, and `batch` may be absent even
    // when the model matches.
    const BatchValues* b = s && s->model == program && s->batch ? &*s->batch : nullptr;
    const std::string prefix = std::string(program) + ".";
    auto num = [&](const char* name, std::string_view unit, std::optional<double> BatchValues::*m) {
        f.number(prefix, name, unit, b ? (*b).*m : std::nullopt);
    };
    num("trapDepth", "m", &BatchValues::trapDepth);
    num("riseHeight", "m", &BatchValues::riseHeight);
    if (program == "riscol") num("riseHeightPercent", "%", &BatchValues::riseHeightPercent);
    if (program == "riscol") num("dilutionCentreline", "", &BatchValues::dilutionCentreline);
    num("dilutionAverage", "", &BatchValues::dilutionAverage);
    f.add(prefix, "dilutionLevel", "", b ? b->dilutionLevel : "");
    if (program == "riscol") {
        num("mergingDepth", "m", &BatchValues::mergingDepth);
        num("froudeDensimetric", "", &BatchValues::froudeDensimetric);
    } else {
        num("froudeTovanek", "", &BatchValues::froudeTovanek);
    }
    // Three outcomes: "true", "false", or empty when there are no batch values to answer from.
    f.add(prefix, "surfaces", "", b ? (b->surfaces ? "true" : "false") : "");
}

// The values of one model's summary (or, for the header, their names).
void modelFields(Fields& f, const ModelSummary* s, const SummaryRequest& request) {
    f.add("dilutionKind", "", s ? s->dilutionKind : "");
    f.add("quotedEvent", "", s ? s->quotedEvent : "");
    // Gives `e` something to refer to when there is no summary; its points are all absent, so the
    // calls below need no null test. Both arms of the conditional are const lvalues, so nothing is
    // copied.
    const TdEventPoints none;
    const TdEventPoints& e = s ? s->events : none;
    plumePoint(f, "events.merging", e.merging, true);
    plumePoint(f, "events.trap", e.trap, true);
    plumePoint(f, "events.maxRise", e.maxRise, true);
    plumePoint(f, "events.surface", e.surface, true);
    plumePoint(f, "events.overlap", e.overlap, true);
    plumePoint(f, "events.stop", e.stop, true);
    plumePoint(f, "farFieldStart", s ? s->farFieldStart : std::nullopt, false);

    // Null for the header and for models without these values; the seven nkg columns are then
    // added empty.
    const NkgValues* n = s && s->nkg ? &*s->nkg : nullptr;
    auto nkg = [&](const char* name, std::string_view unit, double NkgValues::*m) {
        f.number(std::string("nkg.") + name, unit,
                 n ? std::optional<double>((*n).*m) : std::nullopt);
    };
    nkg("ze", "m", &NkgValues::ze);
    nkg("he", "m", &NkgValues::he);
    nkg("zm", "m", &NkgValues::zm);
    nkg("xi", "m", &NkgValues::xi);
    nkg("Sm", "", &NkgValues::Sm);
    nkg("Sfa", "", &NkgValues::Sfa);
    f.add("nkg.", "regime", "", n ? std::string(1, n->regime) : "");
    batchValues(f, "riscol", s);
    batchValues(f, "treva", s);

    // Loops over the requested distances rather than the summary's points, so a summary with fewer
    // points still fills its six columns per distance. Points are matched by position, so `s->at`
    // must follow the order of `request.at`.
    for (std::size_t i = 0; i < request.at.size(); ++i) {
        // The key is built for the header only, where 30.48 gives "at.30.48." as the prefix of its
        // six columns.
        const std::string key = f.header() ? atKey(request.at[i]) + "." : std::string();
        const AtPoint* p = s && i < s->at.size() ? &s->at[i] : nullptr;
        auto num = [&](const char* name, std::optional<double> AtPoint::*m) {
            f.number(key, name, "", p ? (*p).*m : std::nullopt);
        };
        f.add(key, "region", "", p ? std::string(atRegionName(p->region)) : "");
        num("dilution43", &AtPoint::dilution43);
        num("dilutionEddy", &AtPoint::dilutionEddy);
        num("concentration43", &AtPoint::concentration43);
        num("concentrationEddy", &AtPoint::concentrationEddy);
        f.add(key, "note", "", p ? p->note : "");
    }
    // These five columns exist only when a criterion was asked for. The dilution comes from the
    // request, so it is filled even on the row of a model that has no criterion point.
    if (request.criterion) {
        const CriterionPoint* c = s && s->criterion ? &*s->criterion : nullptr;
        f.number("criterion.dilution", "", request.criterion);
        f.number("criterion.distance", "m", c ? c->distance : std::nullopt);
        f.number("criterion.distanceEddy", "m", c ? c->distanceEddy : std::nullopt);
        f.add("criterion.region", "", c && c->region ? std::string(atRegionName(*c->region)) : "");
        f.add("criterion.note", "", c ? c->note : "");
    }
    f.add("warnings", "", s ? joined(s->warnings) : "");
}

// Appends one record to `out`. Each field goes through csvField before the commas are put in, so
// joining must not be done anywhere else on raw text.
void csvLine(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += csvField(fields[i]);
    }
    out += "\r\n";
}

}  // namespace

std::vector<std::string> summaryColumns(const SummaryRequest& request,
                                        const std::vector<SummaryInputColumn>& inputs) {
    // These five names must stay in the order in which summaryRowFields starts its rows; unlike
    // the model fields, they are not covered by the shared walk.
    std::vector<std::string> header = {"case", "title", "model", "status", "reason"};
    for (const SummaryInputColumn& c : inputs)
        header.push_back(c.unit.empty() ? c.name : c.name + "[" + c.unit + "]");
    Fields names(true, header);
    // A null summary is enough here, since in header mode the names depend only on the request.
    modelFields(names, nullptr, request);
    return header;
}

// Gives one row per model, so a case with no models gives none. The request and the input count
// must be those used for the header, or the fields no longer line up with it.
std::vector<std::vector<std::string>> summaryRowFields(const SummaryRequest& request,
                                                       std::size_t inputCount,
                                                       const CaseSummaries& c) {
    std::vector<std::vector<std::string>> rows;
    for (const ModelSummary& m : c.models) {
        std::vector<std::string> row = {std::to_string(c.caseNumber), cp437ToUtf8(c.title), m.model,
                                        std::string(summaryStatusName(m.status)),
                                        m.reason.value_or("")};
        // Counts the header's input columns, not the case's own values: a short list is padded
        // with empty fields and surplus values are dropped. {30, nullopt} with a count of 2 gives
        // "30" and "".
        for (std::size_t i = 0; i < inputCount; ++i)
            row.push_back(i < c.inputs.size() && c.inputs[i] ? shortestNumber(*c.inputs[i])
                                                             : std::string());
        Fields values(false, row);
        modelFields(values, &m, request);
        // `values` writes into `row` by reference, so the row may be moved away only after
        // modelFields has finished.
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string summaryCsvHeader(const SummaryRequest& request,
                             const std::vector<SummaryInputColumn>& inputs) {
    std::string out;
    csvLine(out, summaryColumns(request, inputs));
    return out;
}

// Leaves out the header, so that the rows of successive cases can be appended to one
// summaryCsvHeader.
std::string summaryCsvRows(const SummaryRequest& request, std::size_t inputCount,
                           const CaseSummaries& c) {
    std::string out;
    for (const std::vector<std::string>& row : summaryRowFields(request, inputCount, c))
        csvLine(out, row);
    return out;
}

std::string summaryCsv(const SummaryRequest& request, const std::vector<SummaryInputColumn>& inputs,
                       const std::vector<CaseSummaries>& cases) {
    std::string out = summaryCsvHeader(request, inputs);
    for (const CaseSummaries& c : cases) out += summaryCsvRows(request, inputs.size(), c);
    return out;
}

namespace {

// Rounded for reading, unlike shortestNumber: 45.125 becomes 45.13 and 8.5 becomes 8.500. Padding
// is trimmed because the numbers stand inside sentences.
std::string num(double v) {
    return std::string(trimBlanks(formatNumber(v, 10, 4)));
}

// Ends without a line break so that modelText can still add the remark about the quoted event.
std::string pointText(std::string_view name, const PlumePoint& p, bool withPlace) {
    std::string s =
        "  " + std::string(name) + ": dilution " + num(p.dilution) + " at x " + num(p.x) + " m";
    if (withPlace) s += ", depth " + num(p.depth) + " m, " + num(p.height) + " m above the port";
    return s;
}

// The dilution (and concentration) at one --at distance.
void atPointText(std::string& out, const AtPoint& p) {
    out +=
        "  at " + shortestNumber(p.distance) + " m (" + std::string(atRegionName(p.region)) + "): ";
    // Without a dilution the note takes its place and ends the line.
    if (!p.dilution43) {
        out += p.note + "\n";
        return;
    }
    out += "dilution " + num(*p.dilution43);
    // A far point has one result for each of two diffusion laws, elsewhere one figure is printed.
    // A far point that has `dilution43` must have `dilutionEddy` too, and likewise for the
    // concentrations.
    if (p.region == AtRegion::Far) out += " (4/3 law), " + num(*p.dilutionEddy) + " (const eddy)";
    if (p.concentration43) {
        out += ", conc " + num(*p.concentration43);
        if (p.region == AtRegion::Far) out += " / " + num(*p.concentrationEddy);
    }
    out += "\n";
}

// Where the criterion dilution is reached.
void criterionText(std::string& out, const CriterionPoint& c) {
    out += "  dilution " + shortestNumber(c.dilution) + ": ";
    // Without a region there is no distance to print, only the note. A near point needs
    // `distance`; beyond that, either law may lack one and then prints kCriterionNotReached.
    if (!c.region) {
        out += c.note + "\n";
    } else if (*c.region == AtRegion::Near) {
        out += "reached at " + num(*c.distance) + " m\n";
    } else {
        out += "reached at " +
               (c.distance ? num(*c.distance) + " m" : std::string(kCriterionNotReached)) +
               " (4/3 law), " +
               (c.distanceEddy ? num(*c.distanceEddy) + " m" : std::string(kCriterionNotReached)) +
               " (const eddy)\n";
    }
}

void modelText(std::string& out, const ModelSummary& m) {
    out += m.model + ": " + std::string(summaryStatusName(m.status));
    if (m.reason) out += " (" + *m.reason + ")";
    if (!m.dilutionKind.empty()) out += ", " + m.dilutionKind + " dilution";
    out += "\n";
    // The names are also compared with `quotedEvent` below, so they must match its spelling for
    // the remark to appear. Pointers avoid copying the points.
    const std::pair<std::string_view, const std::optional<PlumePoint>*> events[] = {
        {"merging", &m.events.merging}, {"trap", &m.events.trap},
        {"maxRise", &m.events.maxRise}, {"surface", &m.events.surface},
        {"overlap", &m.events.overlap}, {"stop", &m.events.stop}};
    for (auto [name, point] : events)
        if (*point)
            out += pointText(name, **point, true) +
                   (name == m.quotedEvent ? "  (the event a permit quotes)" : "") + "\n";
    if (m.nkg)
        out += "  ze " + num(m.nkg->ze) + " m, he " + num(m.nkg->he) + " m, zm " + num(m.nkg->zm) +
               " m, xi " + num(m.nkg->xi) + " m, Sm " + num(m.nkg->Sm) + " (minimum), Sfa " +
               num(m.nkg->Sfa) + " (flux-average), regime " + std::string(1, m.nkg->regime) + "\n";
    if (m.batch) {
        const BatchValues& b = *m.batch;
        // Each part brings its own trailing comma, and the closing "at the ..." is unconditional,
        // so any subset reads properly: a trap depth of 10 alone gives "trap depth 10.00 m, at the
        // end" when the level is empty.
        out += "  ";
        if (b.trapDepth) out += "trap depth " + num(*b.trapDepth) + " m, ";
        if (b.riseHeight) out += "rise " + num(*b.riseHeight) + " m, ";
        if (b.dilutionCentreline)
            out += "centre-line dilution " + num(*b.dilutionCentreline) + ", ";
        if (b.dilutionAverage) out += "average dilution " + num(*b.dilutionAverage) + ", ";
        out += "at the " + (b.dilutionLevel.empty() ? std::string("end") : b.dilutionLevel) + "\n";
    }
    if (m.farFieldStart) out += pointText("far field starts", *m.farFieldStart, false) + "\n";
    for (const AtPoint& p : m.at) atPointText(out, p);
    if (m.criterion) criterionText(out, *m.criterion);
    for (const std::string& w : m.warnings) out += "  " + w + "\n";
}

}  // namespace

// The distances and criterion shown are those held in each summary, so the request has no
// influence on the text.
std::string summaryText(const SummaryRequest& /*request*/,
                        const std::vector<CaseSummaries>& cases) {
    std::string out = "Mixing-zone summary\n";
    for (const CaseSummaries& c : cases) {
        out += "\nCase " + std::to_string(c.caseNumber) + ": " + c.title + "\n";
        for (const ModelSummary& m : c.models) modelText(out, m);
    }
    return out;
}

}  // namespace difmix::cli
