// The figure across cases: the axis chosen, the points equal to the summary's values, and the
// files it is drawn into valid.
#include "difmix/cli/summary_plot.h"

#include <gtest/gtest.h>

#include "difmix/cli/xml_check_test_support.h"
#include "difmix/plot/figure_book.h"
#include "testing/temp_dir.h"

namespace difmix::cli {
namespace {

namespace fs = std::filesystem;

// Exercises the choice of axis, the collecting of points and the drawing, on summaries written by
// hand instead of model runs. The fixture cases() feeds each test of the series and of the files,
// so a number changed there also changes what those tests must expect. Its values differ between
// neighbouring fields and events, which makes a value taken from the wrong place show up. The last
// test draws one series in three formats and reads the files back from a temporary folder.
TEST(SummaryPlot, ChoosesTheInputThatVaries) {
    const std::vector<InputValues> inputs = {
        {"pdep", "m", {30, 30, 30}},
        {"qt", "m3/s", {0.5, 1, std::nullopt}},  // doubles: the most, relative to its size
        {"uw", "m/s", {0.1, 0.12, 0.11}},
    };
    // The spreads are 0 for pdep, 0.5 for qt and about 0.17 for uw, so index 1 wins; the missing
    // third value of qt is passed over.
    EXPECT_EQ(std::get<std::size_t>(chooseByInput(inputs, std::nullopt)), 1u);
    // A named cell is taken although qt spreads more.
    EXPECT_EQ(std::get<std::size_t>(chooseByInput(inputs, "uw")), 2u);
    EXPECT_EQ(std::get<std::string>(chooseByInput(inputs, "pdep")),
              "--by pdep: the cell does not vary among the cases");
    EXPECT_EQ(std::get<std::string>(chooseByInput(inputs, "zz")), "--by zz: no cell of that name");
    // A single constant input must give the message, not index 0 for want of a better one.
    EXPECT_EQ(std::get<std::string>(chooseByInput({inputs[0]}, std::nullopt)),
              "--plot-summary: no input varies among the cases");
}

// Two cases with the same two models: NKG is refused in the first and has values in the second, so
// its line must be created by a case that adds no point.
std::vector<CaseSummaries> cases() {
    auto td = [](double dilution, double trap, double height) {
        ModelSummary m;
        m.model = "td";
        m.status = SummaryStatus::Ran;
        m.dilutionKind = "average";
        m.quotedEvent = "trap";
        // The trap lies 1 below the maximum rise and its dilution is 3 smaller. The expected rise
        // height therefore comes from one event and the quoted dilution from the other.
        m.events.trap = PlumePoint{20, height - 1, 5, trap};
        m.events.maxRise = PlumePoint{18, height, 8, trap + 3};
        // The neighbouring dilution is 1 larger, so reading the wrong field would give 61 in place
        // of 60.
        m.at = {{100, AtRegion::Far, dilution, dilution + 1, {}, {}, ""}};
        return m;
    };
    ModelSummary nkg;
    nkg.model = "nkg";
    nkg.status = SummaryStatus::Ran;
    nkg.dilutionKind = "flux-average";
    nkg.nkg = NkgValues{9, 4, 6, 30, 70, 80.5, 'B'};
    // The dilution at the distance equals the one at the trap level, so NKG's point is 80.5 with
    // and without a requested distance.
    nkg.at = {{100, AtRegion::Near, 80.5, 80.5, {}, {}, ""}};
    ModelSummary refused = refusedSummary("nkg", "Use NKG for multiple port diffusers", {});
    return {{1, "a", {}, {td(60, 40, 10), refused}}, {2, "b", {}, {td(75, 50, 12), nkg}}};
}

TEST(SummaryPlot, TheSeriesAreTheSummaryValues) {
    const InputValues by{"qt", "m3/s", {0.5, 1}};
    // The request holds one distance, 100, and the criterion 70.
    const plot::SummarySeries at = summarySeries(cases(), {{100}, 70}, by);
    EXPECT_EQ(at.inputName, "qt (m3/s)");
    EXPECT_EQ(at.dilutionWhere, "at 100 m");
    EXPECT_EQ(at.criterion, 70);
    // NKG keeps its line although only one of its two cases yields a point.
    ASSERT_EQ(at.lines.size(), 2u);
    EXPECT_EQ(at.lines[0].model, "td");
    EXPECT_EQ(at.lines[0].input, (std::vector<double>{0.5, 1}));
    EXPECT_EQ(at.lines[0].dilution, (std::vector<double>{60, 75}));    // 4/3 law at 100 m
    EXPECT_EQ(at.lines[0].riseHeight, (std::vector<double>{10, 12}));  // the highest event
    // The refused case has no point; the other gives NKG's.
    EXPECT_EQ(at.lines[1].input, (std::vector<double>{1}));
    EXPECT_EQ(at.lines[1].dilution, (std::vector<double>{80.5}));
    EXPECT_EQ(at.lines[1].riseHeight, (std::vector<double>{9}));
    EXPECT_EQ(at.lines[1].dilutionKind, "flux-average");
    // Without --at: the trap level (TD's quoted event, NKG's Sfa).
    const plot::SummarySeries trap = summarySeries(cases(), {}, by);
    EXPECT_EQ(trap.dilutionWhere, "at the trap level");
    // The same cases without a distance switch TD from 60 and 75 to the trap dilutions 40 and 50.
    EXPECT_EQ(trap.lines[0].dilution, (std::vector<double>{40, 50}));
    EXPECT_EQ(trap.lines[1].dilution, (std::vector<double>{80.5}));
}

TEST(SummaryPlot, LinesRunAlongTheInputAndQuoteTheChosenEvent) {
    // The first case has the larger input: the points go in the input's order, each value
    // staying with its own case.
    std::vector<CaseSummaries> c = cases();
    // Only the second case changes its event, so one line mixes a maximum rise with a trap and
    // shows that the event is looked up for each case.
    c[1].models[0].quotedEvent = "maxRise";  // a far field started at the maximum rise
    const plot::SummarySeries s = summarySeries(c, {}, InputValues{"qt", "m3/s", {2, 1}});
    EXPECT_EQ(s.lines[0].input, (std::vector<double>{1, 2}));
    EXPECT_EQ(s.lines[0].dilution, (std::vector<double>{53, 40}));  // maxRise 50 + 3, trap 40
    // The rise heights have their own list of inputs, which is sorted separately and so needs its
    // own check.
    EXPECT_EQ(s.lines[0].riseInput, (std::vector<double>{1, 2}));
    EXPECT_EQ(s.lines[0].riseHeight, (std::vector<double>{12, 10}));
}

TEST(SummaryPlot, TheFilesAreValid) {
    suite::TempDir dir;
    const plot::SummarySeries series =
        summarySeries(cases(), {{100}, 70}, InputValues{"qt", "m3/s", {0.5, 1}});
    // The file's extension is all that differs between the three requests.
    for (const char* name : {"s.svg", "s.png", "s.pdf"}) {
        plot::FigureRequest request;
        request.file = request.shown = dir / name;
        request.numbered = false;
        auto opened = plot::FigureBook::open(request);
        // This must stop the test on failure, since taking the book out of a variant that holds
        // the message would throw.
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<plot::FigureBook>>(opened))
            << std::get<std::string>(opened);
        auto& book = std::get<std::unique_ptr<plot::FigureBook>>(opened);
        EXPECT_EQ(book->addSummary(series), std::nullopt) << name;
        // Closing comes before the files are read back below, and its own error is checked as
        // well.
        EXPECT_EQ(book->close(), std::nullopt) << name;
    }
    const std::string svg = suite::readFileBytes(dir / "s.svg");
    const XmlCheck xml = checkXml(svg);
    EXPECT_TRUE(xml.wellFormed);
    // Looks for a part of a text, so a label may stand inside a longer one.
    auto hasText = [&](const std::string& t) {
        for (const std::string& s : xml.texts)
            if (s.find(t) != std::string::npos) return true;
        return false;
    };
    // These pieces come from different fields of the series: the place of the dilution, the input
    // with its unit, each model with its kind, and the criterion.
    for (const char* t : {"Dilution at 100 m", "Rise height above the port", "qt (m3/s)",
                          "td (average)", "nkg (flux-average)", "criterion 70"})
        EXPECT_TRUE(hasText(t)) << t;
    // The first eight bytes are the PNG signature; none of them is zero, so comparing with a plain
    // string literal covers them all.
    EXPECT_EQ(suite::readFileBytes(dir / "s.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    const std::string pdf = suite::readFileBytes(dir / "s.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The end marker is looked for as well, since a file cut short could still begin correctly.
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

}  // namespace
}  // namespace difmix::cli
