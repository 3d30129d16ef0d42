// One case of `difmix run` with its mixing-zone results: the derived table and the TD path kept
// in the result, and the figure's series still collected beside them.
#include "difmix/cli/run_case.h"

#include <gtest/gtest.h>

#include "difmix/run/realistic_cases_test_support.h"

// GCC 12 takes the empty optional request of CaseRunInput for an uninitialised vector.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace difmix::cli {
namespace {

CaseRunOutput runRealistic(std::size_t which, CliModel model, bool plot,
                           const std::optional<SummaryRequest>& summary) {
    const std::vector<difmix::TypedCase> cases = realisticCases();
    const RecordBytes record =
        encodeCase(cases[which].cells, cases[which].config, PreviousValues{});
    CaseRunInput in;
    in.record = &record;
    in.model = model;
    in.columns = CellSet{kPdep, kQt};
    in.plot = plot;
    in.summary = summary;
    AnswerDialogue dialogue;
    return runCase(in, dialogue);
}

TEST(RunCaseSummary, TdKeepsItsPathBesideTheFigureAndSummarisesFromIt) {
    // First pass: the path alone (kept whole for a distance), to pick a distance halfway
    // between two steps.
    const CaseRunOutput probe = runRealistic(0, CliModel::Td, false, SummaryRequest{{1e9}, {}});
    ASSERT_TRUE(probe.path && probe.table && probe.summary);
    const std::vector<TdPathStep>& steps = probe.path->steps();
    ASSERT_GT(steps.size(), 4u);
    // Without a distance or a criterion only the last step is kept, and the events.
    const CaseRunOutput bare = runRealistic(0, CliModel::Td, false, SummaryRequest{});
    ASSERT_TRUE(bare.path && bare.path->last());
    EXPECT_TRUE(bare.path->steps().empty());
    EXPECT_EQ(bare.path->last()->x, steps.back().x);
    EXPECT_EQ(bare.summary->events.stop->x, probe.summary->events.stop->x);
    const TdPathStep& a = steps[2];
    const TdPathStep& b = steps[3];
    ASSERT_LT(a.x, b.x);
    const double mid = (a.x + b.x) / 2;

    const CaseRunOutput out = runRealistic(0, CliModel::Td, true, SummaryRequest{{mid}, {}});
    ASSERT_TRUE(out.series) << "the figure's collector still sees every step";
    EXPECT_EQ(out.series->path.size(), out.path->steps().size());
    EXPECT_EQ(out.table->title(), "20-port diffuser, stratified current");
    const ModelSummary& s = *out.summary;
    EXPECT_EQ(s.model, "td");
    EXPECT_EQ(s.status, SummaryStatus::Ran);
    ASSERT_TRUE(out.path->events().trap && s.events.trap);
    EXPECT_EQ(s.events.trap->x, out.path->events().trap->x);
    ASSERT_EQ(s.at.size(), 1u);
    EXPECT_EQ(s.at[0].region, AtRegion::Near);
    // Halfway in distance: the mean of the two steps' dilutions.
    ASSERT_TRUE(s.at[0].dilution43);
    EXPECT_NEAR(*s.at[0].dilution43, (a.dilution + b.dilution) / 2, 1e-9 * b.dilution);
}

TEST(RunCaseSummary, NothingKeptUnlessAskedAndDeriveOnlyRunsNoModel) {
    const CaseRunOutput plain = runRealistic(1, CliModel::Td, false, std::nullopt);
    EXPECT_FALSE(plain.table || plain.path || plain.summary);
    EXPECT_TRUE(plain.result);

    const std::vector<difmix::TypedCase> cases = realisticCases();
    const RecordBytes record = encodeCase(cases[1].cells, cases[1].config, PreviousValues{});
    CaseRunInput in;
    in.record = &record;
    in.runModel = false;
    in.keepDerived = true;
    AnswerDialogue dialogue;
    const CaseRunOutput derived = runCase(in, dialogue);
    ASSERT_TRUE(derived.table);
    EXPECT_TRUE(derived.text.empty());
    EXPECT_FALSE(derived.result || derived.nkg || derived.summary);
}

TEST(RunCaseSummary, NkgSummaryNamesItsModel) {
    const CaseRunOutput out = runRealistic(0, CliModel::Nkg, false, SummaryRequest{});
    ASSERT_TRUE(out.summary);
    EXPECT_EQ(out.summary->model, "nkg");
    EXPECT_FALSE(out.path);
    if (out.refused) {
        EXPECT_EQ(out.summary->status, SummaryStatus::Refused);
        ASSERT_TRUE(out.summary->reason);
    } else {
        ASSERT_TRUE(out.summary->nkg);
        EXPECT_EQ(out.summary->nkg->Sfa, out.nkg->result.Sfa);
    }
}

}  // namespace
}  // namespace difmix::cli
