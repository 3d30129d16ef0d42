// Test support: builds UDF text the way DIFMIX writes it (10-column fields,
// right-aligned, CR LF line ends), so that tests state a case in a few lines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace riscol::testing {

inline std::string field(const std::string& text, std::size_t w = 10) {
    return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

// The lines of one test case, as field texts: what a test changes of a DIFMIX-written case.
struct UdfCaseLines {
    std::string title = "TEST CASE";
    std::array<int, 8> flags{};
    std::string q = "0.25", np = "4", dia = "0.15", angle = "90.", depth = "50.";
    std::string space = "2.";
    std::optional<std::string> optionalLine;  // written when flag 3 is 1
    std::string si = "0.0", ti = "20.";
    std::vector<std::array<std::string, 3>> ambient = {
        {"0.0", "30.", "20."}, {"25.", "32.", "15."}, {"50.", "34.", "10."}};
    std::optional<int> nl;  // the count written on line 5, when not the true one
};

inline std::vector<std::string> caseLines(const UdfCaseLines& c) {
    std::vector<std::string> lines;
    lines.push_back(c.title);
    std::string flags;
    for (int f : c.flags) flags += field(std::to_string(f), 2);
    lines.push_back(flags + "   0 0 1 0         3       0.0");
    lines.push_back(field(c.q) + field(c.np) + field(c.dia) + field(c.angle) + field(c.depth) +
                    field("0.0") + field("0.0"));
    lines.push_back(field("1e-5") + field("0.0") + field(c.space) + field("0.0") + field("0.0") +
                    field("0.0") + field("0.0"));
    if (c.optionalLine) lines.push_back(*c.optionalLine);
    const int nl = c.nl ? *c.nl : static_cast<int>(c.ambient.size());
    lines.push_back(field(std::to_string(nl)) + field(c.si) + field(c.ti) + "   1.00000" +
                    field("0.0") + field("0.0") + "  0");
    for (const auto& a : c.ambient) {
        lines.push_back(field(a[0]) + field(a[1]) + field(a[2]) + field("1e-5") + "   1.02449" +
                        field("0.0"));
    }
    return lines;
}

inline std::string udfText(const std::vector<UdfCaseLines>& cases) {
    std::string text;
    for (const auto& c : cases) {
        for (const auto& line : caseLines(c)) text += line + "\r\n";
    }
    return text;
}

}  // namespace riscol::testing
