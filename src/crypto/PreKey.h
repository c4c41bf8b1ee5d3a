#pragma once
// The scrambling constants P and Q of the cipher state, from eight 64-bit values each
// (value 0 most significant).
#include <cstdint>
#include <span>

#include "crypto/CipherState.h"

namespace quorvel {

inline constexpr int kPreKeyWords = 8;

// P = (the smallest probable prime ≥ the pre-keys' value) mod 2^512; the pre-keys are replaced by P.
void PreKeySetup(CipherState& cs, std::span<std::uint64_t, kPreKeyWords> preKeys);

// Q = the pre-seeds' value (already below 2^512).
void PreSeedSetup(CipherState& cs, std::span<const std::uint64_t, kPreKeyWords> preSeeds);

}  // namespace quorvel
