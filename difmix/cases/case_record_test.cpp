// The case record: its byte layout, the configuration flags in the title, and reading any
// bytes without damage.
#include "difmix/cases/case_record.h"

#include <gtest/gtest.h>

#include <string>

namespace difmix {
namespace {

// Entry k's byte at `field` and precision-list slot s, 1-based as in the layout.
std::uint8_t entryByte(const RecordBytes& r, int k, int field) {
    return r[62 + 14 * (k - 1) + field];
}
// The precision list uses byte 12 of each entry, so slot s is found in entry s whatever cell that
// entry holds.
std::uint8_t slot(const RecordBytes& r, int s) {
    return entryByte(r, s, 12);
}
void setEntryByte(RecordBytes& r, int k, int field, std::uint8_t v) {
    r[62 + 14 * (k - 1) + field] = v;
}

// Uses the stored length byte without a limit, so it suits records made by encodeCase, which cuts
// texts to 10 characters.
std::string entryText(const RecordBytes& r, int k) {
    const std::size_t at = 62 + 14 * (k - 1);
    return std::string(r.begin() + at + 2, r.begin() + at + 2 + r[at + 1]);
}

// A table with nothing in it, for records built cell by cell.
CellTable emptyTable() {
    CellTable t;
    t.build();
    for (int c = kFirstCell; c <= kLastCell; ++c) t.setCellState(c, CellState::Empty);
    return t;
}

void makeIndependent(CellTable& t, CellNo c, std::string_view text) {
    t.setText(c, text);
    t.setCellState(c, CellState::Independent);
}

// Of a dependent cell only the number and the precision reach the record; the text given here is
// not stored.
void makeDependent(CellTable& t, CellNo c, std::string_view text, std::uint8_t precision) {
    t.setText(c, text);
    t.entry(c).precision = precision;
    t.setCellState(c, CellState::Dependent);
}

// Two independent cells fill entries 1 and 2 and the terminator goes into entry 3. The precision
// pairs use slots 1..4 and the end mark slot 5, beyond the last used entry.
TEST(CaseRecord, EntriesAndPrecisionListOfASmallCase) {
    CellTable t = emptyTable();
    makeIndependent(t, kNp, "2");
    makeIndependent(t, depthCell(1), "0.0");
    makeDependent(t, kQ, "0.125", 4);
    makeDependent(t, kDia, "0.3", 5);
    RecordWriteReport report;
    const RecordBytes r = encodeCase(t, Config{}, PreviousValues{}, &report);
    EXPECT_TRUE(report.complete());

    EXPECT_EQ(entryByte(r, 1, 0), 2);
    EXPECT_EQ(entryText(r, 1), "2");
    EXPECT_EQ(entryByte(r, 1, 13), 3);
    EXPECT_EQ(entryByte(r, 2, 0), 25);
    EXPECT_EQ(entryText(r, 2), "0.0");
    EXPECT_EQ(entryByte(r, 2, 13), 3);
    EXPECT_EQ(entryByte(r, 3, 0), 103);
    // Cell 3 with precision 4, cell 7 with precision 5, then the 0 that ends the list.
    const std::uint8_t expectedSlots[] = {3, 4, 7, 5, 0};
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(slot(r, s), expectedSlots[s - 1]) << "P" << s;
    EXPECT_EQ(r[61], 108);  // halt variable x
}

// Two reversals put the last flag at position 2 + 7 = 9, exactly the length of the title, so no
// character has to be added.
TEST(CaseRecord, NineCharacterTitleCarriesFlagsWithoutPadding) {
    Config c;
    c.autoAmbient = 'N';
    c.farFieldStart = 'O';
    c.reversals = 2;
    const std::string stored = encodeTitle("Outfall A", c);
    ASSERT_EQ(stored.size(), 9u);
    const std::string plain = "Outfall A";
    for (int p = 1; p <= 9; ++p) {
        // Position 1 is the ambient setting N, 6 the far-field start O, 9 the two reversals; the
        // first letter, 79, is stored as 207.
        const bool flag = p == 1 || p == 6 || p == 9;
        EXPECT_EQ(static_cast<unsigned char>(stored[p - 1]),
                  static_cast<unsigned char>(plain[p - 1]) + (flag ? 128 : 0))
            << p;
    }
    Config back;  // defaults, so every flag must be read to come out equal
    // O is already the default far-field start, so without this change a missed flag at position 6
    // would go unnoticed.
    back.farFieldStart = 'M';
    EXPECT_EQ(decodeTitle(stored, back), plain);
    EXPECT_EQ(back, c);
}

TEST(CaseRecord, EmptyTitleWithDefaultsIsSevenPadCharacters) {
    const std::string stored = encodeTitle("", Config{});
    // The explicit length 7 is needed because the string would otherwise end at its first NUL. The
    // flagged pads are positions 6 (far-field start O) and 7 (0 reversals).
    EXPECT_EQ(stored, std::string("\0\0\0\0\0\x80\x80", 7));
    // Every setting differs from its default, so the test shows both that clear positions 1..3
    // reset theirs and that the flags at 6 and 7 are read.
    Config back{'N', 'R', 'V', 'M', 5};
    EXPECT_EQ(decodeTitle(stored, back), "");
    EXPECT_EQ(back, Config{});
}

TEST(CaseRecord, EveryConfigurationSurvivesShortAndLongTitles) {
    // The three titles cover padding alone, letters followed by padding, and flags carried only by
    // letters, since the last is longer than 16 characters.
    for (const char* title : {"", "ab", "A longer title of more than sixteen characters"}) {
        for (char a : {'A', 'N'})
            for (char b : {'T', 'R'})
                for (char v : {'N', 'V'})
                    for (char f : {'M', 'O', 'P'})
                        for (int n : {0, 4, 9}) {
                            const Config c{a, b, v, f, n};
                            Config back;
                            EXPECT_EQ(decodeTitle(encodeTitle(title, c), back), title)
                                << c.letters();
                            EXPECT_EQ(back, c) << title << " " << c.letters();
                        }
    }
}

// The table keeps the cells that build() fills in, so the comparison below covers them as well as
// the cells set here.
TEST(CaseRecord, CaseRoundTripsThroughItsRecord) {
    CellTable t;
    t.build();
    t.setTitle("Test case");
    makeIndependent(t, kQt, "0.5");
    makeIndependent(t, concCell(10), "12.5e-3");
    makeDependent(t, kQ, "0.5", 3);
    makeDependent(t, densityCell(4), "24.1", 6);
    t.setHaltVariable(kDena);
    const Config config{'N', 'R', 'V', 'P', 3};
    PreviousValues prev;
    prev[kT] = 12.75;
    prev[kU] = -2.0;
    prev[kSP] = 0.1;
    const RecordBytes r = encodeCase(t, config, prev);
    // The previous value of t is the first Real, SP the last.
    EXPECT_EQ((Real48::Bytes{r[1042], r[1043], r[1044], r[1045], r[1046], r[1047]}),
              Real48::fromDouble(12.75).bytes());
    // SP is the fifteenth Real and starts at 1042 + 14 * 6 = 1126, which also pins the end of the
    // record at byte 1131.
    EXPECT_EQ((Real48::Bytes{r[1126], r[1127], r[1128], r[1129], r[1130], r[1131]}),
              Real48::fromDouble(0.1).bytes());

    CellTable back;
    back.build();
    Config backConfig;
    PreviousValues backPrev;
    ASSERT_EQ(decodeCase(r, back, backConfig, backPrev), RecordStatus::Ok);
    EXPECT_EQ(back.title(), "Test case");
    EXPECT_EQ(backConfig, config);
    EXPECT_EQ(back.haltVariable(), kDena);
    // The label of this cell depends on the halt variable, so it shows that decoding updated the
    // label along with the number.
    EXPECT_EQ(back.descriptor(kHalt).label, "p amb den");
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        // Dependent cells are expected back empty, because the record holds no text for them and
        // the caller derives them again.
        const bool independent = t.state(c) == CellState::Independent;
        EXPECT_EQ(back.state(c), independent ? CellState::Independent : CellState::Empty) << c;
        EXPECT_EQ(back.text(c), independent ? t.text(c) : "") << c;
    }
    // The precision returns although the cell itself is empty, ready for when its value is derived
    // again.
    EXPECT_EQ(back.precision(kQ), 3);
    EXPECT_EQ(back.precision(densityCell(4)), 6);
    EXPECT_EQ(backPrev[kT], 12.75);
    EXPECT_EQ(backPrev[kU], -2.0);
    // 0.1 has no exact binary form and loses digits in a 6-byte Real, so it is compared with its
    // rounded value; 12.75 and -2.0 survive unchanged.
    EXPECT_EQ(backPrev[kSP], roundToReal48(0.1));
    EXPECT_EQ(backPrev[kV], kSentinel);
    EXPECT_EQ(backPrev[kQt], kSentinel);  // not kept in the record, left alone
}

TEST(CaseRecord, ListWithoutTerminatorIsCorruptedAndChangesNothing) {
    CellTable t;
    t.build();
    RecordBytes r = encodeCase(t, Config{}, PreviousValues{});
    // This overwrites the terminator too. Each entry is valid by itself, so only the missing end
    // can cause the refusal.
    for (int k = 1; k <= 70; ++k) setEntryByte(r, k, 0, 1);  // every entry names qt
    t.setTitle("keep me");
    Config config{'N', 'R', 'V', 'P', 3};
    PreviousValues prev;
    EXPECT_EQ(decodeCase(r, t, config, prev), RecordStatus::Corrupted);
    EXPECT_EQ(t.title(), "keep me");
    EXPECT_EQ(config, (Config{'N', 'R', 'V', 'P', 3}));
    // The text that build() gave this cell is still there, so the cells were not cleared before
    // the refusal.
    EXPECT_EQ(t.text(kNp), "1");
}

TEST(CaseRecord, ReadingSurvivesBadFields) {
    CellTable t;
    t.build();
    RecordBytes r{};
    r[0] = 200;  // title length beyond 60
    for (int i = 1; i <= 60; ++i) r[i] = 'x';
    r[61] = 42;  // not a halt variable
    // Entries: a cell 0, a cell 150, a long text, an odd state, then the terminator.
    setEntryByte(r, 1, 0, 0);
    // Neither 0 nor 150 may end the list: the good entries 3 and 4 must still be read.
    setEntryByte(r, 2, 0, 150);
    setEntryByte(r, 3, 0, kQt);
    // Taken as it stands, this length would run on into the slot, the state and the entries that
    // follow; it is cut to 10.
    setEntryByte(r, 3, 1, 255);
    for (int i = 0; i < 10; ++i) setEntryByte(r, 3, 2 + i, '7');
    setEntryByte(r, 3, 13, 3);
    setEntryByte(r, 4, 0, kNp);
    setEntryByte(r, 4, 1, 1);
    setEntryByte(r, 4, 2, '4');
    setEntryByte(r, 4, 13, 99);
    setEntryByte(r, 5, 0, 103);
    // Precision list: a precision 9 (ignored), a valid one, then a cell above 60 stops it.
    const std::uint8_t slots[] = {kQ, 9, kDia, 2, 70, 3, kVel, 5};
    // Slots 5..8 lie in entry 5, the terminator, and beyond it, which must not matter to the
    // precision list.
    for (int s = 1; s <= 8; ++s) setEntryByte(r, s, 12, slots[s - 1]);
    Config config;
    PreviousValues prev;
    ASSERT_EQ(decodeCase(r, t, config, prev), RecordStatus::Ok);
    EXPECT_EQ(t.title().size(), 60u);
    EXPECT_EQ(t.haltVariable(), kX);
    EXPECT_EQ(t.text(kQt), "7777777777");
    EXPECT_EQ(t.state(kQt), CellState::Independent);
    EXPECT_EQ(t.text(kNp), "4");
    EXPECT_EQ(t.state(kNp), CellState::Independent);
    // Precision 9 is outside 2..6, so the cell keeps the 4 it had, and reading goes on with the
    // next pair.
    EXPECT_EQ(t.precision(kQ), 4);
    EXPECT_EQ(t.precision(kDia), 2);
    // Its pair asks for 5 but comes after cell 70, which ended the list, so the earlier 4 remains.
    EXPECT_EQ(t.precision(kVel), 4);
    EXPECT_EQ(t.state(kSpc), CellState::Empty);
    EXPECT_EQ(t.text(kSpc), "");
    EXPECT_EQ(prev[kT], 0.0);  // all-zero Reals
}

TEST(CaseRecord, MoreThan69IndependentsKeepTheFirst69) {
    CellTable t = emptyTable();
    // 75 cells are six more than fit, so cells 70..75 are left out.
    for (int c = 1; c <= 75; ++c) makeIndependent(t, c, std::to_string(c));
    RecordWriteReport report;
    const RecordBytes r = encodeCase(t, Config{}, PreviousValues{}, &report);
    EXPECT_EQ(report.droppedIndependents, 6);
    EXPECT_EQ(recordFullMessage(report),
              "Only 69 typed cells fit in a case: the last 6 were not saved ~<key~>");
    EXPECT_EQ(entryByte(r, 69, 0), 69);
    // The terminator takes the last entry, so the record can still be read although cells were
    // dropped.
    EXPECT_EQ(entryByte(r, 70, 0), 103);

    CellTable back;
    back.build();
    Config config;
    PreviousValues prev;
    ASSERT_EQ(decodeCase(r, back, config, prev), RecordStatus::Ok);
    EXPECT_EQ(back.text(69), "69");
    EXPECT_EQ(back.state(70), CellState::Empty);
    EXPECT_EQ(back.precision(kDena), 6);  // the precision list was not disturbed
}

TEST(CaseRecord, MoreThan35DependentsKeepTheFirst35Precisions) {
    CellTable t = emptyTable();
    for (int c = 1; c <= 40; ++c) makeDependent(t, c, "1", 2);
    // One independent cell among many dependent ones shows that a full precision list leaves the
    // entries alone.
    makeIndependent(t, 50, "3");
    RecordWriteReport report;
    const RecordBytes r = encodeCase(t, Config{}, PreviousValues{}, &report);
    EXPECT_EQ(report.droppedPrecisions, 5);
    EXPECT_EQ(recordFullMessage(report), "");
    EXPECT_EQ(report.droppedIndependents, 0);
    // The 35th pair fills the last two slots, cell 35 and precision 2, so there is no room for an
    // end mark and reading must stop by count.
    EXPECT_EQ(slot(r, 69), 35);
    EXPECT_EQ(slot(r, 70), 2);
    EXPECT_EQ(entryByte(r, 1, 0), 50);  // the entries themselves are intact
    EXPECT_EQ(entryByte(r, 2, 0), 103);

    CellTable back;
    back.build();
    Config config;
    PreviousValues prev;
    ASSERT_EQ(decodeCase(r, back, config, prev), RecordStatus::Ok);
    EXPECT_EQ(back.precision(35), 2);
    // Cell 36 was the first one dropped and keeps the precision that build() gave it.
    EXPECT_EQ(back.precision(36), 4);
    EXPECT_EQ(back.text(50), "3");
}

}  // namespace
}  // namespace difmix
