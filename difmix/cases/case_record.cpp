// Building and reading the case record at its byte offsets.
#include "difmix/cases/case_record.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace difmix {

namespace {

// Converts a case between the cell table and a fixed-size byte record. encodeCase writes the title
// with its flags, the independent cells as entries, the dependent cells' precisions into a byte
// those entries leave free, and the previous values as Reals. decodeCase collects the entries in a
// temporary list and touches its outputs only once the terminator is found. Titles pass through
// encodeTitle and decodeTitle, and setRecordConfig uses the same pair to swap the flags of a
// finished record. Writing and reading share these offsets, so changing one changes the format.
constexpr std::size_t kTitleLength = 0;
constexpr std::size_t kTitleText = 1;
constexpr std::size_t kHaltVariable = 61;
constexpr std::size_t kEntries = 62;
constexpr std::size_t kEntrySize = 14;
// The entries end exactly here: 62 + 70 * 14 = 1042. Fifteen Reals of 6 bytes then fill the record
// up to 1132.
constexpr std::size_t kEngineValues = 1042;
constexpr int kFlagPositions = 16;
constexpr unsigned char kHighBit = 0x80;
constexpr std::size_t kRealSize = std::tuple_size_v<Real48::Bytes>;
// The precision list is read only while its cells are 1..60: a larger number ends it.
constexpr CellRange kListedPrecisionCells{kFirstCell, 60};

// Entry k (1-based) and its fields.
constexpr std::size_t entryOffset(int k) {
    return kEntries + kEntrySize * (k - 1);
}
constexpr std::size_t kEntryCell = 0, kEntryLength = 1, kEntryText = 2, kEntrySlot = 12,
                      kEntryState = 13;
// Precision-list slot s (1-based) lives in byte 12 of entry s.
constexpr std::size_t slotOffset(int s) {
    // Slots lie 14 bytes apart and run through all 70 entries, also past the entry list's
    // terminator: slot 1 is byte 74, slot 70 is byte 1040.
    return entryOffset(s) + kEntrySlot;
}

// Whether the configuration item that title position p (1..16) stands for is flagged.
bool flagged(int p, const Config& c) {
    // Positions 4..6 test the same field, so at most one of them is flagged. Positions 7..16 stand
    // for 0..9 reversals: 2 reversals flag position 9.
    switch (p) {
        case 1:
            return c.autoAmbient == 'N';
        case 2:
            return c.brooksInput == 'R';
        case 3:
            return c.vexlor == 'V';
        case 4:
            return c.farFieldStart == 'M';
        case 5:
            return c.farFieldStart == 'P';
        case 6:
            return c.farFieldStart == 'O';
        default:
            return c.reversals == p - 7;
    }
}

// Undoes flagged(): position 16 gives 16 - 7 = 9 reversals. When several positions of one setting
// are flagged, the last call wins, which in decodeTitle is the lowest position.
void setFlag(int p, Config& c) {
    switch (p) {
        case 1:
            c.autoAmbient = 'N';
            break;
        case 2:
            c.brooksInput = 'R';
            break;
        case 3:
            c.vexlor = 'V';
            break;
        case 4:
            c.farFieldStart = 'M';
            break;
        case 5:
            c.farFieldStart = 'P';
            break;
        case 6:
            c.farFieldStart = 'O';
            break;
        default:
            c.reversals = p - 7;
            break;
    }
}

// A clear bit has a meaning of its own only for the two-valued settings 1..3. Resetting anything
// for positions 4..16 would undo a flag that decodeTitle had already found further right.
void setClear(int p, Config& c) {
    switch (p) {
        case 1:
            c.autoAmbient = 'A';
            break;
        case 2:
            c.brooksInput = 'T';
            break;
        case 3:
            c.vexlor = 'N';
            break;
        default:
            break;  // far-field start and reversals keep their settings
    }
}

}  // namespace

