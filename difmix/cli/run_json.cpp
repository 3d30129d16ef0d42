// One case of `difmix run` as JSON.
#include "difmix/cli/run_json.h"

#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "difmix/base/text_util.h"
#include "difmix/cli/json_writer.h"

namespace difmix::cli {

namespace {

// The JSON names of a case's variables (short names without blanks), each made once per case
// rather than once per value, and the same as keys ready for a row (`"pdep": `).
class ShortNames {
  public:
    // The reference points into an array of fixed size, so it stays valid as long as this object,
    // also after other names are made.
    const std::string& operator()(VarNo v) {
        make(v);
        return names_[v];
    }
    // The key of a row's value: in a block of its own when it fits, else (never for the
    // catalogue's names) the empty block and the key in `longKey`.
    const JsonRow::Short& key(VarNo v) {
        // A key that didn't fit keeps its size unset, which is what appendTd tests before it turns
        // to longKey.
        make(v);
        return keys_[v];
    }
    const std::string& longKey(VarNo v) {
        make(v);
        return longKeys_[v];
    }

  private:
    // An empty long key marks a variable not made yet. A made key has at least its two quotes, the
    // colon and the blank, so the test holds even for a name that was nothing but blanks.
    void make(VarNo v) {
        if (longKeys_[v].empty()) makeNew(v);
    }
    // The name goes between the quotes as it stands, without escaping, so a catalogue short name
    // must not hold a quote or a backslash.
    void makeNew(VarNo v) {
        names_[v] = removeBlanks(kCatalogue[v].shortName);
        longKeys_[v] = "\"" + names_[v] + "\": ";
        // The block has a fixed number of bytes, so the size is compared before the copy: `"pdep":
        // ` needs 8 of them, counting quotes, colon and blank.
        if (longKeys_[v].size() <= keys_[v].bytes.size()) {
            std::memcpy(keys_[v].bytes.data(), longKeys_[v].data(), longKeys_[v].size());
            keys_[v].size = longKeys_[v].size();
        }
    }

    // Indexed by the variable number itself, without a bounds check: a VarNo passed in has to be
    // below kVariableCount.
    std::array<std::string, kVariableCount> names_, longKeys_;
    std::array<JsonRow::Short, kVariableCount> keys_;
};

// The far-field member of a case, or null when the model wrote no far field.
void appendFarField(JsonText& j, const std::optional<FarFieldResult>& farField) {
    j.raw("    ").key("farField");
    // The key is written even without a far field, so a script finds it in every case that ran.
    // Both ways out end in a comma, so the caller must write another member afterwards.
    if (!farField) {
        j.null().raw(",\n");
        return;
    }
    const FarFieldResult& f = *farField;
    j.raw("{").key("width").number(f.width).raw(", ").key("start").number(f.startX);
    j.raw(", ").key("rows").raw("[");
    // The row writer and `j` append to the same string, so what `rows` holds has to be flushed
    // before `j` writes again.
    JsonRow rows(j.out());
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        const FarFieldRow& row = f.rows[i];
        // The separator comes before a row rather than after it, so the last row leaves no
        // trailing comma, which JSON forbids.
        rows.raw(i ? ",\n      {\"conc43\": " : "\n      {\"conc43\": ").number(row.conc43);
        rows.raw(", \"dilution43\": ").number(row.dilution43);
        rows.raw(", \"concConst\": ").number(row.concConst);
        rows.raw(", \"dilutionConst\": ").number(row.dilutionConst);
        rows.raw(", \"distance\": ").number(row.distance);
        rows.raw(", \"time\": ").number(row.time).raw("}");
    }
    rows.flush();
    // An empty list closes on its own line as `[]`; otherwise the bracket goes on a new line below
    // the rows.
    j.raw(f.rows.empty() ? "]},\n" : "\n    ]},\n");
}

// The NKG results by the names of its block, its warnings and its far field.
void appendNkg(JsonText& j, const nkg::NkgRunReport& n) {
    const nkg::NkgResult& r = n.result;
    j.raw("    ").key("status").text("ran").raw(",\n");
    j.raw("    ").key("regime").text(r.linePlume ? "A" : "B").raw(",\n");
    j.raw("    ").key("results").raw("{");
    // The order here is the order in the output. Submergence is not a stored result but the
    // difference H - ze: with H 20 and ze 18.5 it is 1.5.
    const std::pair<std::string_view, double> values[] = {
        {"s/lb", r.slb}, {"lm/lb", r.lmlb}, {"F", r.F},
        {"Fj", r.Fj},    {"ze", r.ze},      {"submergence", r.H - r.ze},
        {"he", r.he},    {"zm", r.zm},      {"xi", r.xi},
        {"Sm", r.Sm},    {"Sfa", r.Sfa}};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (i) j.raw(", ");
        j.key(values[i].first).number(values[i].second);
    }
    // Takes the same difference as "submergence" above, with a strict limit: H 20 and ze 19.95
    // leave 0.05 and give true, while ze 19.5 leaves 0.5 and gives false.
    j.raw(", ").key("surfaces").boolean(r.H - r.ze < 0.1);
    j.raw(", ").key("width");
    // Without `tovanek` the two widths are written as null instead of their stored numbers, and
    // both keys stay in place.
    if (r.tovanek)
        j.number(r.width).raw(", ").key("widthDilution").number(r.widthDilution);
    else
        j.null().raw(", ").key("widthDilution").null();
    j.raw("},\n");
    j.raw("    ").key("steps").integer(r.steps).raw(",\n");
    j.raw("    ").key("warnings").texts(n.warnings).raw(",\n");
    appendFarField(j, n.farField);
    j.raw("    ").key("farFieldNote");
    // An empty note becomes null, so that a script can test for absence without comparing strings.
    if (n.farFieldNote.empty())
        j.null();
    else
        j.text(n.farFieldNote);
    j.raw(",\n");
}

