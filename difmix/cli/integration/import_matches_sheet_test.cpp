// Cases typed into the interactive program (its main loop scripted on the headless backend)
// and the same cases written as tables for `difmix import` must give the same records, byte for
// byte: the import types each value through the sheet's own edit of a cell. `difmix export` of
// those files read back by `import` gives the same records again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "difmix/base/keys.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/cli/command_line.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

namespace fs = std::filesystem;

struct Typed {
    std::string column;  // the table's column name, unit included
    CellNo cell;
    std::string text;   // what the user types
    int unitIndex = 0;  // ^K pressed this many times first
};

struct SheetCase {
    std::string titleUtf8;   // the title in the table
    std::string titleCp437;  // the same title typed at the keyboard
    std::string configKeys;  // keys of the configuration menu (^R ... Esc)
    std::string configuration;
    std::vector<CellNo> emptied;  // emptied first, as import does
    std::vector<Typed> typed;     // then in ascending cell order
};

// Ten cases with cells typed in units 2 and 3, a leading point, a zero current, a title with a
// character of code page 437 beyond ASCII and configurations other than the default.
std::vector<SheetCase> tenCases() {
    const std::vector<Typed> sea = {{"d2", depthCell(2), "30"},
                                    {"sa1", salinityCell(1), "34"},
                                    {"sa2", salinityCell(2), "35"},
                                    {"ta1", tempCell(1), "14"},
                                    {"ta2", tempCell(2), "10"}};
    const auto with = [&](std::vector<Typed> head) {
        head.insert(head.end(), sea.begin(), sea.end());
        return head;
    };
    return {
        {"Diffuser A",
         "Diffuser A",
         "",
         "ATNO0",
         {},
         with({{"qt", kQt, "0.5"},
               {"np", kNp, "4"},
               {"spc", kSpc, "10"},
               {"pdep", kPdep, "20"},
               {"rdia", kRdia, "0.15"},
               {"t", kT, "20"}})},
        {"Flow in MGD, depth in feet",
         "Flow in MGD, depth in feet",
         "",
         "ATNO0",
         {},
         with({{"qt[MGD]", kQt, "11.4", 1},
               {"np", kNp, "8"},
               {"spc", kSpc, "5"},
               {"pdep[ft]", kPdep, "65", 1},
               {"rdia", kRdia, "0.1"},
               {"t", kT, "18"}})},
        {"Ports in inches, effluent in deg F",
         "Ports in inches, effluent in deg F",
         "",
         "ATNO0",
         {},
         with({{"qt", kQt, "0.3"},
               {"np", kNp, "3"},
               {"spc", kSpc, "8"},
               {"pdep", kPdep, "25"},
               {"rdia[in]", kRdia, "6", 2},
               {"t[deg F]", kT, "68", 1}})},
        {"Decay as t90",
         "Decay as t90",
         "",
         "ATNO0",
         {},
         with({{"qt", kQt, "0.4"},
               {"np", kNp, "4"},
               {"spc", kSpc, "6"},
               {"pdep", kPdep, "22"},
               {"rdia", kRdia, "0.12"},
               {"t", kT, "21"},
               {"dcay[t90hr]", kDcay, "12", 2}})},
        {"A leading point",
         "A leading point",
         "",
         "ATNO0",
         {},
         with({{"qt", kQt, ".5"},
               {"np", kNp, "5"},
               {"spc", kSpc, "4"},
               {"pdep", kPdep, "18"},
               {"rdia", kRdia, "-.2"},
               {"t", kT, "19"}})},
        {"Zero current at the top",
         "Zero current at the top",
         "",
         "ATNO0",
         {},
         with({{"qt", kQt, "0.6"},
               {"np", kNp, "6"},
               {"spc", kSpc, "3"},
               {"pdep", kPdep, "24"},
               {"rdia", kRdia, "0.1"},
               {"t", kT, "22"},
               {"ua1", currentCell(1), "0"},
               {"ua2", currentCell(2), "0.1"}})},
        {"Station number 3, Fj\xC3\xA4rden",
         "Station number 3, Fj\x84rden",
         "",
         "ATNO0",
         {},
         with({{"qt", kQt, "0.25"},
               {"np", kNp, "2"},
               {"spc", kSpc, "12"},
               {"pdep", kPdep, "15"},
               {"rdia", kRdia, "0.1"},
               {"t", kT, "17"}})},
        {"VEXLOR on",
         "VEXLOR on",
         "V",
         "ATVO0",
         {},
         with({{"qt", kQt, "0.5"},
               {"np", kNp, "10"},
               {"spc", kSpc, "2"},
               {"pdep", kPdep, "30"},
               {"rdia", kRdia, "0.08"},
               {"t", kT, "20"}})},
        {"Three reversals, far field at rise",
         "Three reversals, far field at rise",
         "AFMR3\r",
         "NTNM3",
         {},
         with({{"qt", kQt, "0.2"},
               {"np", kNp, "2"},
               {"spc", kSpc, "15"},
               {"pdep", kPdep, "28"},
               {"rdia", kRdia, "0.09"},
               {"t", kT, "16"}})},
        {"One port, spacing emptied",
         "One port, spacing emptied",
         "B",
         "ARNO0",
         {kSpc},
         with({{"qt", kQt, "0.05"},
               {"pdep", kPdep, "12"},
               {"rdia", kRdia, "0.2"},
               {"t", kT, "15"},
               {"uw", kUw, "0"}})},
    };
}

