// Reading a UDF line field by field and writing one from formatted texts, both following the
// line layouts of udf_layout.h.
#include "udflayout/udf_layout.h"

#include <algorithm>
#include <cassert>
#include <ios>
#include <string>

namespace udflayout {

int LineLayout::column(std::size_t index) const {
    int column = 1;
    for (std::size_t i = 0; i < index && i < fields.size(); ++i) column += fields[i].width;
    return column;
}

FieldReader::FieldReader(std::string_view record, const LineLayout& layout)
    : text_(record), record_(record), layout_(layout) {
    assert(layout.fields.size() <= kMaxFields);
}

bool FieldReader::readThrough(std::size_t last) {
    const std::size_t end = std::min(last + 1, layout_.fields.size());
    bool allRead = true;
    for (; next_ < end; ++next_) {
        const Field& field = layout_.fields[next_];
        Value& value = values_[next_];
        const int column = static_cast<int>(record_.column());
        bool converted = true;
        switch (field.kind) {
            case Kind::Real: {
                const auto v = record_.readF(field.width, 0);
                converted = v.has_value();
                value.real = v.value_or(0.0f);
                break;
            }
            case Kind::Integer: {
                const auto v = record_.readI(field.width);
                converted = v.has_value();
                value.integer = v.value_or(0);
                break;
            }
            case Kind::Text:
                value.text = record_.readA(field.width);
                break;
            case Kind::Blank:
                record_.skip(field.width);
                break;
        }
        if (!converted) {
            allRead = false;
            if (!error_) {
                // The field as it stands, blank-padded, for the message.
                fixedio::RecordReader again(text_);
                again.tab(column);
                error_ =
                    FieldError{next_, column, field.width, field.kind, again.peek(field.width)};
            }
        }
    }
    return allRead;
}

namespace {

// What the last look over blank lines found on a stream, kept with the stream: from offset
// `from` on, only blanks and line ends stand before offset `to`, where a case starts. Every
// position in between then has its answer without reading the blank lines again; without it
// a million blank lines before one stray line would be read again for each phantom case they
// make, which takes hours.
struct BlankRun {
    static int fromIndex() {
        static const int index = std::ios_base::xalloc();
        return index;
    }
    static int toIndex() {
        static const int index = std::ios_base::xalloc();
        return index;
    }
};

}  // namespace

bool onlyBlankLinesLeft(std::istream& in) {
    // A blank line starts with a blank or its line end; anything else is the start of a case,
    // known without reading the line.
    const int first = in.peek();
    if (first == std::char_traits<char>::eof()) return true;
    if (first != ' ' && first != '\r' && first != '\n') return false;
    const std::istream::pos_type start = in.tellg();
    if (start == std::istream::pos_type(-1)) return false;
    const auto offset = static_cast<long>(static_cast<std::streamoff>(start));
    // Offsets are stored plus one, so that 0 (a stream never looked at) means no run.
    const long from = in.iword(BlankRun::fromIndex());
    const long to = in.iword(BlankRun::toIndex());
    if (from > 0 && from - 1 <= offset && offset < to - 1) return false;
    // Byte by byte, so that even one endless blank line is never held. A CR is part of a line
    // end only before LF or at the end of the file.
    using Traits = std::char_traits<char>;
    for (int c = in.get(); c != Traits::eof(); c = in.get()) {
        const bool lineEnd =
            c == '\n' || (c == '\r' && (in.peek() == '\n' || in.peek() == Traits::eof()));
        if (c != ' ' && !lineEnd) {
            in.clear();
            const std::istream::pos_type caseStart = in.tellg();
            in.seekg(start);
            if (caseStart != std::istream::pos_type(-1)) {
                in.iword(BlankRun::fromIndex()) = offset + 1;
                in.iword(BlankRun::toIndex()) =
                    static_cast<long>(static_cast<std::streamoff>(caseStart));
            }
            return false;
        }
    }
    return true;
}

std::string rightAligned(std::string_view text, int width) {
    const auto w = static_cast<std::size_t>(width);
    std::string out;
    if (text.size() < w) out.assign(w - text.size(), ' ');
    out += text;
    return out;
}

std::string integerField(long value, int width) {
    return rightAligned(std::to_string(value), width);
}

std::string cellField(std::string_view cellText) {
    constexpr int kWidth = 10;
    constexpr std::size_t kTextKept = 9;
    const std::string_view text = cellText.substr(0, kTextKept);
    if (text.empty()) return rightAligned("0.0", kWidth);
    // At least one blank in front: the field after it must stay apart even when it is full.
    if (text.find_first_of(".Ee") != std::string_view::npos) {
        return " " + rightAligned(text, kWidth - 1);
    }
    return " " + rightAligned(std::string(text) + ".", kWidth - 1);
}

std::string writeFixedLine(const LineLayout& layout, std::span<const std::string> texts) {
    assert(texts.size() == layout.fields.size());
    std::string line;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const Field& field = layout.fields[i];
        line += field.kind == Kind::Blank ? std::string(static_cast<std::size_t>(field.width), ' ')
                                          : rightAligned(texts[i], field.width);
    }
    return line;
}

