// `difmix run --plot`: the figure files of a run (well-formed SVG with the panels' titles, PNG
// and PDF by their signatures, a page per case in a PDF), the NKG wastefield, and the paths and
// drivers that cannot be used: one line, status 2, and no file left behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "difmix/cli/cli_test_support.h"
#include "difmix/cli/run_command.h"
#include "difmix/cli/xml_check_test_support.h"
#include "difmix/run/realistic_cases_test_support.h"

namespace difmix::cli {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::readBytes;
using testing::runCli;

// Counts page objects by searching the raw bytes. The mark is 11 characters long, and an 's' after
// it means "/Type /Pages", the node of the page tree, which is no page.
int pdfPages(std::string_view pdf) {
    int pages = 0;
    for (auto p = pdf.find("/Type /Page"); p != std::string_view::npos;
         p = pdf.find("/Type /Page", p + 1))
        if (p + 11 < pdf.size() && pdf[p + 11] != 's') ++pages;
    return pages;
}

// Folders are listed as well as files, with paths relative to `dir`, so a comparison with the
// exact set also shows a stray file in a subfolder.
std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(e.path(), dir).string());
    return names;
}

// Each test starts with a scratch folder that holds only kqzstuff.var, the realistic cases encoded
// one record after the other. The tests compare the folder's whole contents with this starting
// point.
class PlotRunCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string bytes;
        for (difmix::TypedCase& c : realisticCases()) {
            const RecordBytes r = encodeCase(c.cells, c.config, PreviousValues{});
            bytes.append(r.begin(), r.end());
        }
        testing::writeBytes(dir.path() / "kqzstuff.var", bytes);
    }
    fs::path at(std::string_view name) const { return dir.path() / name; }
    testing::ScratchDir dir;
};

// The figure tests rely on checkXml, so it is tried here on its own first.
TEST(XmlCheck, TellsWellFormedFromBroken) {
    EXPECT_TRUE(checkXml("<?xml version=\"1.0\"?><svg a='1'><text>&#x41;&amp;</text><g/></svg>")
                    .wellFormed);
    // Hexadecimal 41 and decimal 66 are the codes of A and B; both references must decode and join
    // into one text.
    EXPECT_EQ(checkXml("<svg><text>&#x41;&#66;</text></svg>").texts,
              std::vector<std::string>{"AB"});
    // In order: crossed tags, an unquoted attribute, an unknown entity, two roots, an ampersand
    // without its semicolon, an element left open and a quote left open.
    for (std::string_view broken :
         {"<svg><g></svg>", "<svg a=1></svg>", "<svg>&bogus;</svg>", "<svg></svg><svg></svg>",
          "<svg><text>a &amp b</text></svg>", "<svg>", "<svg a=\"x></svg>"})
        EXPECT_FALSE(checkXml(broken).wellFormed) << broken;
}

TEST_F(PlotRunCommandTest, SvgIsAFilePerCaseWithThePanelsTitles) {
    // The run without --plot gives the text to compare with. It shares the folder, so the file
    // list below also shows that it wrote nothing.
    const testing::RunResult plain = runCli(dir.path(), {"run"});
    const testing::RunResult r = runCli(dir.path(), {"run", "--plot", "fig.svg"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, plain.out);  // drawing changes nothing of the text
    // With several cases the case number goes before the extension; a run of one case keeps the
    // name as given, as t.svg in the next test does.
    EXPECT_EQ(filesIn(dir.path()),
              (std::set<std::string>{"kqzstuff.var", "fig-1.svg", "fig-2.svg", "fig-3.svg"}));
    const char* titles[] = {"Case 1: 20-port diffuser, stratified current  (TD)",
                            "Case 2: single vertical port, still water  (TD)",
                            "Case 3: 10-port diffuser, typed densities  (TD)"};
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "fig-" + std::to_string(n) + ".svg";
        const XmlCheck xml = checkXml(readBytes(at(name)));
        EXPECT_TRUE(xml.wellFormed) << name;
        for (const char* text :
             {titles[n - 1], "Plume path in the vertical plane", "Dilution against distance",
              "Ambient density profile", "horizontal distance (m)", "depth (m)", "trap level",
              "span of the upper panel"})
            EXPECT_THAT(xml.texts, ::testing::Contains(std::string(text))) << name;
    }
}

