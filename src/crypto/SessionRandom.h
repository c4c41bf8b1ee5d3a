#pragma once
// Fresh random session keys, drawn from the operating system's generator over the full word
// ranges (readers accept any value).
#include <cstdint>
#include <span>

#include "crypto/CipherState.h"

namespace quorvel {

// kCryptoOk, or kSetupFailed when the system supplies no randomness (out is then zero).
int RandomWords(std::span<std::uint32_t> out);
int RandomWords16(std::span<std::uint16_t> out);

// A fresh multiplier pair: random words replaced by their next prime through the multiplier
// set-up (which leaves A, A⁻¹ and C = 2^64 in the state). A pair whose next prime would pass
// 2^64 − 1 is drawn again, so a new key is never a reduced prime. kCryptoOk or kSetupFailed.
int DrawMultiplier(CipherState& cs, std::span<std::uint32_t, 2> out);

}  // namespace quorvel