std::string recordFullMessage(const RecordWriteReport& report) {
    if (report.droppedIndependents == 0) return {};
    return "Only " + std::to_string(kMaxRecordIndependents) +
           " typed cells fit in a case: the last " + std::to_string(report.droppedIndependents) +
           " were not saved ~<key~>";
}

std::string encodeTitle(std::string_view title, const Config& config) {
    std::string t(title.substr(0, kMaxTitle));
    const int reversals = std::clamp(config.reversals, 0, 9);
    // The reversal flag sits at position reversals + 7, so the loop must reach it, and at least
    // position 7. Padding adds one character per step, so a pushed character always lands at
    // position p.
    for (int p = 1; p <= reversals + 7; ++p) {
        const bool flag = flagged(p, config);
        if (static_cast<int>(t.size()) < p)
            t.push_back(static_cast<char>(flag ? kHighBit : 0));
        else if (flag)
            t[p - 1] = static_cast<char>(static_cast<unsigned char>(t[p - 1]) ^ kHighBit);
    }
    return t;
}

std::string decodeTitle(std::string_view stored, Config& config) {
    std::string t(stored);
    const int last = std::min(static_cast<int>(t.size()), kFlagPositions);
    // Runs from right to left because erasing a pad character shifts everything after it; the
    // positions still to be read stay where they were.
    for (int p = last; p >= 1; --p) {
        const auto ch = static_cast<unsigned char>(t[p - 1]);
        if (ch >= kHighBit) {
            // A stored 207 gives back 79, the letter O; a stored 128 gives 0, which marks a
            // flagged pad character that was not part of the title.
            const auto plain = static_cast<unsigned char>(ch - kHighBit);
            if (plain == 0)
                t.erase(p - 1, 1);
            else
                t[p - 1] = static_cast<char>(plain);
            setFlag(p, config);
        } else {
            if (ch == 0) t.erase(p - 1, 1);
            setClear(p, config);
        }
    }
    return t;
}

RecordBytes encodeCase(const CellTable& table, const Config& config, const PreviousValues& previous,
                       RecordWriteReport* report) {
    RecordBytes r{};
    RecordWriteReport rep;

    const std::string title = encodeTitle(table.title(), config);
    r[kTitleLength] = static_cast<std::uint8_t>(title.size());
    std::copy(title.begin(), title.end(), r.begin() + kTitleText);
    r[kHaltVariable] = table.haltVariable();

    int k = 1;
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        if (table.state(cell) != CellState::Independent) continue;
        // The loop goes on after the 69th cell only to count the rest. k therefore stops at 70 and
        // leaves that entry free for the terminator.
        if (k > kMaxRecordIndependents) {
            ++rep.droppedIndependents;
            continue;
        }
        const std::size_t e = entryOffset(k);
        const std::string_view text = std::string_view(table.text(cell)).substr(0, kMaxCellText);
        // Bytes 0..11 and 13 of the entry are filled; byte 12 belongs to the precision list and is
        // written by the second pass.
        r[e + kEntryCell] = cell;
        r[e + kEntryLength] = static_cast<std::uint8_t>(text.size());
        std::copy(text.begin(), text.end(), r.begin() + e + kEntryText);
        r[e + kEntryState] = static_cast<std::uint8_t>(CellState::Independent);
        ++k;
    }
    r[entryOffset(k) + kEntryCell] = kOff;

    int s = 1;
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        if (table.state(cell) != CellState::Dependent) continue;
        // A pair needs slots s and s + 1. The 35th pair takes 69 and 70; after it s is 71 and
        // further dependent cells are only counted.
        if (s + 1 > kRecordEntries) {
            ++rep.droppedPrecisions;
            continue;
        }
        r[slotOffset(s)] = cell;
        r[slotOffset(s + 1)] = table.precision(cell);
        s += 2;
    }
    if (s <= kRecordEntries) r[slotOffset(s)] = 0;  // a full list of 35 pairs has no end mark

    for (std::size_t j = 0; j < kEngineValueCells.size(); ++j) {
        const Real48 v = Real48::fromDouble(previous[kEngineValueCells[j]]);
        std::copy(v.bytes().begin(), v.bytes().end(), r.begin() + kEngineValues + kRealSize * j);
    }
    if (report) *report = rep;
    return r;
}