TEST_F(PlotRunCommandTest, MarkupAndEscapeCharactersInATitleAreText) {
    // '<' and '&' are markup in SVG, '#' starts an escape sequence in PLplot's text, and bytes
    // beyond ASCII are code page 437 rather than the UTF-8 PLplot expects.
    std::vector<difmix::TypedCase> cases = realisticCases();
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // written in one piece, the 'b' and 'e' of "ber" would become part of \x81.
    cases[0].cells.setTitle(
        "Outfall <A> & #2 \x81"
        "ber");
    // Replaces the file from SetUp with one that has a single case, hence the unnumbered t.svg
    // below.
    const RecordBytes r = encodeCase(cases[0].cells, cases[0].config, PreviousValues{});
    testing::writeBytes(at("kqzstuff.var"), std::string(r.begin(), r.end()));
    ASSERT_EQ(runCli(dir.path(), {"run", "--plot", "t.svg"}).status, kSuccessExit);
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"kqzstuff.var", "t.svg"}));
    const XmlCheck xml = checkXml(readBytes(at("t.svg")));
    EXPECT_TRUE(xml.wellFormed);
    // checkXml hands back decoded text, so '<' and '&' are compared as themselves. The byte 0x81
    // is expected as a question mark, and "#2" must come through whole.
    EXPECT_THAT(xml.texts, ::testing::Contains(std::string("Case 1: Outfall <A> & #2 ?ber  (TD)")));
}

TEST_F(PlotRunCommandTest, PngAndPdfByTheirSignaturesAndAPagePerCase) {
    const std::string png = "\x89PNG\r\n\x1a\n";
    testing::RunResult r = runCli(dir.path(), {"run", "--cases", "2..3", "--plot", "p.png"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    // The numbers are those of the cases, 2 and 3, not a count of the figures drawn.
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"kqzstuff.var", "p-2.png", "p-3.png"}));
    for (const char* name : {"p-2.png", "p-3.png"})
        EXPECT_EQ(readBytes(at(name)).substr(0, 8), png) << name;

    struct Case {
        std::vector<std::string_view> args;
        int pages;
    };
    // A PDF takes all cases in one file, so its name gets no number. The rows write to the same
    // all.pdf: the second must replace three pages with one, and the third must give three again
    // with parallel jobs.
    const Case cases[] = {{{"run", "--plot", "all.pdf"}, 3},
                          {{"run", "--case", "2", "--plot", "all.pdf"}, 1},
                          {{"run", "--jobs", "3", "--plot", "all.pdf"}, 3}};
    for (const Case& c : cases) {
        std::ostringstream out, err;
        CommandIo io{dir.path(), out, err};
        ASSERT_EQ(runCommandLine(c.args, io), kSuccessExit) << err.str();
        const std::string pdf = readBytes(at("all.pdf"));
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << c.pages;
        EXPECT_EQ(pdfPages(pdf), c.pages);
        // The mark has five characters; looking at the last seven allows for a line end of one or
        // two bytes after it.
        EXPECT_THAT(pdf.substr(pdf.size() - 7), HasSubstr("%%EOF"));
    }
}

TEST_F(PlotRunCommandTest, NkgDrawsTheWastefieldOfEachCaseThatRan) {
    // Case 2 has one port, which NKG refuses: no figure, and status 2 as without --plot.
    const testing::RunResult r = runCli(dir.path(), {"run", "--model", "nkg", "--plot", "n.svg"});
    // The refusal of case 2 sets the status but does not stop the figures of the other two.
    EXPECT_EQ(r.status, kFailureExit) << r.err;
    // The third case stays n-3.svg although it is the second figure drawn.
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"kqzstuff.var", "n-1.svg", "n-3.svg"}));
    const XmlCheck xml = checkXml(readBytes(at("n-1.svg")));
    EXPECT_TRUE(xml.wellFormed);
    for (const char* text : {"Wastefield in the vertical plane", "Dilution against distance",
                             "Ambient density profile", "wastefield", "far field starts"})
        EXPECT_THAT(xml.texts, ::testing::Contains(std::string(text)));
}