// Writes each row through a JsonRow, except the texts of its events, which go through `j`. The
// name cache is the one appendUnits used, so a value and its unit have the same key.
void appendTd(JsonText& j, const TdRunResult& r, ShortNames& shortName) {
    j.raw("    ").key("status").text("ran").raw(",\n");
    j.raw("    ").key("mode").text(r.nonlinear ? "nonlinear" : "linear").raw(",\n");
    j.raw("    ").key("stop").text(tdStopName(r.stop)).raw(",\n");
    j.raw("    ").key("stopLine");
    if (r.stopLine.empty())
        j.null();
    else
        j.text(r.stopLine);
    j.raw(",\n    ").key("steps").integer(r.steps).raw(",\n");
    j.raw("    ").key("rows").raw("[");
    JsonRow rows(j.out());
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const TdPrintedRow& row = r.rows[i];
        rows.raw(i ? ",\n      {\"step\": " : "\n      {\"step\": ").integer(row.step);
        rows.raw(", \"values\": {");
        const std::span<const std::pair<VarNo, double>> values = r.values(row);
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (k) rows.raw(", ");
            const JsonRow::Short& key = shortName.key(values[k].first);
            // Size 0 means the key has no short block, so it is fetched as a string instead.
            if (key.size)
                rows.raw(key);
            else
                rows.raw(shortName.longKey(values[k].first));
            rows.number(values[k].second);
        }
        // A row without events is finished inside the row writer and needs no flush. The first
        // brace closes "values", the last one the row.
        if (row.events.empty()) {
            rows.raw("}, \"events\": []}");
            continue;
        }
        rows.raw("}, ");
        // Without this flush the events written by `j` would land in the text ahead of the row
        // they belong to.
        rows.flush();
        j.key("events").texts(row.events).raw("}");
    }
    // Rows after the last one with events can still be held here, and must be out before the
    // closing bracket.
    rows.flush();
    j.raw(r.rows.empty() ? "],\n" : "\n    ],\n");
    appendFarField(j, r.farField);
}

// The unit of every number of the rows (the output columns, for TD) and of the far field
// (unit 1, the unit the values are in).
void appendUnits(JsonText& j, const CaseRunOutput& c, ShortNames& shortName) {
    j.raw("    ").key("units").raw("{");
    // Shared by both loops below: when no column is listed, as for NKG, the far field's "width" is
    // the first member and must have no comma before it.
    bool first = true;
    auto unit = [&](std::string_view name, std::string_view text) {
        j.raw(first ? "" : ", ").key(name).text(text);
        first = false;
    };
    // Depends on the model and not on a result being there, so a refused TD case lists the units
    // of its columns too.
    if (c.model == CliModel::Td)
        c.columns.forEach(
            [&](int v) { unit(shortName(static_cast<VarNo>(v)), kCatalogue[v].units[0]); });
    const std::string_view conc = kCatalogue[kEchi].units[0];
    const std::string_view distance = kCatalogue[kX].units[0];
    // These names have to match the keys appendFarField writes. An empty text marks a dilution,
    // which has no unit.
    const std::pair<std::string_view, std::string_view> farField[] = {
        {"width", distance}, {"start", distance},   {"conc43", conc},       {"dilution43", ""},
        {"concConst", conc}, {"dilutionConst", ""}, {"distance", distance}, {"time", "s"}};
    for (const auto& [name, text] : farField) unit(name, text);
    j.raw("},\n");
}

