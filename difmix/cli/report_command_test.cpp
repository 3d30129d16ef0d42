// `difmix report`: escaping of every text a user can type, a report of three cases and two
// models checked against `difmix run` and by an HTML and SVG parser, reproducible output, and
// the mistakes that leave no report behind.
#include "difmix/cli/report_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "difmix/cli/cli_test_support.h"
#include "difmix/cli/html_text.h"
#include "difmix/cli/xml_check_test_support.h"
#include "difmix/run/realistic_cases_test_support.h"

namespace difmix::cli {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::readBytes;
using testing::runCli;

TEST(HtmlText, EscapesMarkupAndShowsCodePage437AsUnicode) {
    struct Case {
        std::string_view cp437, html;
    };
    const Case cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & b \"c\" 'd'", "a &amp; b &quot;c&quot; &#39;d&#39;"},
        {"&amp;", "&amp;amp;"},
        // 0x82 e acute, 0xF8 degree, 0xE3 pi, 0xB3 box line, 0x01 smiley, 0x00 blank.
        {"caf\x82 20\xF8 \xE3 \xB3", "caf\u00e9 20\u00b0 \u03c0 \u2502"},
        {std::string_view("\x01\x00x", 3), "\u263a x"},
        {"\x7F", "\u2302"},
    };
    for (const Case& c : cases) EXPECT_EQ(htmlText(c.cp437), c.html) << c.cp437;
}

TEST(HtmlText, NamesKeepUtf8AndShowOtherBytesAsTheScreenDid) {
    struct Case {
        std::string_view bytes, html;
    };
    const Case cases[] = {
        {"r\u00e9sum\u00e9 <1>.var", "r\u00e9sum\u00e9 &lt;1&gt;.var"},
        {"\xFF", "\u00a0"},            // no UTF-8 lead: code page 437's 0xFF
        {"\xC0\xAF", "\u2514\u00bb"},  // an overlong slash is two code page 437 characters
        {"\xE2\x82", "\u0393\u00e9"},  // a character cut short
        {"\xED\xA0\x80", "\u03c6\u00e1\u00c7"},  // a surrogate is no character
        {"\xF0\x9F\x8C\x8A", "\U0001F30A"},
    };
    for (const Case& c : cases) EXPECT_EQ(htmlName(c.bytes), c.html) << c.bytes;
}

TEST(ShellCommand, QuotesWhatAShellWouldSplitOrExpand) {
    const std::vector<std::string_view> args = {"a.var", "--title", "it's <big>", "-o", "r.html"};
    EXPECT_EQ(shellCommand("difmix report", args),
              "difmix report a.var --title 'it'\\''s <big>' -o r.html");
}

// Runs the report checker on a file; its one line when it finds a fault.
std::string checkerSays(const std::vector<std::string>& args) {
    const char* source = std::getenv("SUITE_SOURCE_DIR");
    std::string command = std::string(source ? source : ".") + "/scripts/check-report";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "cannot start " + command;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    return status == 0 ? std::string() : out.empty() ? "status " + std::to_string(status) : out;
}

class ReportCommandTest : public ::testing::Test {
  protected:
    void writeRealisticCases(std::string_view firstTitle = {}) {
        std::string bytes;
        for (difmix::TypedCase& c : realisticCases()) {
            if (!firstTitle.empty() && bytes.empty()) c.cells.setTitle(std::string(firstTitle));
            const RecordBytes r = encodeCase(c.cells, c.config, PreviousValues{});
            bytes.append(r.begin(), r.end());
        }
        testing::writeBytes(var(), bytes);
    }
    fs::path var() const { return dir.path() / "kqzstuff.var"; }
    std::string report(const char* name) const { return readBytes(dir.path() / name); }
    testing::ScratchDir dir;
};

