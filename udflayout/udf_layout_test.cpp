// The UDF layout's own rules: the columns of each line, the fields written from cell texts,
// the lines of a written case, and a field reader that stops where its caller stops.
#include "udflayout/udf_layout.h"

#include <gtest/gtest.h>

#include <istream>
#include <streambuf>
#include <string>

namespace udflayout {
namespace {

TEST(UdfLayout, LinesHaveTheColumnsOfTheirFormats) {
    // Widths summed by hand from the formats: 8I2 + 2X + 4I2 + I10 + F10; F10,I10,5F10;
    // 7F10; F5,2I5,3I2,6F5,2I5; I10,5F10,I3; 6F10.
    EXPECT_EQ(kTitle.width(), 80);
    EXPECT_EQ(kFlags.width(), 16 + 2 + 8 + 10 + 10);
    EXPECT_EQ(kDischarge.width(), 70);
    EXPECT_EQ(kCurrent.width(), 70);
    EXPECT_EQ(kOptional.width(), 61);
    EXPECT_EQ(kEffluent.width(), 63);
    EXPECT_EQ(kAmbient.width(), 60);
    EXPECT_EQ(kOptional.column(optional::kReal1), 22);
    EXPECT_EQ(kOptional.column(optional::kReal2), 27);
    EXPECT_EQ(kOptional.column(optional::kReal3), 32);
    EXPECT_EQ(kOptional.column(optional::kInt4), 57);
    EXPECT_EQ(kFlags.column(flags::kDensityFlag), 19);
}

TEST(UdfLayout, CellFieldFromItsText) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", "       0.0"},
        {"0.25", "      0.25"},
        {"1e-5", "      1e-5"},
        {"2.5E3", "     2.5E3"},
        {"4", "        4."},
        {"-12", "      -12."},
        {"123456789", " 123456789."},  // 9 digits: 11 columns
        {"12345.6789", " 12345.678"},  // only the first 9 characters count
        {"1234567890", " 123456789."},
    };
    for (const auto& c : cases) EXPECT_EQ(cellField(c.text), c.field) << '"' << c.text << '"';
}

TEST(UdfLayout, WritesTheLinesOfACase) {
    CaseTexts k;
    k.title = "T";
    k.densityFlag = 1;
    k.farFieldStart = 3;
    k.reversals = 2;
    k.ifrq = 25;
    k.ho = "";
    k.qt = "1.5";
    k.np = "12";
    k.s = "";
    k.t = "";
    k.effluentSg = "0.99900";
    k.heavierThanAmbient = true;
    k.ambient = {{"10", "", "", "0.1", "1.02500", "0"}};
    const std::vector<std::string> lines = writeCase(k);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "T");
    EXPECT_EQ(lines[1], " 0 0 0 0 0 0 0 0   1 0 3 2        25       0.0");
    EXPECT_EQ(lines[2], "       1.5        12       0.0       0.0       0.0       0.0       0.0");
    EXPECT_EQ(lines[4], "         1   0.99900       0.0   0.99900       0.0       0.0  1");
    EXPECT_EQ(lines[5], "       10.   1.02500       0.0       0.1   1.02500        0.");

    k.farFieldStart.reset();  // no far-field start: its two columns are left out
    k.flags[2] = 1;           // the optional line is promised; without texts it is blank
    const std::vector<std::string> withOptional = writeCase(k);
    ASSERT_EQ(withOptional.size(), 7u);
    EXPECT_EQ(withOptional[1], " 0 0 1 0 0 0 0 0   1 0 2        25       0.0");
    EXPECT_EQ(withOptional[4], std::string(61, ' '));
    EXPECT_EQ(caseText(k).substr(0, 3), "T\r\n");
}

TEST(UdfLayout, FieldReaderReadsOnlyWhatItIsAskedFor) {
    // Junk after the spacing is never looked at; a bad field is named with its columns.
    FieldReader f("       1.0      45.0       2.5 junk junk", kCurrent);
    EXPECT_TRUE(f.readThrough(current::kSpc));
    EXPECT_EQ(f.real(current::kHang), 45.0f);
    EXPECT_EQ(f.real(current::kSpc), 2.5f);

    FieldReader bad("      0.25       4.5", kDischarge);
    EXPECT_FALSE(bad.readThrough(discharge::kPdep));
    ASSERT_TRUE(bad.error());
    EXPECT_EQ(bad.error()->index, discharge::kNp);
    EXPECT_EQ(bad.error()->column, 11);
    EXPECT_EQ(bad.error()->raw, "       4.5");
    EXPECT_EQ(bad.error()->kind, Kind::Integer);
    EXPECT_EQ(bad.real(discharge::kQt), 0.25f);
    EXPECT_EQ(bad.real(discharge::kPdep), 0.0f);  // past the end of the line: blank, 0
}

}  // namespace
}  // namespace udflayout

namespace udflayout {
namespace {

// Hands out its text one byte per refill and counts the refills, going back where asked.
class CountingBuffer : public std::streambuf {
  public:
    explicit CountingBuffer(std::string text) : text_(std::move(text)) {}
    long delivered() const { return delivered_; }

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (next_ >= text_.size()) return traits_type::eof();
        ++delivered_;
        char* at = text_.data() + next_++;
        setg(at, at, at + 1);
        return traits_type::to_int_type(*at);
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        if (dir != std::ios_base::cur || off != 0) return pos_type(off_type(-1));
        return pos_type(static_cast<off_type>(next_ - static_cast<std::size_t>(egptr() - gptr())));
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode) override {
        next_ = static_cast<std::size_t>(static_cast<off_type>(pos));
        setg(nullptr, nullptr, nullptr);
        return pos;
    }

  private:
    std::string text_;
    std::size_t next_ = 0;
    long delivered_ = 0;
};

TEST(UdfLayout, BlankLinesBeforeAStrayLineAreLookedOverOnce) {
    // 20,000 blank lines and then one line that is no case: a reader takes the blank lines
    // five at a time as phantom cases. Asking before each whether only blank lines are left
    // must not read the whole run again each time (4,000 looks over 20 KB would be 40 MB).
    const std::string text = std::string(20000, '\n') + "x\n";
    CountingBuffer buffer(text);
    std::istream in(&buffer);
    int cases = 0;
    while (!onlyBlankLinesLeft(in) && cases < 10000) {
        std::string line;
        for (int i = 0; i < 5 && std::getline(in, line); ++i) {
        }
        ++cases;
    }
    EXPECT_EQ(cases, 4001);  // 4,000 of blank lines and the stray line's
    EXPECT_LT(buffer.delivered(), 3 * static_cast<long>(text.size()));
}

}  // namespace
}  // namespace udflayout