// The cells among the output columns, as the derived case shows them.
void appendInputs(JsonText& j, const CaseRunOutput& c, ShortNames& shortName) {
    j.raw("    ").key("inputs").raw("{");
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
        const CellView& cell = c.inputs[i];
        if (i) j.raw(", ");
        j.key(shortName(cell.cell)).raw("{").key("value").number(cell.value);
        j.raw(", ").key("text").text(cell.text);
        j.raw(", ").key("state").text(stateName(cell.state)).raw("}");
    }
    j.raw("},\n");
}

}  // namespace

namespace {

// Without `full` only x and dilution are written, the form used for the start of the far field;
// events take all four numbers.
void appendPoint(JsonText& j, const PlumePoint& p, bool full) {
    j.raw("{");
    if (full) j.key("depth").number(p.depth).raw(", ").key("height").number(p.height).raw(", ");
    j.key("x").number(p.x).raw(", ").key("dilution").number(p.dilution).raw("}");
}

// An event that did not occur is left out rather than written as null, so a case without events
// gives `{}`. This differs from the optional members of appendModelSummary, which keep their keys.
void appendEvents(JsonText& j, const TdEventPoints& e) {
    j.raw("{");
    bool first = true;
    // The table points at the optionals in `e` instead of copying them. Hence the two steps below:
    // `*point` is the optional, `**point` the point inside it.
    const std::pair<const char*, const std::optional<PlumePoint>*> events[] = {
        {"merging", &e.merging}, {"trap", &e.trap},       {"maxRise", &e.maxRise},
        {"surface", &e.surface}, {"overlap", &e.overlap}, {"stop", &e.stop}};
    for (const auto& [name, point] : events) {
        if (!*point) continue;
        j.raw(first ? "" : ", ").key(name);
        appendPoint(j, **point, true);
        first = false;
    }
    j.raw("}");
}

void appendBatch(JsonText& j, const BatchValues& b) {
    j.raw("{").key("trapDepth").number(b.trapDepth);
    j.raw(", ").key("riseHeight").number(b.riseHeight);
    j.raw(", ").key("riseHeightPercent").number(b.riseHeightPercent);
    j.raw(", ").key("dilutionCentreline").number(b.dilutionCentreline);
    j.raw(", ").key("dilutionAverage").number(b.dilutionAverage);
    j.raw(", ").key("dilutionLevel").text(b.dilutionLevel);
    j.raw(", ").key("mergingDepth").number(b.mergingDepth);
    j.raw(", ").key("froudeDensimetric").number(b.froudeDensimetric);
    j.raw(", ").key("froudeTovanek").number(b.froudeTovanek);
    j.raw(", ").key("surfaces").boolean(b.surfaces);
    j.raw(", ").key("messages").texts(b.messages).raw("}");
}

// Writes no separator and no line break at its ends; appendSummaryJson puts both between the
// models.
void appendModelSummary(JsonText& j, const ModelSummary& m) {
    j.raw("      {").key("model").text(m.model);
    j.raw(", ").key("status").text(summaryStatusName(m.status));
    j.raw(", ").key("reason");
    m.reason ? j.text(*m.reason) : j.null();
    j.raw(",\n        ").key("dilutionKind").text(m.dilutionKind);
    j.raw(", ").key("quotedEvent");
    m.quotedEvent.empty() ? j.null() : j.text(m.quotedEvent);
    j.raw(",\n        ").key("events");
    appendEvents(j, m.events);
    j.raw(",\n        ").key("farFieldStart");
    // One arm returns nothing, and a conditional expression then needs the other to be void as
    // well, hence the cast.
    m.farFieldStart ? appendPoint(j, *m.farFieldStart, false) : (void)j.null();
    j.raw(",\n        ").key("nkg");
    if (m.nkg) {
        const NkgValues& n = *m.nkg;
        j.raw("{").key("ze").number(n.ze).raw(", ").key("he").number(n.he);
        j.raw(", ").key("zm").number(n.zm).raw(", ").key("xi").number(n.xi);
        j.raw(", ").key("Sm").number(n.Sm).raw(", ").key("Sfa").number(n.Sfa);
        // The regime is a single character, so it is made into a string of length one for the text
        // writer.
        j.raw(", ").key("regime").text(std::string(1, n.regime)).raw("}");
    } else {
        j.null();
    }
    // Both keys on every row, so that a script reads either without asking which model ran.
    for (const char* program : {"riscol", "treva"}) {
        j.raw(",\n        ").key(program);
        // The values go under the key equal to the model's name: for a "treva" summary with batch
        // values, "riscol" is null and "treva" holds the object.
        m.batch&& m.model == program ? appendBatch(j, *m.batch) : (void)j.null();
    }
    j.raw(",\n        ").key("at").raw("[");
    for (std::size_t i = 0; i < m.at.size(); ++i) {
        const AtPoint& p = m.at[i];
        j.raw(i ? ", " : "").raw("{").key("distance").number(p.distance);
        j.raw(", ").key("region").text(atRegionName(p.region));
        j.raw(", ").key("dilution43").number(p.dilution43);
        j.raw(", ").key("dilutionEddy").number(p.dilutionEddy);
        j.raw(", ").key("concentration43").number(p.concentration43);
        j.raw(", ").key("concentrationEddy").number(p.concentrationEddy);
        j.raw(", ").key("note");
        p.note.empty() ? j.null() : j.text(p.note);
        j.raw("}");
    }
    j.raw("],\n        ").key("criterion");
    // Null here means the summary has no criterion at all. With a criterion, its region and note
    // can still be null on their own.
    if (m.criterion) {
        const CriterionPoint& c = *m.criterion;
        j.raw("{").key("dilution").number(c.dilution);
        j.raw(", ").key("distance").number(c.distance);
        j.raw(", ").key("distanceEddy").number(c.distanceEddy);
        j.raw(", ").key("region");
        c.region ? j.text(atRegionName(*c.region)) : j.null();
        j.raw(", ").key("note");
        c.note.empty() ? j.null() : j.text(c.note);
        j.raw("}");
    } else {
        j.null();
    }
    j.raw(",\n        ").key("warnings").texts(m.warnings).raw("}");
}

// About the length of a case's JSON, so that the text is allocated once: a TD row takes about
// 40 characters and 30 a value, a far-field row about 200.
std::size_t expectedJsonSize(const CaseRunOutput& c) {
    std::size_t size = 4096;
    const std::optional<FarFieldResult>* farField = nullptr;
    if (c.result) {
        size += 40 * c.result->rows.size() + 30 * c.result->rowValues.size();
        farField = &c.result->farField;
    } else if (c.nkg) {
        farField = &c.nkg->farField;
    }
    // Two tests: the pointer is null when no model has a result, and the optional it points to is
    // empty when that result has no far field.
    if (farField && *farField) size += 200 * (*farField)->rows.size();
    return size;
}

}  // namespace

