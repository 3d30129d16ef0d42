// The message line (screen row 24): one-line messages with "~" marking the next
// character as highlighted, every message kept in the notes history, and the
// waits for a key in which "~" copies the screen into "dumpall".
#pragma once

#include <string>
#include <string_view>

#include "difmix/base/screen_rows.h"

namespace difmix {

class Console;

// A key variable holding this on entry makes a wait only a short pause, which a key typed
// ahead ends at once.
inline constexpr unsigned char kNoWaitKey = 127;
inline constexpr int kNoWaitPauseMs = 500;

// The text as shown, without the "~" marks.
std::string stripMarkup(std::string_view text);

// Stores the text in the notes history and writes it on row 24, yellow on blue,
// each "~"-marked character light red on blue; beeps first when asked. The
// current colours are restored afterwards.
void showMessage(Console& console, bool beep, std::string_view text);

// showMessage, then reads one key into `key`, upper-cased (an extended key gives
// its scan code). A "~" key makes a screen dump and is the key read. When `key`
// holds 127 on entry there is only a half-second pause and `key` is kept.
void showMessageAndWait(Console& console, bool beep, unsigned char& key, std::string_view text);

// showMessageAndWait with a fresh key variable; returns the key.
unsigned char waitMessage(Console& console, bool beep, std::string_view text);

// The same message and wait on another row (the wait after a model run uses the bottom one).
void showMessageOnRow(Console& console, int row, bool beep, std::string_view text);
unsigned char waitMessageOnRow(Console& console, int row, bool beep, std::string_view text);

// The notes-history screen: the 20 slots, newest first, then a wait for a key.
// The caller redraws the spreadsheet afterwards.
void showNotes(Console& console);

}  // namespace difmix