TEST_F(PlotRunCommandTest, PathsThatCannotBeUsedGiveOneLineAndNoFile) {
    fs::create_directory(at("locked"));
    // Without write permission no file can be created in the folder, while read and execute still
    // let filesIn walk through it.
    fs::permissions(at("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    // A superuser writes into a folder without write permission: that row proves nothing then.
    const bool lockedHolds = ::access(at("locked").c_str(), W_OK) != 0;
    struct Case {
        std::string plot;
        const char* message;
    };
    // The rows are a missing folder, a file used as a folder, a folder without write permission, a
    // place where the system itself refuses new files, an unknown extension and an empty name.
    // Each message is only a part of the expected line.
    const Case cases[] = {
        {"missing/fig.pdf", "cannot write "},
        {"missing/fig.svg", "cannot write "},
        {"kqzstuff.var/fig.png", "Not a directory"},
        {"locked/fig.pdf", "Permission denied"},
        {"/proc/difmix-fig.pdf", "cannot write /proc/difmix-fig.pdf"},
        {"fig.txt", "the name must end in .svg, .png or .pdf"},
        {"", "--plot needs a file name"},
    };
    // Taken after "locked" is made, so that the folder belongs to the expected contents.
    const std::set<std::string> before = filesIn(dir.path());
    for (const Case& c : cases) {
        if (c.plot.starts_with("locked") && !lockedHolds) continue;
        // The empty name is passed on as it is: joined to the scratch folder it would become the
        // path of that folder and no longer test an empty value.
        const std::string path =
            c.plot.starts_with("/") || c.plot.empty() ? c.plot : (dir.path() / c.plot).string();
        const testing::RunResult r = runCli(dir.path(), {"run", "--plot", path});
        EXPECT_EQ(r.status, kFailureExit) << c.plot;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.plot;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.plot << ": " << r.err;
        // Even the text of the cases is absent, so an unusable path must be found before any
        // result is printed.
        EXPECT_EQ(r.out, "") << c.plot;
        EXPECT_EQ(filesIn(dir.path()), before) << c.plot;
    }
    // The loop uses only EXPECT checks, which do not leave the test on failure, so the permissions
    // are given back before the fixture is torn down.
    fs::permissions(at("locked"), fs::perms::owner_all);
}

TEST_F(PlotRunCommandTest, AMissingDriverIsOneLine) {
    // PLplot finds its drivers through PLPLOT_DRV_DIR: an empty folder has none.
    fs::create_directory(at("drivers"));
    ::setenv("PLPLOT_DRV_DIR", at("drivers").c_str(), 1);
    // The variable belongs to the whole process, so it is set only around this run and removed
    // before the checks.
    const testing::RunResult r = runCli(dir.path(), {"run", "--plot", "fig.png"});
    ::unsetenv("PLPLOT_DRV_DIR");
    EXPECT_EQ(r.status, kFailureExit);
    EXPECT_EQ(r.err,
              "difmix: cannot plot: PLplot has no extcairo driver (install "
              "plplot-driver-cairo)\n");
    EXPECT_EQ(r.out, "");
    // "drivers" is the empty folder made above; no figure, not even an empty one, may be left
    // beside it.
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"kqzstuff.var", "drivers"}));
}

}  // namespace
}  // namespace difmix::cli

namespace difmix::cli {
namespace {

TEST_F(PlotRunCommandTest, SummaryFigureAcrossCasesAndAnInputThatDoesNotVary) {
    const auto r = runCli(dir.path(), {"run", "--model", "td,nkg", "--at", "100", "--criterion",
                                       "50", "--plot-summary", "across.svg", "--by", "pdep"});
    // As with --plot, the refusal only sets the status: the summary figure is still written and
    // read below.
    EXPECT_EQ(r.status, kFailureExit) << r.err;  // NKG refuses the single port
    const std::string svg = readBytes(at("across.svg"));
    EXPECT_TRUE(checkXml(svg).wellFormed);
    // The cell pdep must be accepted for --by without complaint, in contrast to echi below.
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("--by")));

    // Every case has echi 100.
    const auto flat = runCli(dir.path(), {"run", "--plot-summary", "flat.svg", "--by", "echi"});
    EXPECT_EQ(flat.status, kFailureExit);
    EXPECT_THAT(flat.err, HasSubstr("--by echi: the cell does not vary among the cases"));
    // A cell with one value in every case gives no axis to plot against, so the run fails and must
    // leave no file.
    EXPECT_FALSE(fs::exists(at("flat.svg")));
}

}  // namespace
}  // namespace difmix::cli
