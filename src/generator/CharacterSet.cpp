/*
 * Builds the generator's master character table once and copies runs of it into a caller's set.
 * The table holds NUL and blank, then digits, upper case, lower case and punctuation. BuildSet
 * takes each run by its start position and length.
 */
#include "generator/CharacterSet.h"

namespace quorvel {

namespace {

std::array<std::uint32_t, kMasterTableSize> MakeMasterTable() {
  std::array<std::uint32_t, kMasterTableSize> t{};
  // Digits start at 2, so upper case starts at 12, lower case at 38 and punctuation at 64; 32
  // punctuation characters fill the table to exactly 96.
  t[0] = 0;
  t[1] = ' ';
  int at = kDigitsFirst;
  for (char c = '0'; c <= '9'; ++c) t[at++] = static_cast<unsigned char>(c);
  for (char c = 'A'; c <= 'Z'; ++c) t[at++] = static_cast<unsigned char>(c);
  for (char c = 'a'; c <= 'z'; ++c) t[at++] = static_cast<unsigned char>(c);
  // Punctuation in ASCII order: 33-47, 58-64, 91-96, 123-126.
  for (int c = 33; c <= 126; ++c) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) t[at++] = static_cast<std::uint32_t>(c);
  }
  return t;
}

int Append(std::span<std::uint32_t, kMaxSetSize> out, int count,
           const std::array<std::uint32_t, kMasterTableSize>& master, int first, int n) {
  // The caller keeps the total within kMaxSetSize: at most 26 + 26 + 10 = 62 entries, or exactly
  // 94 for the whole-table case.
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(count++)] = master[static_cast<std::size_t>(first + i)];
  return count;
}

}  // namespace

const std::array<std::uint32_t, kMasterTableSize>& MasterCharacterTable() {
  // A function-local static is built on the first call only; C++ makes that first initialisation
  // thread-safe.
  static const std::array<std::uint32_t, kMasterTableSize> table = MakeMasterTable();
  return table;
}

int BuildSet(std::span<std::uint32_t, kMaxSetSize> out, const std::array<std::uint32_t, kMasterTableSize>& master,
             bool lower, bool upper, bool numbers, bool all) {
  // "All" ignores the other flags and copies 94 entries from position 2 in table order: digits,
  // upper case, lower case, punctuation.
  if (all) return Append(out, 0, master, kDigitsFirst, kMaxSetSize);
  int count = 0;
  if (lower) count = Append(out, count, master, kLowerFirst, 26);
  if (upper) count = Append(out, count, master, kUpperFirst, 26);
  if (numbers) count = Append(out, count, master, kDigitsFirst, 10);
  return count;
}

}  // namespace quorvel