// The section of one model on case `number`.
std::string modelSection(const std::string& html, int number, std::string_view model) {
    const std::size_t start = html.find("id=\"case-" + std::to_string(number) + "\"");
    if (start == std::string::npos) return {};
    const std::size_t end = html.find("<section class=\"case\"", start + 1);
    const std::size_t at = html.find("<h3>" + std::string(model) + " model</h3>", start);
    if (at == std::string::npos || at > end) return {};
    return html.substr(at, html.find("</section>", at) - at);
}

// The dilutions of both far-field methods in the report's far-field table, row by row.
std::vector<std::string> reportDilutions(const std::string& section) {
    std::vector<std::string> out;
    const std::size_t table = section.find("<table class=\"farfield\">");
    if (table == std::string::npos) return out;
    const std::string rows = section.substr(table, section.find("</table>", table) - table);
    constexpr std::string_view kCell = "<td class=\"num\">";
    for (std::size_t r = rows.find("<tr><td"); r != std::string::npos;
         r = rows.find("<tr><td", r + 1)) {
        const std::string row = rows.substr(r, rows.find("</tr>", r) - r);
        std::vector<std::string> v;
        for (std::size_t c = row.find(kCell); c != std::string::npos; c = row.find(kCell, c + 1))
            v.push_back(
                row.substr(c + kCell.size(), row.find('<', c + kCell.size()) - c - kCell.size()));
        if (v.size() == 7) out.push_back(v[4] + " " + v[6]);
    }
    return out;
}

// The same two dilutions in the far-field table of `difmix run`'s text.
std::vector<std::string> runDilutions(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.find("conc  dilution      conc  dilution") != std::string::npos) {
            inTable = true;
            std::getline(in, line);  // the units
            continue;
        }
        if (!inTable) continue;
        std::istringstream fields(line);
        std::string f[7];
        for (std::string& s : f) fields >> s;
        if (f[6].empty()) break;
        out.push_back(f[1] + " " + f[3]);
    }
    return out;
}

// The summary tables' rows, each field by its column's name (texts as the page has them): the
// summary is split into several tables of the same rows, each repeating the case and model.
std::vector<std::map<std::string, std::string>> summaryRows(const std::string& html) {
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t start = html.find("<table class=\"summary\">"); start != std::string::npos;
         start = html.find("<table class=\"summary\">", start + 1)) {
        const std::string table = html.substr(start, html.find("</table>", start) - start);
        auto fields = [](std::string_view row, std::string_view tag) {
            std::vector<std::string> out;
            const std::string open = "<" + std::string(tag) + ">",
                              close = "</" + std::string(tag) + ">";
            for (std::size_t c = row.find(open); c != std::string::npos;
                 c = row.find(open, c + 1)) {
                const std::size_t from = c + open.size();
                std::string text(row.substr(from, row.find(close, from) - from));
                // The references the page writes for the characters HTML gives a meaning.
                for (const auto& [ref, ch] :
                     {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
                      std::pair{"&#39;", "'"}, std::pair{"&amp;", "&"}})
                    for (std::size_t p = text.find(ref); p != std::string::npos;
                         p = text.find(ref, p + 1))
                        text.replace(p, std::string_view(ref).size(), ch);
                out.push_back(std::move(text));
            }
            return out;
        };
        const std::size_t headEnd = table.find("</thead>");
        const std::vector<std::string> names = fields(table.substr(0, headEnd), "th");
        std::size_t n = 0;
        for (std::size_t r = table.find("<tr>", headEnd); r != std::string::npos;
             r = table.find("<tr>", r + 1), ++n) {
            const std::vector<std::string> v =
                fields(std::string_view(table).substr(r, table.find("</tr>", r) - r), "td");
            if (n == rows.size()) rows.emplace_back();
            std::map<std::string, std::string>& row = rows[n];
            for (std::size_t i = 0; i < v.size() && i < names.size(); ++i) {
                // A repeated field must say the same in every table.
                const auto [at, added] = row.emplace(names[i], v[i]);
                if (!added && at->second != v[i]) at->second = "mismatch: " + v[i];
            }
        }
    }
    return rows;
}

