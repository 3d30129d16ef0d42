// Text, JSON and CSV listings of shown cases.
#include "difmix/cli/show_report.h"

#include <charconv>
#include <cstdio>

namespace difmix::cli {

namespace {

void padTo(std::string& s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
}

std::string_view withoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string valueText(const std::optional<double>& v) {
    return v ? fullPrecision(*v) : std::string();
}

// --- Text -----------------------------------------------------------------------------------

class TextWriter final : public ReportWriter {
  public:
    explicit TextWriter(std::ostream& out) : out_(out) {}

    void begin(const ReportHeader& header) override { header_ = header; }

    void writeCase(const CaseView& view, std::string_view error) override {
        if (!first_) out_ << '\n';
        first_ = false;
        out_ << "Case " << view.number << " of " << header_.caseCount << " in "
             << printable(header_.fileName) << '\n';
        if (view.corrupted) {
            out_ << "Not shown: " << printable(error) << '\n';
            return;
        }
        out_ << "Title: " << printable(view.title) << '\n';
        out_ << "Configuration: " << view.config.letters() << '\n';
        out_ << "Flow category: " << printable(withoutTrailingBlanks(view.flow.line)) << '\n';
        out_ << "cell name label     state       text       value                   unit\n";
        for (const CellView& c : view.cells) {
            std::string line;
            char number[8];
            std::snprintf(number, sizeof number, "%4d", c.cell);
            line += number;
            line += ' ';
            line += printable(kCatalogue[c.cell].shortName);
            padTo(line, 10);
            line += printable(c.label);
            padTo(line, 20);
            line += stateName(c.state);
            padTo(line, 32);
            line += printable(c.text);
            padTo(line, 43);
            line += valueText(c.value);
            if (c.value && !c.unit.empty()) {
                padTo(line, 67);
                line += printable(c.unit);
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out_ << line << '\n';
        }
        if (view.messages.empty()) {
            out_ << "Messages: none\n";
            return;
        }
        out_ << "Messages:\n";
        for (const DialogueEvent& e : view.messages) {
            std::string line = "  ";
            line += kindName(e.kind);
            padTo(line, 12);
            line += printable(e.text);
            if (e.kind == DialogueEvent::Kind::Question) {
                line += "  -> ";
                line += e.key ? printable(std::string(1, *e.key)) : "any other key";
            }
            out_ << line << '\n';
        }
    }

    void end() override {}

  private:
    std::ostream& out_;
    ReportHeader header_;
    bool first_ = true;
};

// --- JSON -----------------------------------------------------------------------------------

std::string jsonString(std::string_view raw) {
    std::string s = "\"";
    for (char c : printable(raw)) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    s += '"';
    return s;
}

// The classification's parts; category, attachment and recommendation are null when a
// precondition (a fourth ambient line, a missing length scale) left the case unclassified.
std::string flowJson(const FlowClassification& f) {
    const bool classified = f.outcome == VexlorOutcome::Classified;
    std::string s = "{\"category\": ";
    s += classified ? jsonString(f.categoryName()) : "null";
    s += ", \"attachment\": ";
    s += classified ? jsonString(f.attachmentName()) : "null";
    s += ", \"recommendation\": ";
    s += classified ? jsonString(f.recommendation()) : "null";
    s += ", \"line\": ";
    s += jsonString(f.line);
    s += "}";
    return s;
}

class JsonWriter final : public ReportWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void begin(const ReportHeader& header) override {
        header_ = header;
        out_ << '[';
    }

