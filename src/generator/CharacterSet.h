#pragma once
// The generator's character classes: the master character table and the selected set built from
// the class options (lower case first, then upper case, then digits; "all printable" replaces
// them by every printable character except the blank).
#include <array>
#include <cstdint>
#include <span>

namespace quorvel {

inline constexpr int kMasterTableSize = 96;
inline constexpr int kMaxSetSize = 94;

// Positions in the master table.
inline constexpr int kDigitsFirst = 2;      // "0" .. "9"
inline constexpr int kUpperFirst = 12;      // "A" .. "Z"
inline constexpr int kLowerFirst = 38;      // "a" .. "z"
inline constexpr int kPunctuationFirst = 64;  // the 32 printable punctuation characters

// 96 entries; only the low byte of an entry is the character. 0 and 1 (NUL, blank) are never used.
const std::array<std::uint32_t, kMasterTableSize>& MasterCharacterTable();

// Fills out (room for kMaxSetSize) with the selected characters' table entries and returns their
// number: 0, 10, 26, 36, 52, 62 or 94.
int BuildSet(std::span<std::uint32_t, kMaxSetSize> out, const std::array<std::uint32_t, kMasterTableSize>& master,
             bool lower, bool upper, bool numbers, bool all);

}  // namespace quorvel