// The number of header cells of each summary table.
std::vector<std::size_t> summaryTableWidths(const std::string& html) {
    std::vector<std::size_t> widths;
    for (std::size_t start = html.find("<table class=\"summary\">"); start != std::string::npos;
         start = html.find("<table class=\"summary\">", start + 1)) {
        const std::size_t end = html.find("</thead>", start);
        std::size_t n = 0;
        for (std::size_t c = html.find("<th>", start); c < end; c = html.find("<th>", c + 1)) ++n;
        widths.push_back(n);
    }
    return widths;
}

double numberIn(const std::string& field) {
    return field.empty() ? -1e300 : std::stod(field);
}

TEST_F(ReportCommandTest, TheSummaryTableIsTheCsvSummaryOfDifmixRun) {
    writeRealisticCases();
    std::string_view models = "td,nkg";
#if defined(RISCOL_DIR) && defined(TREVA_DIR)
    // The batch programs side by side with the others, from one folder as installed.
    const fs::path programs = dir.path() / "bin";
    fs::create_directory(programs);
    fs::create_symlink(fs::path(RISCOL_DIR) / "riscol", programs / "riscol");
    fs::create_symlink(fs::path(TREVA_DIR) / "treva", programs / "treva");
    ::setenv("DIFMIX_BATCH_DIR", programs.c_str(), 1);
    models = "td,nkg,riscol,treva";
#endif
    const auto r = runCli(dir.path(), {"report", "--all", "--model", models, "--at", "100,2000",
                                       "--criterion", "30", "-o", "r.html"});
    const auto run = runCli(dir.path(), {"run", "--all", "--model", models, "--at", "100,2000",
                                         "--criterion", "30", "--format", "csv"});
    ::unsetenv("DIFMIX_BATCH_DIR");
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    const auto rows = summaryRows(report("r.html"));
    // NKG refuses the single port: named on standard error, its row says so.
    EXPECT_THAT(run.err, HasSubstr("case 2: Use NKG for multiple port diffusers"));
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> names = testing::csvFields(line.substr(0, line.size() - 1));
    std::size_t n = 0;
    for (; std::getline(lines, line); ++n) {
        ASSERT_LT(n, rows.size());
        const std::vector<std::string> csv = testing::csvFields(line.substr(0, line.size() - 1));
        ASSERT_EQ(csv.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto field = rows[n].find(names[i]);
            // A column left out of the page is empty in every row.
            const std::string shown = field == rows[n].end() ? "" : field->second;
            EXPECT_EQ(shown, csv[i]) << "row " << n + 1 << " " << names[i];
        }
    }
    EXPECT_EQ(n, rows.size());
    EXPECT_EQ(n, 3 * static_cast<std::size_t>(testing::countOf(models, ",") + 1));
    // A printed page holds about eight columns of these numbers: what is wider is cut off.
    const std::string html = report("r.html");
    const std::vector<std::size_t> widths = summaryTableWidths(html);
    EXPECT_GT(widths.size(), 1u);
    for (std::size_t w : widths) EXPECT_LE(w, 8u);
    // The criterion as typed, as its column has it.
    EXPECT_THAT(html, HasSubstr("Criterion: a dilution of 30.</p>"));
}