class ImportMatchesSheet : public LoopTest {
  protected:
    // Types the case in a fresh sheet on a new VAR file, saves and quits; its one record.
    std::string typeInSheet(const SheetCase& c) {
        for (const char* name : {"kqzstuff.var", "setup", "oldexn.va"}) fs::remove(file(name));
        start();
        if (!c.configKeys.empty()) {
            backend.pushChar(ctrlCode('R'));
            backend.pushText(c.configKeys);
            backend.pushChar(keych::kEsc);
            run();
        }
        // The line editor takes printable ASCII only: a title with other characters of code
        // page 437 reaches the sheet from a UDF or a stored record, so it is put into the
        // table as those do.
        if (std::any_of(c.titleCp437.begin(), c.titleCp437.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
            cells().setTitle(c.titleCp437);
        else
            typeCell(kOn, c.titleCp437);
        for (CellNo cell : c.emptied) {
            session->currentCell = cell;
            backend.pushChar(keych::kBackspace);
            backend.pushKey(ctrlKey('Q'));
            backend.pushKey(ctrlKey('Y'));
            backend.pushChar('\r');
            run();
        }
        for (const Typed& t : c.typed) {
            session->currentCell = t.cell;
            for (int k = 0; k < t.unitIndex; ++k) backend.pushKey(ctrlKey('K'));
            typeCell(t.cell, t.text);
        }
        backend.pushChar(keych::kEsc);
        backend.pushChar('s');
        run();
        EXPECT_TRUE(loop->finished());
        loop.reset();
        session.reset();
        return bytes("kqzstuff.var");
    }

    static std::string csvOf(const SheetCase& c) {
        std::string header = "title,configuration",
                    row = "\"" + c.titleUtf8 + "\"," + c.configuration;
        for (CellNo cell : c.emptied) {
            header += "," + std::string(kCatalogue[cell].shortName);
            row += ",";
        }
        for (const Typed& t : c.typed) {
            header += "," + t.column;
            row += "," + t.text;
        }
        return header + "\n" + row + "\n";
    }

    static std::string jsonOf(const std::vector<SheetCase>& cases) {
        std::string s = "[";
        for (const SheetCase& c : cases) {
            s += s.size() > 1 ? "," : "";
            s += "{\"title\": \"" + c.titleUtf8 + "\", \"configuration\": \"" + c.configuration +
                 "\"";
            for (CellNo cell : c.emptied)
                s += ", \"" + std::string(kCatalogue[cell].shortName) + "\": null";
            for (const Typed& t : c.typed) s += ", \"" + t.column + "\": \"" + t.text + "\"";
            s += "}";
        }
        return s + "]";
    }

    cli::testing::RunResult cli(std::initializer_list<std::string_view> args) {
        return cli::testing::runCli(dir.path(), args);
    }
};

TEST_F(ImportMatchesSheet, TenCasesGiveTheSameRecordsAsTypedInTheSheet) {
    const std::vector<SheetCase> cases = tenCases();
    std::string sheet;
    for (const SheetCase& c : cases) {
        const std::string record = typeInSheet(c);
        ASSERT_EQ(record.size(), kRecordSize) << c.titleUtf8;
        sheet += record;
    }
    fs::remove(file("setup"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cli::testing::writeBytes(file("row.csv"), csvOf(cases[i]));
        const auto r = cli({"import", "row.csv", "-o", "imported.var", "--append"});
        ASSERT_EQ(r.status, 0) << cases[i].titleUtf8 << ": " << r.err;
    }
    cli::testing::writeBytes(file("all.json"), jsonOf(cases));
    const auto r = cli({"import", "all.json", "-o", "fromjson.var"});
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string imported = bytes("imported.var");
    const std::string fromJson = bytes("fromjson.var");
    ASSERT_EQ(imported.size(), sheet.size());
    ASSERT_EQ(fromJson.size(), sheet.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto at = i * kRecordSize;
        EXPECT_EQ(imported.substr(at, kRecordSize), sheet.substr(at, kRecordSize))
            << "CSV, case " << i + 1 << " " << cases[i].titleUtf8;
        EXPECT_EQ(fromJson.substr(at, kRecordSize), sheet.substr(at, kRecordSize))
            << "JSON, case " << i + 1 << " " << cases[i].titleUtf8;
    }
    // What the typing made of the values, checked by hand: 65 ft = 19.812 m, 6 in = 0.1524 m,
    // 68 deg F = 20 deg C, t90 of 12 h: 24 ln 10 / 12 = 4.605 per day, ".5" is "0.5", a zero
    // current is 1e-5.
    const auto show = cli({"show", "imported.var", "--format", "csv"});
    ASSERT_EQ(show.status, 0) << show.err;
    for (const char* row :
         {"2,5,pdep,\" port dep\",independent,19.81,", "3,6,rdia,\" port dia\",independent,0.1524,",
          "3,12,t,effl temp,independent,20.00,", "4,18,dcay,\"    decay\",independent,4.605,",
          "5,1,qt,\" tot flow\",independent,0.5,", "6,35,ua1,\"  current\",independent,1e-5,",
          "10,22,uw,p current,independent,1e-5,"})
        EXPECT_NE(show.out.find(row), std::string::npos) << row;
}

// The sheet's files, the files import made, and files with many cases: export then import
// gives the same bytes, in both forms.
TEST_F(ImportMatchesSheet, ExportThenImportIsTheIdentity) {
    const std::vector<SheetCase> cases = tenCases();
    std::string sheet;
    for (const SheetCase& c : cases) sheet += typeInSheet(c);
    fs::remove(file("setup"));
    cli::testing::writeBytes(file("sheet.var"), sheet);
    cli::testing::writeBytes(file("all.json"), jsonOf(cases));
    ASSERT_EQ(cli({"import", "all.json", "-o", "imported.var"}).status, 0);
    ASSERT_EQ(cli({"sweep", "imported.var", "--case", "1", "--vary", "np=2,4,8", "--vary",
                   "pdep[ft]=50:80:4"})
                  .status,
              0);
    // A value typed in another unit can be kept in all ten characters of a cell's text, one
    // more than the field takes: -0.0004858 in is -1.234E-05 m.
    ASSERT_EQ(cli({"set", "imported.var", "--case", "2", "ho[in]=-.0004858"}).status, 0);
    ASSERT_NE(bytes("imported.var").find("-1.234E-05"), std::string::npos);
    for (const char* name : {"sheet.var", "imported.var"}) {
        for (const char* form : {"csv", "json"}) {
            SCOPED_TRACE(std::string(name) + " as " + form);
            fs::remove(file("table"));
            fs::remove(file("back.var"));
            const auto e = cli({"export", name, "--format", form, "-o", "table"});
            ASSERT_EQ(e.status, 0) << e.err;
            const auto i = cli({"import", "table", "--format", form, "-o", "back.var"});
            ASSERT_EQ(i.status, 0) << i.err;
            EXPECT_EQ(bytes("back.var"), bytes(name));
        }
    }
}

// The example files of the guide, opened in the sheet and saved, and the same files exported
// and imported: the same records. (The files as shipped keep no digits of their derived cells,
// which the sheet writes when it saves a case.)
TEST_F(ImportMatchesSheet, ExampleFilesImportAsTheSheetSavesThem) {
    const char* source = std::getenv("SUITE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    for (const char* example : {"lake.var", "coastal.var", "brine.var"}) {
        SCOPED_TRACE(example);
        for (const char* name : {"kqzstuff.var", "setup", "oldexn.va", "table", "back.var"})
            fs::remove(file(name));
        fs::copy_file(fs::path(source) / "docs" / "examples" / example, file("example.var"),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(file("example.var"), file("kqzstuff.var"));
        start();
        backend.pushChar(keych::kEsc);
        backend.pushChar('s');
        run();
        ASSERT_TRUE(loop->finished());
        loop.reset();
        session.reset();
        const std::string saved = bytes("kqzstuff.var");
        ASSERT_EQ(saved.size(), kRecordSize);
        fs::remove(file("setup"));
        for (const char* from : {"example.var", "kqzstuff.var"}) {
            SCOPED_TRACE(from);
            fs::remove(file("table"));
            fs::remove(file("back.var"));
            const auto e = cli({"export", from, "--format", "json", "-o", "table"});
            ASSERT_EQ(e.status, 0) << e.err;
            const auto i = cli({"import", "table", "--format", "json", "-o", "back.var"});
            ASSERT_EQ(i.status, 0) << i.err;
            EXPECT_EQ(bytes("back.var"), saved);
        }
    }
}

}  // namespace
}  // namespace difmix
