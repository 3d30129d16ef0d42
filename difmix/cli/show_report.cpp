// Text, JSON and CSV listings of shown cases.
#include "difmix/cli/show_report.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "difmix/base/shortest_decimal.h"
#include "difmix/cli/json_writer.h"

namespace difmix::cli {

namespace {

// Each writer builds a whole case in one buffer, kept from case to case, and hands it to the
// stream in one write: a listing of thousands of cases is then one write per case, not one
// per field.

void padTo(std::string& s, std::size_t width) {
    // A string already at or past the width is left as it is: an overlong field pushes the rest of
    // its row to the right and is not cut.
    if (s.size() < width) s.append(width - s.size(), ' ');
}

// The result views the caller's characters, so it lasts only as long as they do; a string of
// nothing but blanks gives an empty view.
std::string_view withoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool isPlain(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    // The backslash counts as not plain because it opens an escape: written as \x5C, it cannot be
    // mistaken for the start of another byte's code.
    return c >= 0x20 && c < 0x7F && c != '\\';
}

// Plain stretches are copied in one append and any other byte becomes \x and two hex digits: 0xF8
// has the halves 15 and 8 and gives \xF8. The output is therefore printable ASCII on one line,
// even when the text holds a line break.
void appendPrintable(std::string& s, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && isPlain(text[run])) ++run;
        s.append(text.data() + i, run - i);
        // Without this stop, text[run] below would read past the end once the last stretch was
        // plain.
        if (run == text.size()) break;
        // Unsigned, because a char holding 0xF8 can be negative, and its shifted value would then
        // index before kHex.
        const auto c = static_cast<unsigned char>(text[run]);
        s += "\\x";
        s += kHex[c >> 4];
        s += kHex[c & 0xF];
        i = run + 1;
    }
}

void appendNumber(std::string& s, long n) {
    // The longest 64-bit number, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room and its error code needs no check.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    s.append(buf, r.ptr);
}

void appendFullPrecision(std::string& s, double v) {
    appendShortest(s, v);
}

// No value appends nothing, which leaves a blank column in the text form and an empty field in
// CSV.
void appendValue(std::string& s, const std::optional<double>& v) {
    if (v) appendFullPrecision(s, *v);
}