TEST_F(ReportCommandTest, TheSummaryHasEveryCaseAndModelWithTheRunsNumbers) {
    writeRealisticCases();
    const auto r = runCli(dir.path(), {"report", "--all", "--model", "nkg,td", "--at", "100",
                                       "--criterion", "30", "-o", "r.html"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    const std::string html = report("r.html");
    const auto rows = summaryRows(html);
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const std::string number = std::to_string(i / 2 + 1);
        ASSERT_EQ(row.at("case"), number);
        ASSERT_EQ(row.at("model"), i % 2 ? "td" : "nkg");  // in the --model order
        // The same case run alone gives the same values, to the last digit.
        const auto run = runCli(
            dir.path(), {"run", "--case", number, "--model", row.at("model"), "--format", "json"});
        const nlohmann::json c = nlohmann::json::parse(run.out).at(0);
        EXPECT_EQ(numberIn(row.at("pdep[m]")), c["inputs"]["pdep"]["value"].get<double>());
        if (row.at("model") == "td") {
            ASSERT_EQ(row.at("status"), c["status"].get<std::string>());
            // Each event is where a printed row says it happened.
            int events = 0;
            for (const nlohmann::json& printed : c["rows"])
                for (const nlohmann::json& e : printed["events"]) {
                    const std::string text = e.get<std::string>();
                    const std::string key = text.find("trap") != std::string::npos      ? "trap"
                                            : text.find("overlap") != std::string::npos ? "overlap"
                                            : text.find("merg") != std::string::npos    ? "merging"
                                                                                        : "";
                    if (key.empty()) continue;
                    const std::string at = "events." + key;
                    const nlohmann::json& v = printed["values"];
                    EXPECT_EQ(numberIn(row.at(at + ".depth[m]")), v["pdep"].get<double>()) << at;
                    EXPECT_EQ(numberIn(row.at(at + ".x[m]")), v["x"].get<double>()) << at;
                    EXPECT_EQ(numberIn(row.at(at + ".dilution")), v["dil"].get<double>()) << at;
                    ++events;
                }
            EXPECT_GE(events, 1) << "case " << number;
            if (c["farField"].is_object()) {
                EXPECT_EQ(numberIn(row.at("farFieldStart.x[m]")),
                          c["farField"]["start"].get<double>());
            }
            continue;
        }
        if (c["status"] != "ran") {
            EXPECT_EQ(row.at("status"), "refused");
            EXPECT_THAT(row.at("reason"), HasSubstr("Use NKG for multiple port diffusers"));
            EXPECT_EQ(row.at("criterion met"), "not run");
            continue;
        }
        const nlohmann::json& res = c["results"];
        for (const char* name : {"ze", "he", "zm", "xi", "Sm", "Sfa"})
            EXPECT_EQ(numberIn(row.at(std::string("nkg.") + name +
                                      (std::string_view(name).starts_with("S") ? "" : "[m]"))),
                      res[name].get<double>())
                << "case " << number << " " << name;
        EXPECT_EQ(row.at("nkg.regime"), c["regime"].get<std::string>());
        // NKG's flux-average dilution holds from the end of the mixing region on: a criterion
        // below it is met there.
        ASSERT_GT(res["Sfa"].get<double>(), 30);
        EXPECT_EQ(row.at("criterion.distance[m]"), row.at("nkg.xi[m]"));
        EXPECT_EQ(row.at("criterion met"), "met at " + row.at("nkg.xi[m]") + " m");
    }
    // 100 m is the first distance of NKG's far-field table on case 1: the far field solved at
    // 100 m gives that row's dilution.
    const auto run =
        runCli(dir.path(), {"run", "--case", "1", "--model", "nkg", "--format", "json"});
    const nlohmann::json parsed = nlohmann::json::parse(run.out);
    const nlohmann::json& first = parsed.at(0)["farField"]["rows"][0];
    ASSERT_EQ(first["distance"].get<double>(), 100);
    EXPECT_EQ(rows[0].at("at.100.region"), "far");
    EXPECT_NEAR(numberIn(rows[0].at("at.100.dilution43")), first["dilution43"].get<double>(),
                1e-9 * first["dilution43"].get<double>());
    EXPECT_NEAR(numberIn(rows[0].at("at.100.dilutionEddy")), first["dilutionConst"].get<double>(),
                1e-9 * first["dilutionConst"].get<double>());
    // Three cases: the figure across them, an SVG of its own.
    const std::size_t across = html.find("<figure class=\"across\">");
    ASSERT_NE(across, std::string::npos);
    const std::size_t svg = html.find("<svg", across);
    const std::size_t end = html.find("</svg>", svg) + 6;
    EXPECT_TRUE(checkXml(std::string_view(html).substr(svg, end - svg)).wellFormed);
}

TEST_F(ReportCommandTest, AMissingBatchProgramIsNamedAndItsRowsSaySo) {
    writeRealisticCases();
    const fs::path nowhere = dir.path() / "no-programs";
    ::setenv("DIFMIX_BATCH_DIR", nowhere.c_str(), 1);
    const auto r = runCli(dir.path(), {"report", "--all", "--model", "riscol,td", "-o", "r.html"});
    ::unsetenv("DIFMIX_BATCH_DIR");
    EXPECT_EQ(r.status, kFailureExit);
    EXPECT_EQ(r.err, "difmix: no riscol program at " + (nowhere / "riscol").string() + "\n");
    const auto rows = summaryRows(report("r.html"));
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        EXPECT_EQ(rows[i].at("model"), "riscol");
        EXPECT_EQ(rows[i].at("status"), "refused");
        // A case kept from the program for its port count says why; the others name the
        // missing program.
        EXPECT_THAT(rows[i].at("reason"),
                    ::testing::AnyOf(HasSubstr("no riscol program at"), HasSubstr("whole number")));
        EXPECT_EQ(rows[i + 1].at("model"), "td");
        EXPECT_EQ(rows[i + 1].at("status"), "ran");
    }
}

