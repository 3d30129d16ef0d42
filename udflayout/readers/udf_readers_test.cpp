// Cases written from the one UDF layout, read back by RISCOL's and TREVA's readers: both must
// find every field where the writer put it, the optional line when flag 3 announces it, the
// effluent density in place of the salinity, and the next case where it starts.
#include <gtest/gtest.h>

#include <sstream>

#include "riscol/udf_reader.h"
#include "treva/case_reader.h"
#include "udflayout/udf_layout.h"

namespace {

using udflayout::AmbientTexts;
using udflayout::CaseTexts;

// A case as DIFMIX would hand over its cell texts: integers typed without a point, an
// empty cell (a), and the SGs formatted F10.5 by the writer's caller.
CaseTexts outfallCase() {
    CaseTexts k;
    k.title = "OUTFALL B, SUMMER";
    k.densityFlag = 1;
    k.farFieldStart = 2;
    k.ifrq = 3;
    k.ho = "1.5";
    k.qt = "0.25";
    k.np = "4";
    k.dia = "0.15";
    k.vang = "90";
    k.pdep = "50";
    k.conc = "1e6";
    k.uw = "0.1";
    k.hang = "135";
    k.spc = "2.5";
    k.s = "0";
    k.t = "20";
    k.effluentSg = "0.99823";
    k.heavierThanAmbient = false;
    k.ambient = {{"0", "30", "20", "0.05", "1.02099", "0"},
                 {"25.0", "32.5", "15", "0.1", "1.02442", "0"},
                 {"50", "34", "10.", "0.2", "1.02635", "0"}};
    return k;
}

TEST(UdfLayoutReaders, BothReadersFindEveryFieldOfAWrittenCase) {
    const std::string text = udflayout::caseText(outfallCase());

    std::istringstream riscolIn(text);
    riscol::UdfReader riscolReader(riscolIn);
    const riscol::ReadResult r = riscolReader.next();
    ASSERT_EQ(r.status, riscol::ReadStatus::Case);
    const riscol::UdfCase& rc = r.udfCase;
    EXPECT_EQ(rc.id.substr(0, 18), "OUTFALL B, SUMMER ");
    EXPECT_EQ(rc.flags, (std::array<int, 8>{}));
    EXPECT_EQ(rc.q, 0.25f);
    EXPECT_EQ(rc.np, 4);
    EXPECT_EQ(rc.dia, 0.15f);
    EXPECT_EQ(rc.angle, 90.0f);
    EXPECT_EQ(rc.depth, 50.0f);
    EXPECT_EQ(rc.space, 2.5f);
    EXPECT_TRUE(rc.printIntervalDefault);
    EXPECT_EQ(rc.si, 0.0f);
    EXPECT_EQ(rc.ti, 20.0f);
    ASSERT_EQ(rc.ambient.lines.size(), 3u);
    EXPECT_EQ(rc.ambient.lines[1].depth, 25.0f);
    EXPECT_EQ(rc.ambient.lines[1].salinity, 32.5f);
    EXPECT_EQ(rc.ambient.lines[1].temperature, 15.0f);
    EXPECT_EQ(riscolReader.next().status, riscol::ReadStatus::End);

    std::istringstream trevaIn(text);
    const treva::ReadResult t = treva::readCase(trevaIn);
    ASSERT_EQ(t.status, treva::ReadStatus::Ok);
    const treva::TrevaCase& tc = t.kase;
    EXPECT_EQ(tc.id, rc.id);
    EXPECT_EQ(tc.qt, 0.25f);
    EXPECT_EQ(tc.np, 4);
    EXPECT_EQ(tc.vang, 90.0f);
    EXPECT_EQ(tc.pdep, 50.0f);
    EXPECT_EQ(tc.uw, 0.1f);
    EXPECT_EQ(tc.hang, 135.0f);
    EXPECT_EQ(tc.space, 2.5f);
    EXPECT_EQ(tc.nl, 3);
    EXPECT_EQ(tc.t, 20.0f);
    ASSERT_EQ(tc.ambient.size(), 3u);
    EXPECT_EQ(tc.ambient[2].salinity, 34.0f);
    EXPECT_EQ(tc.ambient[2].temperature, 10.0f);
    EXPECT_EQ(tc.ambient[2].current, 0.2f);  // the fourth field, which RISCOL does not read
    EXPECT_EQ(treva::readCase(trevaIn).status, treva::ReadStatus::EndOfFile);
}

TEST(UdfLayoutReaders, DensitiesWithoutTemperatureTravelAsSpecificGravities) {
    CaseTexts k = outfallCase();
    k.t = "";  // the effluent given by its density: SG in the salinity field, t reads 0
    k.effluentSg = "1.00250";
    k.ambient[0].salinity = "";  // the line's SG goes where its salinity would be
    k.ambient[0].temperature = "";
    const std::string text = udflayout::caseText(k);

    std::istringstream riscolIn(text);
    const riscol::ReadResult r = riscol::UdfReader(riscolIn).next();
    ASSERT_EQ(r.status, riscol::ReadStatus::Case);
    EXPECT_EQ(r.udfCase.si, 1.0025f);
    EXPECT_EQ(r.udfCase.ti, 0.0f);
    EXPECT_EQ(r.udfCase.ambient.lines[0].salinity, 1.02099f);
    EXPECT_EQ(r.udfCase.ambient.lines[0].temperature, 0.0f);

    std::istringstream trevaIn(text);
    const treva::ReadResult t = treva::readCase(trevaIn);
    ASSERT_EQ(t.status, treva::ReadStatus::Ok);
    EXPECT_EQ(t.kase.s, 1.0025f);
    EXPECT_EQ(t.kase.t, 0.0f);
    EXPECT_EQ(t.kase.ambient[0].salinity, 1.02099f);
    EXPECT_EQ(t.kase.ambient[0].current, 0.05f);
}

TEST(UdfLayoutReaders, TheOptionalLineIsReadWhenFlagThreeAnnouncesIt) {
    CaseTexts first = outfallCase();
    first.flags[2] = 1;
    first.optional.emplace();
    namespace o = udflayout::optional;
    (*first.optional)[o::kReal1] = "5.5";  // RISCOL's printout interval
    (*first.optional)[o::kReal2] = "1.2";  // TREVA's SA/SM
    (*first.optional)[o::kReal3] = "0.5";  // TREVA's step
    CaseTexts second = outfallCase();
    second.title = "SECOND";
    const std::string text = udflayout::caseText(first) + udflayout::caseText(second);

    std::istringstream riscolIn(text);
    riscol::UdfReader riscolReader(riscolIn);
    const riscol::ReadResult r = riscolReader.next();
    ASSERT_EQ(r.status, riscol::ReadStatus::Case);
    EXPECT_EQ(r.udfCase.printInterval, 5.5f);
    EXPECT_FALSE(r.udfCase.printIntervalDefault);
    const riscol::ReadResult r2 = riscolReader.next();
    ASSERT_EQ(r2.status, riscol::ReadStatus::Case);
    EXPECT_EQ(r2.udfCase.id.substr(0, 7), "SECOND ");

    std::istringstream trevaIn(text);
    const treva::ReadResult t = treva::readCase(trevaIn);
    ASSERT_EQ(t.status, treva::ReadStatus::Ok);
    EXPECT_EQ(t.kase.saSm, 1.2f);
    EXPECT_EQ(t.kase.step, 0.5f);
    const treva::ReadResult t2 = treva::readCase(trevaIn);
    ASSERT_EQ(t2.status, treva::ReadStatus::Ok);
    EXPECT_EQ(t2.kase.id.substr(0, 7), "SECOND ");
}

TEST(UdfLayoutReaders, ANineDigitIntegerShiftsTheColumnsForBothReaders) {
    // " 123456789." is 11 columns: np's field starts one column late, so columns 11-20 hold
    // the point of qt and nine blanks, which I10 does not read.
    CaseTexts k = outfallCase();
    k.qt = "123456789";
    std::istringstream riscolIn(udflayout::caseText(k));
    const riscol::ReadResult r = riscol::UdfReader(riscolIn).next();
    ASSERT_EQ(r.status, riscol::ReadStatus::Skipped);
    ASSERT_GE(r.message.size(), 2u);
    EXPECT_EQ(r.message[1],
              " LINE  3 OF THE CASE, COLUMNS 11-20: \".         \" IS NOT A WHOLE NUMBER.");

    std::istringstream trevaIn(udflayout::caseText(k));
    EXPECT_EQ(treva::readCase(trevaIn).status, treva::ReadStatus::ConversionError);
}

}  // namespace