    void writeCase(const CaseView& view, std::string_view error) override {
        out_ << (first_ ? "\n" : ",\n");
        first_ = false;
        out_ << "  {\n";
        out_ << "    \"file\": " << jsonString(header_.fileName) << ",\n";
        out_ << "    \"case\": " << view.number << ",\n";
        out_ << "    \"cases\": " << header_.caseCount << ",\n";
        out_ << "    \"status\": " << (view.corrupted ? "\"corrupted\"" : "\"ok\"") << ",\n";
        out_ << "    \"error\": " << (view.corrupted ? jsonString(error) : "null") << ",\n";
        out_ << "    \"title\": " << jsonString(view.title) << ",\n";
        out_ << "    \"configuration\": "
             << (view.corrupted ? "null" : jsonString(view.config.letters())) << ",\n";
        out_ << "    \"flowCategory\": " << (view.corrupted ? "null" : flowJson(view.flow))
             << ",\n";
        out_ << "    \"cells\": [";
        if (!view.corrupted) {
            bool firstCell = true;
            for (const CellView& c : view.cells) {
                out_ << (firstCell ? "\n" : ",\n");
                firstCell = false;
                out_ << "      {\"cell\": " << int{c.cell}
                     << ", \"name\": " << jsonString(kCatalogue[c.cell].shortName)
                     << ", \"label\": " << jsonString(c.label)
                     << ", \"state\": " << jsonString(stateName(c.state))
                     << ", \"text\": " << jsonString(c.text)
                     << ", \"value\": " << (c.value ? fullPrecision(*c.value) : "null")
                     << ", \"unit\": " << jsonString(c.unit) << "}";
            }
            out_ << "\n    ";
        }
        out_ << "],\n";
        out_ << "    \"messages\": [";
        bool firstMessage = true;
        for (const DialogueEvent& e : view.messages) {
            out_ << (firstMessage ? "\n" : ",\n");
            firstMessage = false;
            out_ << "      {\"kind\": " << jsonString(kindName(e.kind))
                 << ", \"text\": " << jsonString(e.text);
            if (e.kind == DialogueEvent::Kind::Question)
                out_ << ", \"key\": " << (e.key ? jsonString(std::string(1, *e.key)) : "null");
            out_ << "}";
        }
        if (!firstMessage) out_ << "\n    ";
        out_ << "]\n  }";
    }

    void end() override { out_ << (first_ ? "]\n" : "\n]\n"); }

  private:
    std::ostream& out_;
    ReportHeader header_;
    bool first_ = true;
};

// --- CSV ------------------------------------------------------------------------------------

// Quoted when a spreadsheet would otherwise split, join or trim it.
std::string csvField(std::string_view raw) {
    const std::string text = printable(raw);
    const bool quote = text.find_first_of(",\"") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string s = "\"";
    for (char c : text) {
        if (c == '"') s += '"';
        s += c;
    }
    s += '"';
    return s;
}

class CsvWriter final : public ReportWriter {
  public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}

    void begin(const ReportHeader&) override {
        out_ << "case,cell,name,label,state,text,value,unit\n";
    }

    void writeCase(const CaseView& view, std::string_view) override {
        if (view.corrupted) return;  // the error line on standard error names it
        for (const CellView& c : view.cells) {
            out_ << view.number << ',' << int{c.cell} << ','
                 << csvField(kCatalogue[c.cell].shortName) << ',' << csvField(c.label) << ','
                 << stateName(c.state) << ',' << csvField(c.text) << ',' << valueText(c.value)
                 << ',' << csvField(c.unit) << '\n';
        }
    }

    void end() override {}

  private:
    std::ostream& out_;
};

}  // namespace

std::optional<ReportFormat> reportFormatNamed(std::string_view name) {
    if (name == "text") return ReportFormat::Text;
    if (name == "json") return ReportFormat::Json;
    if (name == "csv") return ReportFormat::Csv;
    return std::nullopt;
}

std::unique_ptr<ReportWriter> makeReportWriter(ReportFormat format, std::ostream& out) {
    switch (format) {
        case ReportFormat::Json:
            return std::make_unique<JsonWriter>(out);
        case ReportFormat::Csv:
            return std::make_unique<CsvWriter>(out);
        case ReportFormat::Text:
            break;
    }
    return std::make_unique<TextWriter>(out);
}

std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            s += ch;
        } else {
            s += "\\x";
            s += kHex[c >> 4];
            s += kHex[c & 0xF];
        }
    }
    return s;
}

std::string fullPrecision(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace difmix::cli