void writeBuffer(std::ostream& out, const std::string& s) {
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

// --- One walk over a case, three emitters -----------------------------------------------

// What a listing says about one case, part by part, in the order the walk gives them.
class CaseEmitter {
  public:
    virtual ~CaseEmitter() = default;
    // Called for corrupted cases too, as is end(); what lies between them depends on the case.
    virtual void begin(const CaseView& view) = 0;
    // A case that cannot be shown: why, instead of everything else.
    virtual void corrupted(const CaseView& view, std::string_view error) = 0;
    // Title, configuration and flow classification of a derived case.
    virtual void sheet(const CaseView& view) = 0;
    // The flag marks the first entry of its list, so that an emitter can place separators and
    // headings without counting.
    virtual void cell(const CellView& cell, bool first) = 0;
    virtual void message(const DialogueEvent& event, bool first) = 0;
    virtual void end(const CaseView& view) = 0;
};

// The order of calls is begin, then either corrupted alone or sheet, the cells and the messages,
// then end. JsonWriter depends on it, because one call leaves a list or a key open for the next to
// finish. An empty list gives no call at all, so whatever must appear without entries belongs in
// end().
void walkCase(const CaseView& view, std::string_view error, CaseEmitter& emit) {
    emit.begin(view);
    if (view.corrupted) {
        emit.corrupted(view, error);
    } else {
        emit.sheet(view);
        bool first = true;
        for (const CellView& c : view.cells) {
            emit.cell(c, first);
            first = false;
        }
        first = true;
        for (const DialogueEvent& e : view.messages) {
            emit.message(e, first);
            first = false;
        }
    }
    emit.end(view);
}

// A writer of one listing: a case is walked into the emitter's buffer, which goes to the stream
// in one write.
class EmittingWriter : public ReportWriter {
  public:
    // Only the reference is stored here: the emitter is the derived object itself, and its
    // CaseEmitter part is not yet constructed when this constructor runs.
    EmittingWriter(std::ostream& out, CaseEmitter& emitter) : out_(out), emitter_(emitter) {}
    void writeCase(const CaseView& view, std::string_view error) final {
        buffer_.clear();
        walkCase(view, error, emitter_);
        // A corrupted case in CSV leaves the buffer empty, and this then writes zero bytes.
        writeBuffer(out_, buffer_);
    }

  protected:
    std::ostream& out_;
    std::string buffer_;

  private:
    CaseEmitter& emitter_;
};

// A question's answer as the listings give it.
void appendAnswer(std::string& s, const DialogueEvent& e) {
    // The key is a single character, viewed in place as a string of length one so that an
    // unprintable key is escaped like other text.
    if (e.key)
        appendPrintable(s, std::string_view(&*e.key, 1));
    else
        s += "any other key";
}

// --- Text -----------------------------------------------------------------------------------

class TextWriter final : public EmittingWriter, CaseEmitter {
  public:
    explicit TextWriter(std::ostream& out) : EmittingWriter(out, *this) {}

    // This opens the whole listing, while the private overload opens one case. It must come before
    // the first case, whose heading takes the file name and case count from the copy kept here.
    void begin(const ReportHeader& header) override { header_ = header; }
    void end() override {}

  private:
    void begin(const CaseView& view) override {
        std::string& s = buffer_;
        // The blank line goes before each case but the first, so the listing does not end with
        // one. The flag is not set back, so one writer serves one listing.
        if (!first_) s += '\n';
        first_ = false;
        s += "Case ";
        appendNumber(s, view.number);
        s += " of ";
        appendNumber(s, header_.caseCount);
        s += " in ";
        appendPrintable(s, header_.fileName);
        s += '\n';
    }

    void corrupted(const CaseView&, std::string_view error) override {
        buffer_ += "Not shown: ";
        appendPrintable(buffer_, error);
        buffer_ += '\n';
    }

    void sheet(const CaseView& view) override {
        std::string& s = buffer_;
        s += "Title: ";
        appendPrintable(s, view.title);
        s += "\nConfiguration: ";
        s += view.config.letters();
        s += "\nFlow category: ";
        // The line can come padded with blanks to a fixed width; they are dropped here so that the
        // remarks follow directly, while the JSON keeps them.
        appendPrintable(s, withoutTrailingBlanks(view.flow.line));
        // What the classification itself said goes with its line.
        for (const DialogueEvent& e : view.flowMessages) {
            s += "  (";
            appendPrintable(s, e.text);
            s += ')';
        }
        // The headings start at columns 0, 5, 10, 20, 32, 43 and 67, the offsets that cell() pads
        // to; a change to one needs the same change to the other.
        s += "\ncell name label     state       text       value                   unit\n";
    }

    void cell(const CellView& c, bool) override {
        std::string& s = buffer_;
        // The buffer already holds the earlier rows and padTo counts from its beginning, so each
        // column is measured from the start of this row.
        const std::size_t line = s.size();
        char number[8];
        const auto r = std::to_chars(number, number + sizeof number, int{c.cell});
        // Right-aligns the number in four columns: cell 3 has one digit and gets 4 - 1 = 3 blanks.
        // The min keeps a longer number from turning the difference negative, which as a size
        // would be enormous.
        s.append(static_cast<std::size_t>(4 - std::min<long>(4, r.ptr - number)), ' ');
        s.append(number, r.ptr);
        s += ' ';
        appendPrintable(s, kCatalogue[c.cell].shortName);
        padTo(s, line + 10);
        appendPrintable(s, c.label);
        padTo(s, line + 20);
        s += stateName(c.state);
        padTo(s, line + 32);
        appendPrintable(s, c.text);
        padTo(s, line + 43);
        appendValue(s, c.value);
        // The unit is printed only beside a value, so the row of an empty cell ends with its state
        // once the padding is trimmed; JSON and CSV give the unit either way.
        if (c.value && !c.unit.empty()) {
            padTo(s, line + 67);
            appendPrintable(s, c.unit);
        }
        while (s.size() > line && s.back() == ' ') s.pop_back();
        s += '\n';
    }

    void message(const DialogueEvent& e, bool first) override {
        std::string& s = buffer_;
        if (first) s += "Messages:\n";
        const std::size_t line = s.size();
        s += "  ";
        s += kindName(e.kind);
        padTo(s, line + 12);
        appendPrintable(s, e.text);
        if (e.kind == DialogueEvent::Kind::Question) {
            s += "  -> ";
            appendAnswer(s, e);
        }
        s += '\n';
    }

    void end(const CaseView& view) override {
        // A corrupted case has already said why it is not shown, and "none" would suggest that it
        // had been derived.
        if (!view.corrupted && view.messages.empty()) buffer_ += "Messages: none\n";
    }

    ReportHeader header_;
    bool first_ = true;
};

// --- JSON -----------------------------------------------------------------------------------

void appendMessageJson(JsonText& j, const DialogueEvent& e) {
    // Only a question has the "key" member, and it is null when no particular key answered it,
    // where the text form says "any other key".
    j.raw("{").key("kind").text(kindName(e.kind)).raw(", ").key("text").text(e.text);
    if (e.kind == DialogueEvent::Kind::Question) {
        j.raw(", ").key("key");
        if (e.key)
            j.text(std::string_view(&*e.key, 1));
        else
            j.null();
    }
    j.raw("}");
}

// The classification's parts; category, attachment and recommendation are null when a
// precondition (a fourth ambient line, a missing length scale) left the case unclassified.
// Its messages are those of its own guarded power.
void appendFlowJson(JsonText& j, const FlowClassification& f,
                    const std::vector<DialogueEvent>& messages) {
    const bool classified = f.outcome == VexlorOutcome::Classified;
    j.raw("{").key("category");
    if (classified)
        j.text(f.categoryName());
    else
        j.null();
    j.raw(", ").key("attachment");
    if (classified)
        j.text(f.attachmentName());
    else
        j.null();
    j.raw(", ").key("recommendation");
    if (classified)
        j.text(f.recommendation());
    else
        j.null();
    // The line is given whatever the outcome: for an unclassified case it is the one part that
    // tells why the others are null.
    j.raw(", ").key("line").text(f.line).raw(", ").key("messages").raw("[");
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i) j.raw(", ");
        appendMessageJson(j, messages[i]);
    }
    j.raw("]}");
}

