// Running one model at one record time and writing its row.
#include "difmix/cli/ensemble_outcome.h"

#include "difmix/base/output_sink.h"
#include "difmix/base/run_control.h"
#include "difmix/base/text_util.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/csv_table.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/summary_output.h"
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

// Turns a refusal as shown on screen into plain text: marks go first, then a closing " <key>" of 6
// characters, then outer blanks. "too shallow <key>" becomes "too shallow". The result serves as a
// key in the tally, so equal refusals must give equal text.
std::string reasonOf(std::string_view markup) {
    std::string text = withoutMarks(markup);
    if (text.ends_with(" <key>")) text.resize(text.size() - 6);
    return std::string(trimBlanks(text));
}

}  // namespace

ModelOutcome runOutcome(const RecordBytes& record, CliModel which, const SummaryRequest& request,
                        AnswerDialogue& dialogue) {
    // Table, engine and configuration are built anew for each call, so values derived for one
    // record time cannot leak into the next. Only the dialogue is shared with the caller.
    CellTable table;
    table.build();
    Engine engine(table, dialogue);
    Config config;
    ModelOutcome out;
    const RunModel& model = which == CliModel::Nkg ? nkgModel() : tdModel();
    // The order matters: cannotRun reads the cells that loadAndDerive has just filled. A corrupted
    // record or a refusal becomes a summary with a reason, not an error, so the other times can go
    // on.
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
        // The result that is set tells which model ran; the recorded path is used for TD alone.
        out.summary = run.nkg ? summarizeNkg(*run.nkg, table, request)
                              : summarizeTd(*run.td, path, table, config, request);
    }
    dialogue.takeEvents();
    // Adds one entry per requested distance, in request order, even when the model did not run, so
    // out.at can be indexed like request.at. An entry without a dilution carries the reason in
    // missing.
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
    // A refusal or stop without a reason is counted under the empty text, so the counts still add
    // up to the number of outcomes.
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

std::string outcomeHeader(const SummaryRequest& request) {
    // These five names must keep the order in which outcomeRow writes its values; the remaining
    // columns come from summaryCsv in both.
    return "time,speed[m/s],direction[deg],hang[deg],cast," + summaryCsv(request, {}, {});
}

std::string outcomeRow(const CurrentLine& line, const std::string& castTime,
                       const CaseCurrent& current, const ModelOutcome& outcome,
                       const SummaryRequest& request, int caseNumber, const std::string& title) {
    // The summary's own row, without the header line that comes before it.
    std::string row =
        summaryCsv(request, {}, {CaseSummaries{caseNumber, title, {}, {outcome.summary}}});
    // Erases up to and including the first line break. If there were none, npos + 1 wraps to 0 and
    // nothing would be erased.
    row.erase(0, row.find('\n') + 1);
    return csvField(line.time) + "," + fullPrecision(current.portSpeed) + "," +
           fullPrecision(current.direction) + "," + fullPrecision(current.hang) + "," +
           csvField(castTime) + "," + row;
}

}  // namespace difmix::cli
