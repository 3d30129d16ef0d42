// Cases written from the UDF layout with any texts for their cells, read back by RISCOL's and
// TREVA's readers: both must end without a crash or a hang. When every cell text is a plain
// number (digits with an optional point and decimals) and the case has ambient lines, both
// must read it as a case whose fields are the numbers written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fixedio/fortran_format.h"
#include "riscol/udf_reader.h"
#include "treva/case_reader.h"
#include "udflayout/udf_layout.h"

namespace {

// Digits, optionally a point and more digits; short enough that the field stays 10 wide.
bool plainNumber(const std::string& text, bool integer) {
    if (text.empty() || text.size() > 8) return false;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point && !integer) {
            point = true;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return text.front() != '.';
}

// The value a fixed-column reader gets from the field written for a cell text.
float written(const std::string& text) {
    return fixedio::parseReal(udflayout::cellField(text), 0).value_or(-1.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int lines = data[0] % 12;
    const bool optional = data[1] & 1;
    std::vector<std::string> texts;
    std::string current;
    for (std::size_t i = 2; i < size && texts.size() < 64; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            texts.push_back(current);
            current.clear();
        } else if (current.size() < 16) {
            current.push_back(c);
        }
    }
    texts.push_back(current);
    std::size_t next = 0;
    auto take = [&]() -> std::string { return next < texts.size() ? texts[next++] : "1"; };

    udflayout::CaseTexts k;
    k.title = take();
    k.flags[2] = optional ? 1 : 0;
    k.qt = take();
    k.np = take();
    k.dia = take();
    k.vang = take();
    k.pdep = take();
    k.uw = take();
    k.hang = take();
    k.spc = take();
    k.s = take();
    k.t = take();
    k.effluentSg = "1.00000";
    for (int i = 0; i < lines; ++i) {
        k.ambient.push_back({take(), take(), take(), take(), "1.02400", "0"});
    }
    const std::string text = udflayout::caseText(k) + udflayout::caseText(k);

    std::istringstream riscolIn(text);
    riscol::UdfReader reader(riscolIn);
    std::vector<riscol::ReadResult> results;
    for (int i = 0; i < 8; ++i) {
        riscol::ReadResult r = reader.next();
        if (r.status == riscol::ReadStatus::End) break;
        results.push_back(std::move(r));
    }
    if (results.size() > 4) std::abort();  // two cases cannot read as more than four
    std::istringstream trevaIn(text);
    // TREVA stops at a case whose end it cannot know, as its program does.
    int trevaCases = 0;
    for (; trevaCases < 8; ++trevaCases) {
        const treva::ReadStatus status = treva::readCase(trevaIn).status;
        if (status == treva::ReadStatus::EndOfFile) break;
        if (status == treva::ReadStatus::ConversionError ||
            status == treva::ReadStatus::Truncated || status == treva::ReadStatus::BadLineCount) {
            ++trevaCases;
            break;
        }
    }
    if (trevaCases > 4) std::abort();

    bool plain = lines > 0 && plainNumber(k.np, true);
    for (const std::string* t : {&k.qt, &k.dia, &k.vang, &k.pdep, &k.uw, &k.hang, &k.spc, &k.s}) {
        plain = plain && plainNumber(*t, false);
    }
    plain = plain && (k.t.empty() || plainNumber(k.t, false));
    for (const auto& a : k.ambient) {
        for (const std::string* t : {&a.depth, &a.salinity, &a.temperature, &a.current}) {
            plain = plain && plainNumber(*t, false);
        }
    }
    plain = plain && k.title.find_first_of("\r") == std::string::npos;
    if (!plain) return 0;

    if (results.size() != 2 || results[0].status != riscol::ReadStatus::Case) std::abort();
    const riscol::UdfCase& c = results[0].udfCase;
    if (c.q != written(k.qt) || c.np != std::atoi(k.np.c_str()) || c.dia != written(k.dia) ||
        c.angle != written(k.vang) || c.depth != written(k.pdep) || c.space != written(k.spc)) {
        std::abort();
    }
    if (c.ambient.lines.size() != k.ambient.size()) std::abort();
    for (std::size_t i = 0; i < k.ambient.size(); ++i) {
        if (c.ambient.lines[i].depth != written(k.ambient[i].depth)) std::abort();
    }
    std::istringstream again(text);
    const treva::ReadResult t = treva::readCase(again);
    if (t.status != treva::ReadStatus::Ok || t.kase.hang != written(k.hang) ||
        t.kase.uw != written(k.uw) || t.kase.ambient.size() != k.ambient.size()) {
        std::abort();
    }
    return 0;
}
