#pragma once
// The key-driven permutation of the 64 digest positions: forward maps a position to an index,
// inverse an index back to its position (inverse[forward[p]] == p).
#include <array>
#include <cstdint>
#include <span>

#include "crypto/CipherState.h"

namespace quorvel {

inline constexpr int kPermutationSize = 64;

struct Permutation {
  std::array<int, kPermutationSize> forward{};
  std::array<int, kPermutationSize> inverse{};
};

// Sets up the cipher state from the key (its next prime), the IDEA key and the seed — replacing
// whatever was set up before — and draws the tables from the keyed generator. The caller's key
// words are not changed. The tables are always complete; the result is kCryptoOk, or the
// set-up's kNoInverse / kSetupFailed / kModulusNot64 (the generator needs no inverse, so the tables still hold).
int BuildPermutation(CipherState& cs, std::span<const std::uint32_t, 2> key, std::span<const std::uint32_t, 2> seed,
                     std::span<const std::uint16_t, kIdeaKeyWords> ideaKey, Permutation& out);

}  // namespace quorvel
