#pragma once
// IDEA block cipher: 128-bit key as eight 16-bit words (word 0 first), 64-bit block as four
// 16-bit words, 8.5 rounds. The subkey tables are secrets and are wiped with their holder.
#include <array>
#include <cstdint>
#include <span>

namespace quorvel {

inline constexpr int kIdeaKeyWords = 8;
inline constexpr int kIdeaSubkeyCount = 52;

struct IdeaSubkeys {
  std::array<std::uint16_t, kIdeaSubkeyCount> enc{};
  std::array<std::uint16_t, kIdeaSubkeyCount> dec{};
  IdeaSubkeys() = default;
  IdeaSubkeys(const IdeaSubkeys&) = delete;
  IdeaSubkeys& operator=(const IdeaSubkeys&) = delete;
  ~IdeaSubkeys();
};

// Standard key schedule (52 encryption subkeys) and its inversion for decryption.
void IdeaKeySchedule(std::span<const std::uint16_t, kIdeaKeyWords> key, IdeaSubkeys& out);

// One block with the given table (subkeys.enc to encrypt, subkeys.dec to decrypt); in may equal out.
void IdeaBlock(const std::uint16_t in[4], std::uint16_t out[4], const std::array<std::uint16_t, kIdeaSubkeyCount>& table);

}  // namespace quorvel
