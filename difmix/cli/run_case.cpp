// Loading, deriving and running one case without a terminal.
#include "difmix/cli/run_case.h"

#include <algorithm>

#include "difmix/base/output_sink.h"
#include "difmix/base/run_control.h"
#include "difmix/cli/case_view.h"
#include "difmix/engine/engine.h"
#include "difmix/run/run_models.h"
#include "difmix/run/sheet_dump.h"

namespace difmix::cli {

namespace {

// The screen of a run without a terminal: its lines are kept, its questions answered from the
// dialogue's answers, and the cursor never stands low enough to need room made.
class AnswerRunScreen final : public RunScreen {
  public:
    explicit AnswerRunScreen(AnswerDialogue& dialogue) : dialogue_(dialogue) {}
    void screenWrite(std::string_view text) override {
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(std::move(partial_));
                partial_.clear();
            } else {
                partial_ += c;
            }
        }
    }
    void clearToLineEnd() override {}
    int cursorRow() const override { return 1; }
    void prepareForRun(bool) override {}
    std::string editAnswer(std::string_view prompt, bool, std::string_view defaultText) override {
        for (DialogueEvent& e : dialogue_.takeEvents()) said.push_back(std::move(e));
        std::string answer = dialogue_.answerText(prompt, defaultText);
        dialogue_.takeEvents();  // the question is the screen's, not a message about the case
        return answer;
    }
    std::vector<std::string> lines;
    std::vector<DialogueEvent> said;  // the dialogue's events before each question

  private:
    AnswerDialogue& dialogue_;
    std::string partial_;
};

// Each message once, in order, without the prompt the message line shows while TD runs.
std::vector<DialogueEvent> caseMessages(std::vector<DialogueEvent> events) {
    std::vector<DialogueEvent> messages;
    for (DialogueEvent& e : events) {
        if (e.kind == DialogueEvent::Kind::Message && e.text == kTdRunningPrompt) continue;
        const bool seen = std::any_of(messages.begin(), messages.end(),
                                      [&](const DialogueEvent& m) { return m.text == e.text; });
        if (!seen) messages.push_back(std::move(e));
    }
    return messages;
}

// Hands each step to every observer that asked (the summary's path and the figure's series).
class TeeObserver final : public TdObserver {
  public:
    TeeObserver(TdObserver* a, TdObserver* b) : a_(a), b_(b) {}
    void stepped(const TdElement& element, bool printed) override {
        if (a_) a_->stepped(element, printed);
        if (b_) b_->stepped(element, printed);
    }

  private:
    TdObserver* a_;
    TdObserver* b_;
};

// The model's run on the derived case (or its refusal), with the path, figure series and
// summary the input asks for.
void runModelOn(const CaseRunInput& in, CellTable& table, AnswerRunScreen& screen, OutputSink& sink,
                AnswerDialogue& dialogue, CaseRunOutput& out) {
    NoInterruptions control;
    const bool keep = in.keepDerived || in.summary;
    const RunModel& model = in.model == CliModel::Nkg ? nkgModel() : tdModel();
    if (const std::optional<std::string_view> refused = model.cannotRun(table)) {
        std::string text = withoutMarks(*refused);
        if (text.ends_with(" <key>")) text.resize(text.size() - 6);
        out.refused = text;
        if (in.summary) out.summary = refusedSummary(cliModelKey(in.model), text, *in.summary);
    } else {
        std::optional<plot::TdSeriesCollector> collector;
        if (in.plot && in.model == CliModel::Td) collector.emplace(table, in.number);
        if (keep && in.model == CliModel::Td)
            out.path.emplace(in.keepDerived || !in.summary->at.empty() || in.summary->criterion);
        TeeObserver tee(out.path ? &*out.path : nullptr, collector ? &*collector : nullptr);
        // One observer is told directly, not through the tee: a run tells it every step.
        TdObserver* observer = &tee;
        if (!collector) observer = out.path ? &*out.path : nullptr;
        RunIo io{sink, dialogue, screen, control};
        ModelRun run =
            model.run(table, out.config, in.number - 1, io, TdRunOptions{observer, in.keepRows});
        out.result = std::move(run.td);
        out.nkg = std::move(run.nkg);
        if (out.nkg && out.nkg->reason) {
            // A case NKG cannot take is not run: its line is in the text, its reason here.
            out.refused = std::string(nkg::kIncompatiblePrefix.substr(1)) +
                          std::string(nkg::reasonText(*out.nkg->reason));
        } else if (out.nkg && in.plot) {
            out.series = plot::nkgSeries(table, in.number, *out.nkg);
        } else if (collector && out.result->stop != TdStop::Refused) {
            out.series = collector->finish(*out.result);
        }
        if (in.summary && out.nkg)
            out.summary = summarizeNkg(*out.nkg, table, *in.summary);
        else if (in.summary && out.result)
            out.summary = summarizeTd(*out.result, *out.path, table, out.config, *in.summary);
    }
}

}  // namespace

std::string_view cliModelKey(CliModel model) {
    return model == CliModel::Nkg ? "nkg" : "td";
}

CaseRunOutput runCase(const CaseRunInput& in, AnswerDialogue& dialogue) {
    CaseRunOutput out;
    out.number = in.number;
    out.model = in.model;
    auto shared = std::make_shared<CellTable>();
    CellTable& table = *shared;
    table.build();
    const bool keep = in.keepDerived || in.summary;
    table.outputVariables() = in.columns;
    Engine engine(table, dialogue);
    dialogue.takeEvents();
    if (loadAndDerive(*in.record, table, out.config, engine, in.currentCell) ==
        RecordStatus::Corrupted) {
        out.corrupted = true;
        return out;
    }
    table.outputVariables() = in.columns;
    out.title = table.title();
    out.columns = in.columns;
    in.columns.forEach([&](int v) {
        if (v < kFirstCell || v > kLastCell) return;
        fillCellView(table, static_cast<CellNo>(v), out.inputs.emplace_back());
    });
    if (keep) out.table = shared;
    if (!in.runModel) {
        out.messages = caseMessages(dialogue.takeEvents());
        return out;
    }

    StringSink sink;
    DiscardSink discard;
    if (in.withScreens && in.keepText)
        sink.write(sheetDumpForRun(table, out.config, in.date, in.time, in.number, in.caseCount,
                                   in.currentCell, in.varFileName));
    AnswerRunScreen screen(dialogue);
    runModelOn(in, table, screen, in.keepText ? static_cast<OutputSink&>(sink) : discard, dialogue,
               out);
    sink.line("");  // every case ends with an empty line
    out.text = sink.take();
    out.screenLines = std::move(screen.lines);
    for (DialogueEvent& e : dialogue.takeEvents()) screen.said.push_back(std::move(e));
    out.messages = caseMessages(std::move(screen.said));
    return out;
}

}  // namespace difmix::cli