class JsonWriter final : public EmittingWriter, CaseEmitter {
  public:
    explicit JsonWriter(std::ostream& out) : EmittingWriter(out, *this) {}

    void begin(const ReportHeader& header) override {
        header_ = header;
        // The outer brackets go straight to the stream, since the buffer is cleared at the start
        // of each case and would lose them.
        out_ << '[';
    }
    // With no case written first_ is still true, and the listing is "[]" on one line.
    void end() override { out_ << (first_ ? "]\n" : "\n]\n"); }

  private:
    void begin(const CaseView& view) override {
        JsonText j(buffer_);
        // The comma is written ahead of a case, since nothing here tells whether another will
        // follow.
        j.raw(first_ ? "\n" : ",\n");
        first_ = false;
        j.raw("  {\n    ").key("file").name(header_.fileName);
        j.raw(",\n    ").key("case").integer(view.number);
        j.raw(",\n    ").key("cases").integer(header_.caseCount);
        j.raw(",\n    ").key("status").text(view.corrupted ? "corrupted" : "ok");
        // The key is left without its value: corrupted() supplies the error text and sheet()
        // supplies null, and one of the two is called next.
        j.raw(",\n    ").key("error");
    }

    void corrupted(const CaseView& view, std::string_view error) override {
        JsonText j(buffer_);
        j.text(error).raw(",\n    ").key("title").text(view.title);
        j.raw(",\n    ").key("configuration").null();
        j.raw(",\n    ").key("flowCategory").null();
        // The list stays open although no cell follows; end() closes it through closeCells(true).
        j.raw(",\n    ").key("cells").raw("[");
    }

    void sheet(const CaseView& view) override {
        JsonText j(buffer_);
        j.null().raw(",\n    ").key("title").text(view.title);
        j.raw(",\n    ").key("configuration").text(view.config.letters());
        j.raw(",\n    ").key("flowCategory");
        appendFlowJson(j, view.flow, view.flowMessages);
        j.raw(",\n    ").key("cells").raw("[");
    }

    void cell(const CellView& c, bool first) override {
        JsonText j(buffer_);
        j.raw(first ? "\n" : ",\n");
        j.raw("      {").key("cell").integer(c.cell);
        j.raw(", ").key("name").text(kCatalogue[c.cell].shortName);
        j.raw(", ").key("label").text(c.label);
        j.raw(", ").key("state").text(stateName(c.state));
        j.raw(", ").key("text").text(c.text);
        j.raw(", ").key("value").number(c.value);
        j.raw(", ").key("unit").text(c.unit).raw("}");
    }

    void message(const DialogueEvent& e, bool first) override {
        JsonText j(buffer_);
        // The first message has to close the list of cells, as no call marks its end. The argument
        // is false because the walk gives messages only for cases that are not corrupted.
        if (first) closeCells(false);
        j.raw(first ? "\n      " : ",\n      ");
        appendMessageJson(j, e);
    }