void setRecordConfig(RecordBytes& r, const Config& config) {
    const std::size_t length = std::min<std::size_t>(r[kTitleLength], kMaxTitle);
    // Receives the flags being removed and is then dropped; decodeTitle is called here for the
    // plain title without flags and padding.
    Config old;
    const std::string plain =
        decodeTitle(std::string(r.begin() + kTitleText, r.begin() + kTitleText + length), old);
    const std::string title = encodeTitle(plain, config);
    r[kTitleLength] = static_cast<std::uint8_t>(title.size());
    // The new title can be shorter, as when 5 reversals become 0 under an empty title: 12 pad
    // characters shrink to 7, and the other 5 must not linger.
    std::fill(r.begin() + kTitleText, r.begin() + kTitleText + kMaxTitle, 0);
    std::copy(title.begin(), title.end(), r.begin() + kTitleText);
}

RecordStatus decodeCase(std::span<const std::uint8_t, kRecordSize> r, CellTable& table,
                        Config& config, PreviousValues& previous) {
    // The independent list first: a record without a terminator changes nothing.
    struct Loaded {
        CellNo cell;
        std::string text;
        CellState state;
    };
    std::vector<Loaded> loaded;
    int k = 1;
    for (; k <= kRecordEntries; ++k) {
        const std::size_t e = entryOffset(k);
        const std::uint8_t cell = r[e + kEntryCell];
        if (cell == kOff) break;
        // Only the terminator ends the list; a cell number out of range costs just its own entry.
        if (cell < kFirstCell || cell > kLastCell) continue;
        const std::size_t length = std::min<std::size_t>(r[e + kEntryLength], kMaxCellText);
        const std::uint8_t state = r[e + kEntryState];
        loaded.push_back(
            {cell, std::string(r.begin() + e + kEntryText, r.begin() + e + kEntryText + length),
             state <= 3 ? static_cast<CellState>(state) : CellState::Independent});
    }
    // The loop ran through all 70 entries without a break. Nothing has been written to the outputs
    // yet, so returning here leaves them as they were.
    if (k > kRecordEntries) return RecordStatus::Corrupted;

    if (!table.setHaltVariable(r[kHaltVariable])) table.setHaltVariable(kDefaultHaltVariable);
    const std::size_t titleLength = std::min<std::size_t>(r[kTitleLength], kMaxTitle);
    const std::string stored(r.begin() + kTitleText, r.begin() + kTitleText + titleLength);
    table.setTitle(decodeTitle(stored, config));

    // Every cell is cleared first, so that cells missing from the record do not keep the text of
    // the case shown before.
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        table.setText(static_cast<CellNo>(c), "");
        table.loadState(static_cast<CellNo>(c), CellState::Empty);
    }
    // If a cell is listed twice, the later entry wins.
    for (const Loaded& l : loaded) {
        table.setText(l.cell, l.text);
        table.loadState(l.cell, l.state);
    }

    // Precisions of dependent cells; the list is read only while its cells are 1..60.
    for (int s = 1; s + 1 <= kRecordEntries; s += 2) {
        // encodeCase writes the pairs in ascending cell order, so stopping at the first cell above
        // 60 loses no precision of a lower cell.
        const std::uint8_t cell = r[slotOffset(s)];
        if (!kListedPrecisionCells.contains(cell)) break;
        const std::uint8_t precision = r[slotOffset(s + 1)];
        if (precision >= kMinPrecision && precision <= kMaxPrecision)
            table.entry(cell).precision = precision;
    }

    for (std::size_t j = 0; j < kEngineValueCells.size(); ++j) {
        Real48::Bytes b;
        std::copy_n(r.begin() + kEngineValues + kRealSize * j, kRealSize, b.begin());
        previous[kEngineValueCells[j]] = Real48(b).toDouble();
    }
    return RecordStatus::Ok;
}

}  // namespace difmix
