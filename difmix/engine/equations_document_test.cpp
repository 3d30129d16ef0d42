// The equations document against the catalogue it is made from: every cell's search key finds
// that cell's block, and every block lists exactly the cell's alternatives; the line reader
// takes any bytes.
#include "difmix/engine/equations_document.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "difmix/engine/catalogue.h"

namespace difmix {
namespace {

// The block the help would list for `key`: from the first line containing it up to the line
// that ends the block; empty when the key is missing or only on the last line.
std::vector<std::string> blockFor(const std::vector<std::string>& lines, const std::string& key) {
    std::vector<std::string> block;
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find(key) == std::string::npos) ++i;
    if (i + 1 >= lines.size()) return block;
    for (; i < lines.size() && !endsBlock(lines[i]); ++i) block.push_back(lines[i]);
    return block;
}

std::vector<std::string> tokens(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : std::string(text) + " ") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

std::string trimmedName(int cell) {
    const std::string_view n = kCatalogue[cell].shortName;
    return std::string(n.substr(n.find_first_not_of(' ')));
}

TEST(EquationsDocument, SearchKeys) {
    struct Case {
        CellNo cell;
        const char* key;
    };
    const Case cases[] = {
        {kQt, "qt  ="},
        {kQ, "q   ="},
        {kPdep, "pdep="},
        {kDia, "dia ="},
        {kBflu, "bflux="},
        {kN, "N   ="},
        {depthCell(1), "d1.."},
        {depthCell(3), "d1.."},
        {depthCell(9), "d1.."},
        {depthCell(10), "dnx ="},
        {currentCell(5), "ua1.."},
        {currentCell(10), "uax ="},
        {densityCell(1), "da1 ="},
        {densityCell(2), "da2.."},
        {densityCell(9), "da2.."},
        {densityCell(10), "dax ="},
        {salinityCell(10), "sa1.."},
        {tempCell(1), "ta1.."},
        {concCell(4), "ca4 ="},
        {kHalt, "halt="},
    };
    for (const Case& c : cases) EXPECT_EQ(searchKey(c.cell), c.key) << int(c.cell);
}

TEST(EquationsDocument, EveryCellsKeyFindsItsOwnBlock) {
    const std::vector<std::string> lines = equationsDocumentLines();
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        const std::vector<std::string> block = blockFor(lines, searchKey(cell));
        ASSERT_FALSE(block.empty()) << "cell " << c << " key \"" << searchKey(cell) << "\"";
        const auto alternatives = alternativesOf(cell);
        // The block lists exactly the cell's alternatives, by the numbers the notes give.
        std::vector<std::string> numbers;
        for (const std::string& line : block)
            if (line.rfind("  Eqn ", 0) == 0) numbers.push_back(line.substr(6, 2));
        ASSERT_EQ(numbers.size(), alternatives.size()) << "cell " << c;
        for (std::size_t i = 0; i < alternatives.size(); ++i) {
            const int n = alternatives[i].number + 1;
            EXPECT_EQ(numbers[i], (n < 10 ? " " : "") + std::to_string(n)) << "cell " << c;
        }
        if (alternatives.empty()) {
            EXPECT_NE(block.at(1).find("Typed only"), std::string::npos) << "cell " << c;
        }
        // The block starts with the key: it is the cell's own header, not a mention elsewhere.
        EXPECT_EQ(block.front().rfind(searchKey(cell), 0), 0u) << block.front();
    }
}

TEST(EquationsDocument, LinesFitTheHelpScreen) {
    for (const std::string& line : equationsDocumentLines()) {
        EXPECT_LE(line.size(), kEquationLineLength) << line;
        for (char ch : line) EXPECT_TRUE(ch >= ' ' && ch <= '~') << line;
    }
    const std::string text = equationsDocument();
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(EquationsDocument, BlockShowsFormulaChecksAndInputs) {
    // Alternative 0 of q: q = qt / np, refused for np < 1.
    const std::vector<std::string> block = blockFor(equationsDocumentLines(), "q   =");
    ASSERT_GE(block.size(), 4u);
    EXPECT_EQ(block[0], "q   = port flow (m3/s)");
    EXPECT_EQ(block[1], "  Eqn  1  q := qt / np");
    EXPECT_EQ(block[2], "          fails if np < 1");
    EXPECT_EQ(block[3], "          from qt, np");
    // A bracket-row alternative of the shared depth list says which row it solves for.
    const std::vector<std::string> depths = blockFor(equationsDocumentLines(), "d1..");
    std::string all;
    for (const std::string& l : depths) all += l + "\n";
    EXPECT_NE(all.find("  Eqn  1  d(up) := "), std::string::npos) << all;
    EXPECT_NE(all.find("only for the row below the port"), std::string::npos) << all;
}

// Each formula text reads the cells its alternative needs, and no other cell but the target.
TEST(EquationsDocument, FormulaTextsNameTheirInputs) {
    std::set<std::string> cellNames;
    for (int c = kFirstCell; c <= kLastCell; ++c) cellNames.insert(trimmedName(c));
    const std::map<InputRef, std::string> symbols = {
        {kDepthAbove, "d up"},       {kDepthBelow, "d dn"},        {kDensityAbove, "da up"},
        {kDensityBelow, "da dn"},    {kCurrentAbove, "ua up"},     {kCurrentBelow, "ua dn"},
        {kSameRowDensity, "da row"}, {kSameRowSalinity, "sa row"}, {kSameRowTemperature, "ta row"},
    };
    int checked = 0;
    for (const CatalogueList& list : catalogueLists()) {
        for (const Alternative& a : list.alternatives) {
            const std::string where = "cell " + std::to_string(list.first) + " alternative " +
                                      std::to_string(a.number) + ": " + std::string(a.text);
            ASSERT_FALSE(a.text.empty()) << where;
            if (a.formula == nullptr) continue;  // a mark-pending text is prose
            std::string joined;
            for (const std::string& t : tokens(a.text)) joined += " " + t;
            joined += " ";
            std::set<std::string> named;
            for (InputRef r : a.inputs) {
                if (r == 0) break;
                const std::string word = r <= kLastCell ? trimmedName(r) : symbols.at(r);
                EXPECT_NE(joined.find(" " + word + " "), std::string::npos) << where;
                if (r <= kLastCell) named.insert(word);
            }
            const std::string target = trimmedName(list.first);
            for (const std::string& t : tokens(a.text))
                if (cellNames.count(t) != 0 && t != target) {
                    EXPECT_EQ(named.count(t), 1u) << where << " mentions " << t;
                }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST(EquationsDocument, LineReaderTakesAnyBytes) {
    struct Case {
        std::string input;
        std::vector<std::string> lines;
    };
    const std::string longLine(100, 'x');
    const Case cases[] = {
        {"abc\r\ndef\n", {"abc", "def"}},
        {"abc", {"abc"}},
        {"\n\r\n", {"", ""}},
        {"a\rb\n", {"a\rb"}},
        {longLine + "\r\nnext\n", {std::string(80, 'x'), "next"}},
        {std::string(80, 'y') + "\r\n", {std::string(80, 'y')}},
        {std::string("\0\xff\x1a", 3) + "\n", {std::string("\0\xff\x1a", 3)}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        std::vector<std::string> got;
        std::string line;
        while (readEquationLine(in, line)) got.push_back(line);
        EXPECT_EQ(got, c.lines) << c.input.substr(0, 20);
    }
}

}  // namespace
}  // namespace difmix