    void end(const CaseView& view) override {
        // In these cases message() was not called, so the list of cells is still open. The test
        // for corruption is needed as well, because the walk skips the messages of such a case
        // even if its view holds some.
        if (view.messages.empty() || view.corrupted) {
            closeCells(view.corrupted);
            buffer_ += "]\n  }";
        } else {
            buffer_ += "\n    ]\n  }";
        }
    }

    // Ends the list of cells (empty for a corrupted case) and opens that of the messages.
    void closeCells(bool corrupted) {
        // A corrupted case closes its bracket at once and gives "cells": [], while after listed
        // cells the bracket goes on a line of its own.
        buffer_ += corrupted ? "],\n    \"messages\": [" : "\n    ],\n    \"messages\": [";
    }

    ReportHeader header_;
    bool first_ = true;
};

// --- CSV ------------------------------------------------------------------------------------

// Quoted when a spreadsheet would otherwise split, join or trim it.
void appendCsvField(std::string& s, std::string_view raw) {
    // Escaping comes before the decision to quote, so a line break is already \x0A and cannot
    // split a row; only commas, quotes and blanks at the ends remain to be handled.
    const std::size_t start = s.size();
    appendPrintable(s, raw);
    const std::string_view text(s.data() + start, s.size() - start);
    const bool quote = text.find_first_of(",\"") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    // The view must not be used below this point, because the insertions can move the string's
    // storage.
    if (!quote) return;
    for (std::size_t i = start; i < s.size(); ++i) {
        if (s[i] == '"') {
            s.insert(i, 1, '"');
            // Steps over the quote just moved along; otherwise the loop would find it again and
            // double it without end. For example a"b becomes a""b and finally "a""b".
            ++i;
        }
    }
    // The opening quote goes in last, since the loop would otherwise meet it and double it.
    s.insert(start, 1, '"');
    s += '"';
}

// One row per cell; a corrupted case has none (the error line on standard error names it).
class CsvWriter final : public EmittingWriter, CaseEmitter {
  public:
    explicit CsvWriter(std::ostream& out) : EmittingWriter(out, *this) {}

    void begin(const ReportHeader&) override {
        // Written before any case, so a file without cases still gives the header row.
        out_ << "case,cell,name,label,state,text,value,unit\n";
    }
    void end() override {}

  private:
    // cell() receives no case, so the number that starts each of its rows is kept here.
    void begin(const CaseView& view) override { number_ = view.number; }
    void corrupted(const CaseView&, std::string_view) override {}
    void sheet(const CaseView&) override {}
    void cell(const CellView& c, bool) override {
        std::string& s = buffer_;
        appendNumber(s, number_);
        s += ',';
        appendNumber(s, int{c.cell});
        s += ',';
        appendCsvField(s, kCatalogue[c.cell].shortName);
        s += ',';
        appendCsvField(s, c.label);
        s += ',';
        s += stateName(c.state);
        s += ',';
        appendCsvField(s, c.text);
        s += ',';
        appendValue(s, c.value);
        s += ',';
        appendCsvField(s, c.unit);
        s += '\n';
    }
    // The eight columns have no place for messages, nor for the title and flow category that
    // sheet() receives.
    void message(const DialogueEvent&, bool) override {}
    void end(const CaseView&) override {}

    int number_ = 0;
};

}  // namespace

// Names match exactly and in lower case: "JSON" gives nothing, and the caller has to deal with
// that.
std::optional<ReportFormat> reportFormatNamed(std::string_view name) {
    if (name == "text") return ReportFormat::Text;
    if (name == "json") return ReportFormat::Json;
    if (name == "csv") return ReportFormat::Csv;
    return std::nullopt;
}

// The writer keeps a reference to the stream, which must outlive it.
std::unique_ptr<ReportWriter> makeReportWriter(ReportFormat format, std::ostream& out) {
    switch (format) {
        case ReportFormat::Json:
            return std::make_unique<JsonWriter>(out);
        case ReportFormat::Csv:
            return std::make_unique<CsvWriter>(out);
        case ReportFormat::Text:
            break;
    }
    // Text is returned after the switch, so that every path yields a writer, even for a value
    // without a case of its own.
    return std::make_unique<TextWriter>(out);
}

std::string printable(std::string_view text) {
    std::string s;
    // Enough when nothing is escaped; each escaped byte takes four characters and may make the
    // string grow.
    s.reserve(text.size());
    appendPrintable(s, text);
    return s;
}

// Goes through the same function as the listings, so a number formatted elsewhere has the same
// digits as in a row.
std::string fullPrecision(double v) {
    std::string s;
    appendFullPrecision(s, v);
    return s;
}

}  // namespace difmix::cli