// The closing bracket is indented by four blanks to line up with the "summary" key of a case
// object; an empty list gives `[]`.
void appendSummaryJson(JsonText& j, const std::vector<ModelSummary>& summary) {
    j.raw("[");
    for (std::size_t i = 0; i < summary.size(); ++i) {
        j.raw(i ? ",\n" : "\n");
        appendModelSummary(j, summary[i]);
    }
    j.raw(summary.empty() ? "]" : "\n    ]");
}

// Members before "messages" end with a comma and a line break. "messages" does not, as it is the
// last one when there is no summary.
void appendRunCaseJson(std::string& out, const CaseRunOutput& c,
                       const std::vector<ModelSummary>* summary) {
    // `out` may already hold earlier cases, so the estimate is added to its present length.
    out.reserve(out.size() + expectedJsonSize(c));
    JsonText j(out);
    j.raw("  {\n    ").key("case").integer(c.number).raw(",\n");
    // A corrupted case gets only its number and status, and the object is closed here; the members
    // below would need a derived case.
    if (c.corrupted) {
        j.raw("    ").key("status").text("corrupted").raw("\n  }");
        return;
    }
    j.raw("    ").key("title").text(c.title).raw(",\n");
    j.raw("    ").key("configuration").text(c.config.letters()).raw(",\n");
    // A case only derived (for the batch programs alone) names no model of its own.
    const bool ran = c.result || c.nkg || c.refused;
    // `c.model` is used only when something ran or was refused; otherwise it says nothing about
    // the case and null is written.
    j.raw("    ").key("model");
    ran ? j.text(c.model == CliModel::Nkg ? "nkg" : "td") : j.null();
    j.raw(",\n");
    ShortNames shortName;
    appendUnits(j, c, shortName);
    appendInputs(j, c, shortName);
    // A refusal is tested first and so wins over any result. A case that was only derived takes
    // none of the branches and has no "status" member.
    if (c.refused) {
        j.raw("    ").key("status").text("refused").raw(",\n");
        j.raw("    ").key("refused").text(*c.refused).raw(",\n");
    } else if (c.nkg) {
        appendNkg(j, *c.nkg);
    } else if (c.result) {
        appendTd(j, *c.result, shortName);
    }
    j.raw("    ").key("screen").texts(c.screenLines).raw(",\n");
    std::vector<std::string> messages;
    for (const DialogueEvent& e : c.messages) messages.push_back(e.text);
    j.raw("    ").key("messages").texts(messages);
    // The comma belongs to the summary, as "messages" left none. A null pointer drops the member,
    // while an empty list still writes it as `[]`.
    if (summary) {
        j.raw(",\n    ").key("summary");
        appendSummaryJson(j, *summary);
    }
    j.raw("\n  }");
}

}  // namespace difmix::cli
