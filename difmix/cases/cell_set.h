// Sets of cell and variable numbers 0..111: the known, independent and output-variable sets of
// the cell table and the engine's input set. Stored, a set is 14 bytes with number n at bit
// n mod 8 of byte n div 8.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>

namespace difmix {

class CellSet {
  public:
    static constexpr int kSize = 112;
    using Bytes = std::array<std::uint8_t, 14>;

    constexpr CellSet() = default;
    constexpr CellSet(std::initializer_list<int> members) {
        for (int n : members) insert(n);
    }

    // Numbers outside 0..111 are never members; inserting or erasing them does nothing.
    constexpr bool contains(int n) const {
        return n >= 0 && n < kSize && ((words_[n / 64] >> (n % 64)) & 1u) != 0;
    }
    constexpr void insert(int n) {
        if (n >= 0 && n < kSize) words_[n / 64] |= std::uint64_t{1} << (n % 64);
    }
    constexpr void erase(int n) {
        if (n >= 0 && n < kSize) words_[n / 64] &= ~(std::uint64_t{1} << (n % 64));
    }
    constexpr void clear() { words_ = {}; }
    constexpr bool empty() const { return words_[0] == 0 && words_[1] == 0; }
    constexpr int count() const { return std::popcount(words_[0]) + std::popcount(words_[1]); }
    // Whether every member of `other` is a member of this set.
    constexpr bool containsAll(const CellSet& other) const {
        return (other.words_[0] & ~words_[0]) == 0 && (other.words_[1] & ~words_[1]) == 0;
    }

    constexpr CellSet& operator|=(const CellSet& o) {
        words_[0] |= o.words_[0];
        words_[1] |= o.words_[1];
        return *this;
    }
    constexpr CellSet& operator&=(const CellSet& o) {
        words_[0] &= o.words_[0];
        words_[1] &= o.words_[1];
        return *this;
    }
    friend constexpr CellSet operator|(CellSet a, const CellSet& b) { return a |= b; }
    friend constexpr CellSet operator&(CellSet a, const CellSet& b) { return a &= b; }
    constexpr bool operator==(const CellSet&) const = default;

    // Calls f(n) for every member in ascending order.
    template <class F>
    constexpr void forEach(F&& f) const {
        for (int n = 0; n < kSize; ++n)
            if (contains(n)) f(n);
    }

    constexpr Bytes toBytes() const {
        Bytes b{};
        for (int n = 0; n < kSize; ++n)
            if (contains(n)) b[n / 8] = static_cast<std::uint8_t>(b[n / 8] | (1u << (n % 8)));
        return b;
    }
    static constexpr CellSet fromBytes(const Bytes& b) {
        CellSet s;
        for (int n = 0; n < kSize; ++n)
            if ((b[n / 8] >> (n % 8)) & 1u) s.insert(n);
        return s;
    }

  private:
    std::array<std::uint64_t, 2> words_{};
};

}  // namespace difmix