TEST_F(ReportCommandTest, ThreeCasesTwoModelsShowWhatTheRunsGive) {
    writeRealisticCases();
    const auto r = runCli(dir.path(), {"report", "--all", "--model", "td,nkg", "-o", "r.html"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string html = report("r.html");
    EXPECT_EQ(checkerSays({"html", (dir.path() / "r.html").string(), "3"}), "");

    int compared = 0;
    for (int n = 1; n <= 3; ++n) {
        for (const auto& [model, key] : {std::pair{"TD", "td"}, std::pair{"NKG", "nkg"}}) {
            const std::string section = modelSection(html, n, model);
            ASSERT_FALSE(section.empty()) << "case " << n << " " << model;
            const std::string number = std::to_string(n);
            const auto run = runCli(dir.path(), {"run", "--case", number, "--model", key});
            const std::vector<std::string> expected = runDilutions(run.out);
            EXPECT_EQ(reportDilutions(section), expected) << "case " << n << " " << model;
            compared += expected.empty() ? 0 : 1;
            // A figure for each run, none for a refusal.
            const bool refused = section.find("<b>Refused:</b>") != std::string::npos;
            EXPECT_EQ(section.find("<svg") != std::string::npos, !refused) << n << model;
        }
    }
    EXPECT_GE(compared, 4);  // the far field ran in most of them
    // The single port is refused by NKG with the sheet's words, also among the case's notes.
    EXPECT_THAT(modelSection(html, 2, "NKG"), HasSubstr("Use NKG for multiple port diffusers"));
    EXPECT_THAT(html, HasSubstr("<li>NKG: Use NKG for multiple port diffusers</li>"));
    // Typed and derived cells are told apart: np typed (as its text), q derived from qt and np
    // (0.5 m3/s over 20 ports).
    EXPECT_THAT(html, HasSubstr("<td>np</td><td># ports</td><td class=\"num typed\">20.0000</td>"
                                "<td></td><td class=\"typed\">typed</td>"));
    EXPECT_THAT(html, HasSubstr("<td>q</td><td>port flow</td><td class=\"num\">0.02500</td>"
                                "<td>m3/s</td><td>derived</td>"));
    // Case 3 starts its far field at the maximum rise: said in words.
    EXPECT_THAT(html, HasSubstr("TD farfield predictions begin at plume maximum rise."));
}

TEST_F(ReportCommandTest, HostileTitlesAndTextsAppearAsText) {
    writeRealisticCases("<script>x</script> & \"q\" 'a' 20\xF8");
    const auto r = runCli(dir.path(), {"report", "--case", "1", "--title",
                                       "<b>R&D</b> \"study\" caf\xC3\xA9", "-o", "r.html"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    const std::string html = report("r.html");
    EXPECT_THAT(html, Not(HasSubstr("<script")));
    EXPECT_THAT(html, Not(HasSubstr("<b>R&")));
    EXPECT_THAT(html, HasSubstr("<h1>&lt;b&gt;R&amp;D&lt;/b&gt; &quot;study&quot; caf\u00e9</h1>"));
    EXPECT_THAT(html, HasSubstr("Case 1: &lt;script&gt;x&lt;/script&gt; &amp; &quot;q&quot; "
                                "&#39;a&#39; 20\u00b0</h2>"));
    // The command itself is shown as typed, quoted for a shell and escaped.
    EXPECT_THAT(html,
                HasSubstr("<code>difmix report --case 1 --title &#39;&lt;b&gt;R&amp;D&lt;/b&gt; "
                          "&quot;study&quot; caf\u00e9&#39; -o r.html</code>"));
    EXPECT_EQ(checkerSays({"html", (dir.path() / "r.html").string(), "1"}), "");
}

TEST_F(ReportCommandTest, TheSameEpochGivesTheSameBytes) {
    writeRealisticCases();
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    // The same command twice, on worker threads that finish in any order.
    const auto a =
        runCli(dir.path(), {"report", "--model", "nkg,td", "--jobs", "3", "-o", "r.html"});
    const std::string first = report("r.html");
    const auto b =
        runCli(dir.path(), {"report", "--model", "nkg,td", "--jobs", "3", "-o", "r.html"});
    ::unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(a.status, kSuccessExit) << a.err;
    ASSERT_EQ(b.status, kSuccessExit) << b.err;
    // 1700000000 s after 1970 is 14 November 2023, 22:13:20 UTC.
    EXPECT_THAT(first, HasSubstr("<dd>2023-11-14 22:13 UTC</dd>"));
    EXPECT_TRUE(report("r.html") == first);
}

TEST_F(ReportCommandTest, MistakesLeaveNoReport) {
    writeRealisticCases();
    const std::string before = readBytes(var());
    struct Case {
        std::vector<std::string_view> args;
        std::string_view message;
    };
    const Case cases[] = {
        {{"report"}, "difmix report: no -o given; usage: difmix report"},
        {{"report", "--model", "td,xyz", "-o", "r.html"},
         "difmix report: --model: \"xyz\" is not a model (td, nkg, riscol, treva)"},
        {{"report", "--model", "td,td", "-o", "r.html"}, "--model names \"td\" twice"},
        {{"report", "--case", "9", "-o", "r.html"}, "difmix: "},
        {{"report", "missing.var", "-o", "r.html"}, "missing.var"},
        {{"report", "--jobs", "0", "-o", "r.html"}, "--jobs needs a number 1..256"},
        {{"report", "--at", "100,-5", "-o", "r.html"}, "--at: \"-5\" is negative"},
        {{"report", "--at", "100[km]", "-o", "r.html"}, "--at: \"100[km]\" has no length unit"},
        {{"report", "--criterion", "1", "-o", "r.html"}, "--criterion needs a dilution above 1"},
        {{"report", "--by", "zzz", "-o", "r.html"}, "--by zzz: no cell of that name"},
        {{"report", "-o", "kqzstuff.var"}, "cannot write the report to kqzstuff.var: it is a case"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        CommandIo io{dir.path(), out, err};
        EXPECT_EQ(runCommandLine(c.args, io), kFailureExit) << c.message;
        EXPECT_THAT(err.str(), HasSubstr(c.message));
        EXPECT_EQ(testing::countOf(err.str(), "\n"), 1) << err.str();
        EXPECT_FALSE(fs::exists(dir.path() / "r.html")) << c.message;
    }
    EXPECT_TRUE(readBytes(var()) == before);
}

}  // namespace
}  // namespace difmix::cli
