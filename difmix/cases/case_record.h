// The 1132-byte case record of a VAR file, built from and read back into the cell table byte
// by byte at fixed offsets:
//
//   0        title length 0..60
//   1..60    title; its first 16 characters carry the configuration in their high bits
//   61       halt variable number
//   62..1041 70 entries of 14 bytes: cell number (103 ends the list), text length, 10 text
//            characters, a precision-list slot, the state (3)
//   1042..   15 Reals (6 bytes each): previous values of t, u, v, ta1..tax, Fr and SP
//
// The entries list the independent cells in ascending order, so at most 69 fit (entry 70 may
// only hold the terminator). The precision slots of the 70 entries form a second list of
// (cell, precision) pairs for the dependent cells, ended by a 0 cell slot: room for 35 pairs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/cases/previous_values.h"

namespace difmix {

inline constexpr std::size_t kRecordSize = 1132;
using RecordBytes = std::array<std::uint8_t, kRecordSize>;

inline constexpr int kRecordEntries = 70;
inline constexpr int kMaxRecordIndependents = 69;
inline constexpr int kMaxRecordPrecisions = 35;

// The two messages shown, each waiting for a key, before the program ends when a record's
// independent list has no terminator.
inline constexpr std::string_view kCorruptedMessage =
    "Probable corrupted data file, check setup, and files.";
inline constexpr std::string_view kTerminateMessage =
    "SETUP should be deleted; program to terminate!";

// What did not fit into a record. A case with more than 69 independent cells keeps the first
// 69 in cell order (the others are left out of the record, so they come back empty when the
// case is read); more than 35 dependent cells keep the precisions of the first 35. The record
// itself is always well formed.
struct RecordWriteReport {
    int droppedIndependents = 0;
    int droppedPrecisions = 0;
    bool complete() const { return droppedIndependents == 0 && droppedPrecisions == 0; }
};

// The message for the user when typed cells were left out of a record (empty when none were:
// lost precisions of derived cells only change how they are shown and are not worth a word).
std::string recordFullMessage(const RecordWriteReport& report);

// The title as stored: the configuration set in the high bits of characters 1..16, the title
// padded with 0 (unflagged) or 128 (flagged) characters up to the last position that must be
// written. Titles longer than 60 characters are cut. A character 128 or above among the flag
// positions cannot be told from a flag (the format has no room for it): it comes back changed
// and may change a setting.
std::string encodeTitle(std::string_view title, const Config& config);
// The stored title with its flags taken out; the flagged settings are written into `config`.
// Unflagged positions 1..3 mean "A", "T", "N"; unflagged far-field and reversal positions
// leave those settings as they are.
std::string decodeTitle(std::string_view stored, Config& config);

// The record of the case in `table`. `report` (if given) says what did not fit.
RecordBytes encodeCase(const CellTable& table, const Config& config, const PreviousValues& previous,
                       RecordWriteReport* report = nullptr);

// Gives a stored record another configuration: only the flags in its title change.
void setRecordConfig(RecordBytes& record, const Config& config);

enum class RecordStatus {
    Ok,
    Corrupted,  // no terminator within 70 entries: nothing was changed
};

// Reads a record into the cell table: title, configuration, halt variable, the texts and
// states of cells 1..102 (all others empty), the precisions of listed dependent cells 1..60
// and the fifteen previous values. States are loaded without touching the cell sets and
// values are not converted: the caller then runs restoreCellStates (and re-derives). Any
// bytes are survived: entries for cell numbers outside 1..102 are skipped, text lengths above
// 10 are cut to 10, a state byte above 3 loads as independent, precision bytes outside 2..6
// are ignored, a title length above 60 reads 60 characters and a halt variable that is not
// one of kHaltVariables reads as x.
RecordStatus decodeCase(std::span<const std::uint8_t, kRecordSize> record, CellTable& table,
                        Config& config, PreviousValues& previous);

}  // namespace difmix
