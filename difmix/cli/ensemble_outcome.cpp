// Running one model at one record time and writing its row.
#include "difmix/cli/ensemble_outcome.h"

#include "difmix/base/output_sink.h"
#include "difmix/base/run_control.h"
#include "difmix/base/text_util.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/csv_table.h"
#include "difmix/cli/show_report.h"
#include "difmix/engine/engine.h"
#include "difmix/run/run_models.h"

namespace difmix::cli {

namespace {

// The screen of a run nobody watches: what goes to the screen only is dropped, questions keep
// their offered answers.
class UnwatchedScreen final : public RunScreen {
  public:
    void screenWrite(std::string_view) override {}
    void clearToLineEnd() override {}
    int cursorRow() const override { return 1; }
    void prepareForRun(bool) override {}
    std::string editAnswer(std::string_view, bool, std::string_view defaultText) override {
        return std::string(defaultText);
    }
};

std::string reasonOf(std::string_view markup) {
    std::string text = withoutMarks(markup);
    if (text.ends_with(" <key>")) text.resize(text.size() - 6);
    return std::string(trimBlanks(text));
}

std::string num(const std::optional<double>& v) {
    return v ? fullPrecision(*v) : std::string();
}

}  // namespace

ModelOutcome runOutcome(const RecordBytes& record, CliModel which, const SummaryRequest& request,
                        AnswerDialogue& dialogue) {
    CellTable table;
    table.build();
    Engine engine(table, dialogue);
    Config config;
    ModelOutcome out;
    const RunModel& model = which == CliModel::Nkg ? nkgModel() : tdModel();
    if (loadAndDerive(record, table, config, engine, kOn) == RecordStatus::Corrupted) {
        out.summary = refusedSummary(model.key, "the case record is corrupted", request);
    } else if (const auto refused = model.cannotRun(table)) {
        out.summary = refusedSummary(model.key, reasonOf(*refused), request);
    } else {
        StringSink sink;
        UnwatchedScreen screen;
        NoInterruptions control;
        RunIo io{sink, dialogue, screen, control};
        TdPathRecorder path;
        ModelRun run = model.run(table, config, 0, io, TdRunOptions{&path, false});
        out.summary = run.nkg ? summarizeNkg(*run.nkg, table, request)
                              : summarizeTd(*run.td, path, table, config, request);
    }
    dialogue.takeEvents();
    for (std::size_t d = 0; d < request.at.size(); ++d) {
        AtOutcome a;
        if (out.summary.status != SummaryStatus::Ran || d >= out.summary.at.size()) {
            a.missing = std::string(kDidNotRun);
        } else {
            const AtPoint& p = out.summary.at[d];
            a.dilution = p.dilution43;
            if (!a.dilution) a.missing = p.note.empty() ? std::string(kNotReached) : p.note;
        }
        out.at.push_back(std::move(a));
    }
    return out;
}

void tally(ModelTally& tally, const ModelOutcome& outcome) {
    const ModelSummary& s = outcome.summary;
    const std::string reason = s.reason.value_or("");
    switch (s.status) {
        case SummaryStatus::Ran:
            ++tally.run;
            break;
        case SummaryStatus::Refused:
            ++tally.refused[reason];
            break;
        case SummaryStatus::Stopped:
            ++tally.stopped[reason];
            break;
    }
}

std::string outcomeHeader(const std::vector<std::string>& atTexts, bool criterion) {
    std::string h =
        "time,speed[m/s],direction[deg],hang[deg],cast,model,status,reason,dilutionKind";
    for (const std::string& a : atTexts) {
        const std::string p = "at." + a + ".";
        h += "," + csvField(p + "region") + "," + csvField(p + "dilution43") + "," +
             csvField(p + "dilutionEddy") + "," + csvField(p + "concentration43") + "," +
             csvField(p + "concentrationEddy") + "," + csvField(p + "note");
    }
    if (criterion)
        h += ",criterion.dilution,criterion.distance[m],criterion.distanceEddy[m],criterion.region";
    return h + ",warnings";
}

std::string outcomeRow(const CurrentLine& line, const std::string& castTime,
                       const CaseCurrent& current, const ModelOutcome& outcome, bool criterion) {
    const ModelSummary& s = outcome.summary;
    std::string r = csvField(line.time) + "," + fullPrecision(current.portSpeed) + "," +
                    fullPrecision(current.direction) + "," + fullPrecision(current.hang) + "," +
                    csvField(castTime) + "," + s.model + "," +
                    std::string(summaryStatusName(s.status)) + "," +
                    csvField(s.reason.value_or("")) + "," + s.dilutionKind;
    for (std::size_t d = 0; d < outcome.at.size(); ++d) {
        if (d < s.at.size()) {
            const AtPoint& p = s.at[d];
            r += "," + std::string(atRegionName(p.region)) + "," + num(p.dilution43) + "," +
                 num(p.dilutionEddy) + "," + num(p.concentration43) + "," +
                 num(p.concentrationEddy) + "," + csvField(p.note);
        } else {
            r += ",,,,,,";
        }
    }
    if (criterion) {
        if (s.criterion) {
            r += "," + fullPrecision(s.criterion->dilution) + "," + num(s.criterion->distance) +
                 "," + num(s.criterion->distanceEddy) + "," +
                 (s.criterion->region ? std::string(atRegionName(*s.criterion->region))
                                      : csvField(s.criterion->note));
        } else {
            r += ",,,,";
        }
    }
    std::string warnings;
    for (const std::string& w : s.warnings) warnings += (warnings.empty() ? "" : "; ") + w;
    return r + "," + csvField(warnings);
}

}  // namespace difmix::cli
