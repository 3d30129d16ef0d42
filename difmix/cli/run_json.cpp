// One case of `difmix run` as JSON.
#include "difmix/cli/run_json.h"

#include <string_view>
#include <utility>

#include "difmix/base/text_util.h"
#include "difmix/cli/json_writer.h"

namespace difmix::cli {

namespace {

std::string shortName(VarNo v) {
    return removeBlanks(kCatalogue[v].shortName);
}

// The far-field member of a case, or null when the model wrote no far field.
void appendFarField(JsonText& j, const std::optional<FarFieldResult>& farField) {
    j.raw("    ").key("farField");
    if (!farField) {
        j.null().raw(",\n");
        return;
    }
    const FarFieldResult& f = *farField;
    j.raw("{").key("width").number(f.width).raw(", ").key("start").number(f.startX);
    j.raw(", ").key("rows").raw("[");
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        const FarFieldRow& row = f.rows[i];
        j.raw(i ? ",\n" : "\n");
        j.raw("      {").key("conc43").number(row.conc43);
        j.raw(", ").key("dilution43").number(row.dilution43);
        j.raw(", ").key("concConst").number(row.concConst);
        j.raw(", ").key("dilutionConst").number(row.dilutionConst);
        j.raw(", ").key("distance").number(row.distance);
        j.raw(", ").key("time").number(row.time).raw("}");
    }
    j.raw(f.rows.empty() ? "]},\n" : "\n    ]},\n");
}

// The NKG results by the names of its block, its warnings and its far field.
void appendNkg(JsonText& j, const nkg::NkgRunReport& n) {
    const nkg::NkgResult& r = n.result;
    j.raw("    ").key("status").text("ran").raw(",\n");
    j.raw("    ").key("regime").text(r.linePlume ? "A" : "B").raw(",\n");
    j.raw("    ").key("results").raw("{");
    const std::pair<std::string_view, double> values[] = {
        {"s/lb", r.slb}, {"lm/lb", r.lmlb}, {"F", r.F},
        {"Fj", r.Fj},    {"ze", r.ze},      {"submergence", r.H - r.ze},
        {"he", r.he},    {"zm", r.zm},      {"xi", r.xi},
        {"Sm", r.Sm},    {"Sfa", r.Sfa}};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (i) j.raw(", ");
        j.key(values[i].first).number(values[i].second);
    }
    j.raw(", ").key("surfaces").boolean(r.H - r.ze < 0.1);
    j.raw(", ").key("width");
    if (r.tovanek)
        j.number(r.width).raw(", ").key("widthDilution").number(r.widthDilution);
    else
        j.null().raw(", ").key("widthDilution").null();
    j.raw("},\n");
    j.raw("    ").key("steps").integer(r.steps).raw(",\n");
    j.raw("    ").key("warnings").texts(n.warnings).raw(",\n");
    appendFarField(j, n.farField);
    j.raw("    ").key("farFieldNote");
    if (n.farFieldNote.empty())
        j.null();
    else
        j.text(n.farFieldNote);
    j.raw(",\n");
}

void appendTd(JsonText& j, const TdRunResult& r) {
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
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const TdPrintedRow& row = r.rows[i];
        j.raw(i ? ",\n" : "\n");
        j.raw("      {").key("step").integer(row.step).raw(", ").key("values").raw("{");
        for (std::size_t k = 0; k < row.values.size(); ++k) {
            if (k) j.raw(", ");
            j.key(shortName(row.values[k].first)).number(row.values[k].second);
        }
        j.raw("}, ").key("events").texts(row.events).raw("}");
    }
    j.raw(r.rows.empty() ? "],\n" : "\n    ],\n");
    appendFarField(j, r.farField);
}

// The unit of every number of the rows (the output columns, for TD) and of the far field
// (unit 1, the unit the values are in).
void appendUnits(JsonText& j, const CaseRunOutput& c) {
    j.raw("    ").key("units").raw("{");
    bool first = true;
    auto unit = [&](std::string_view name, std::string_view text) {
        j.raw(first ? "" : ", ").key(name).text(text);
        first = false;
    };
    if (c.model == CliModel::Td)
        c.columns.forEach(
            [&](int v) { unit(shortName(static_cast<VarNo>(v)), kCatalogue[v].units[0]); });
    const std::string_view conc = kCatalogue[kEchi].units[0];
    const std::string_view distance = kCatalogue[kX].units[0];
    const std::pair<std::string_view, std::string_view> farField[] = {
        {"width", distance}, {"start", distance},   {"conc43", conc},       {"dilution43", ""},
        {"concConst", conc}, {"dilutionConst", ""}, {"distance", distance}, {"time", "s"}};
    for (const auto& [name, text] : farField) unit(name, text);
    j.raw("},\n");
}

// The cells among the output columns, as the derived case shows them.
void appendInputs(JsonText& j, const CaseRunOutput& c) {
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

void appendRunCaseJson(std::string& out, const CaseRunOutput& c) {
    // A row takes about 160 characters: one allocation for the whole case.
    out.reserve(out.size() + 2048 + (c.result ? c.result->rows.size() * 160 : 0));
    JsonText j(out);
    j.raw("  {\n    ").key("case").integer(c.number).raw(",\n");
    if (c.corrupted) {
        j.raw("    ").key("status").text("corrupted").raw("\n  }");
        return;
    }
    j.raw("    ").key("title").text(c.title).raw(",\n");
    j.raw("    ").key("configuration").text(c.config.letters()).raw(",\n");
    j.raw("    ").key("model").text(c.model == CliModel::Nkg ? "nkg" : "td").raw(",\n");
    appendUnits(j, c);
    appendInputs(j, c);
    if (c.refused) {
        j.raw("    ").key("status").text("refused").raw(",\n");
        j.raw("    ").key("refused").text(*c.refused).raw(",\n");
    } else if (c.nkg) {
        appendNkg(j, *c.nkg);
    } else {
        appendTd(j, *c.result);
    }
    j.raw("    ").key("screen").texts(c.screenLines).raw(",\n");
    std::vector<std::string> messages;
    for (const DialogueEvent& e : c.messages) messages.push_back(e.text);
    j.raw("    ").key("messages").texts(messages).raw("\n  }");
}

}  // namespace difmix::cli