namespace {

int widthOf(const LineLayout& layout, std::size_t index) {
    return layout.fields[index].width;
}

std::string flagsLine(const CaseTexts& k) {
    std::string line;
    for (int flag : k.flags) line += integerField(flag, widthOf(kFlags, flags::kFlag1));
    line += std::string(static_cast<std::size_t>(widthOf(kFlags, flags::kGap)), ' ');
    line += integerField(k.densityFlag, widthOf(kFlags, flags::kDensityFlag));
    line += integerField(k.categorySwitch, widthOf(kFlags, flags::kCategorySwitch));
    if (k.farFieldStart) {
        line += integerField(*k.farFieldStart, widthOf(kFlags, flags::kFarFieldStart));
    }
    line += integerField(k.reversals, widthOf(kFlags, flags::kReversals));
    line += integerField(k.ifrq, widthOf(kFlags, flags::kIfrq));
    line += cellField(k.ho);
    return line;
}

std::string dischargeLine(const CaseTexts& k) {
    return cellField(k.qt) + rightAligned(k.np, widthOf(kDischarge, discharge::kNp)) +
           cellField(k.dia) + cellField(k.vang) + cellField(k.pdep) + cellField(k.a) +
           cellField(k.conc);
}

std::string currentLine(const CaseTexts& k) {
    return cellField(k.uw) + cellField(k.hang) + cellField(k.spc) + cellField(k.dinc) +
           cellField(k.dmax) + cellField(k.fard) + cellField(k.farv);
}

std::string effluentLine(const CaseTexts& k) {
    const int sgWidth = widthOf(kEffluent, effluent::kSg);
    const std::string sg = rightAligned(k.effluentSg, sgWidth);
    std::string line =
        integerField(static_cast<long>(k.ambient.size()), widthOf(kEffluent, effluent::kCount));
    // Without a temperature the density travels as an SG in the salinity field, and the
    // temperature field reads 0 to say so.
    line += k.t.empty() ? sg + cellField("") : cellField(k.s) + cellField(k.t);
    line += sg + cellField(k.echi) + cellField(k.dcay);
    line += integerField(k.heavierThanAmbient ? 1 : 0, widthOf(kEffluent, effluent::kHeavier));
    return line;
}

std::string ambientLine(const AmbientTexts& a) {
    const std::string sg = rightAligned(a.sg, widthOf(kAmbient, ambient::kSg));
    return cellField(a.depth) + (a.salinity.empty() ? sg : cellField(a.salinity)) +
           cellField(a.temperature) + cellField(a.current) + sg + cellField(a.concentration);
}

}  // namespace

std::vector<std::string> writeCase(const CaseTexts& kase) {
    std::vector<std::string> lines;
    lines.reserve(6 + kase.ambient.size());
    lines.push_back(kase.title);
    lines.push_back(flagsLine(kase));
    lines.push_back(dischargeLine(kase));
    lines.push_back(currentLine(kase));
    if (hasOptionalLine(kase.flags[2])) {
        // Flag 3 promises the line: without texts it is written blank, every field 0.
        static const std::array<std::string, std::size(kOptionalFields)> kBlank{};
        lines.push_back(writeFixedLine(kOptional, kase.optional ? *kase.optional : kBlank));
    }
    lines.push_back(effluentLine(kase));
    for (const AmbientTexts& a : kase.ambient) lines.push_back(ambientLine(a));
    return lines;
}

std::string caseText(const CaseTexts& kase) {
    std::string text;
    for (const std::string& line : writeCase(kase)) text += line + "\r\n";
    return text;
}

}  // namespace udflayout
