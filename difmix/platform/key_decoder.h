// Turning the bytes a terminal sends into keys as the PC keyboard delivered them, without
// curses and without a clock of its own: the terminal backend feeds each byte with the time it
// arrived and asks for keys with the time now, so tests can feed any bytes at any pace.
//
// Terminals disagree on the sequences of the editing and function keys, and TERM often names
// another terminal than the one in use (tmux and screen send vt220's "ESC [ 1 ~" for Home
// while claiming to be an xterm). The decoder therefore knows the common sequences of xterm,
// vt220, tmux, screen, rxvt and the Linux console, whatever TERM says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "difmix/base/keys.h"

namespace difmix {

class KeyDecoder {
  public:
    // A lone Esc is the Esc key once no further byte followed for this long; the bytes of one
    // escape sequence or one UTF-8 character arrive together.
    static constexpr std::int64_t kEscapeMs = 25;
    static constexpr std::int64_t kUtf8RestMs = 50;
    // An escape sequence longer than this is no key any terminal sends: it is dropped.
    static constexpr std::size_t kLongestSequence = 16;

    // One byte as it arrived, at `nowMs` on any clock that does not go backwards.
    void feed(unsigned char byte, std::int64_t nowMs);

    // The next whole key, if any. Bytes that make no key (an unknown or modified escape
    // sequence, a character code page 437 cannot show, a broken UTF-8 character) are dropped;
    // an escape sequence or character cut short by a pause is taken as Esc (or dropped) and
    // the bytes after it are read as keys of their own.
    std::optional<Key> next(std::int64_t nowMs);

    // How long to wait for more bytes before next() decides on the bytes it holds; nothing
    // when it holds none.
    std::optional<std::int64_t> waitMs(std::int64_t nowMs) const;

    bool empty() const { return buffer_.empty(); }
    // Bytes held for a key not finished yet.
    std::size_t pendingBytes() const { return buffer_.size(); }

  private:
    enum class Parse { Key, Incomplete, Dropped };
    Parse parse(Key& key, std::size_t& used) const;
    Parse parseEscape(Key& key, std::size_t& used) const;
    Parse parseUtf8(Key& key, std::size_t& used) const;
    std::int64_t patience() const;

    std::string buffer_;
    std::int64_t lastByteMs_ = 0;
};

}  // namespace difmix
