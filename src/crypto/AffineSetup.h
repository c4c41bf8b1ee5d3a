#pragma once
// Set-up of the affine cipher z → z·A + B (mod C) in the cipher state. Words are 32-bit,
// word 0 most significant; n = words.size() must be 1 … kMaxKeyWords.
#include <cstdint>
#include <span>

#include "crypto/CipherState.h"

namespace quorvel {

// C = 2^(32n); A = the smallest prime above the words' value (probable-prime test, 5 rounds),
// taken modulo C when it would not fit, and written back into the words; A⁻¹ mod C.
// *wrapped (when given) tells whether the prime had to be reduced.
// Returns kCryptoOk, or kNoInverse (A⁻¹ is then 0).
int MultiplierSetup(CipherState& cs, std::span<std::uint32_t> words, bool* wrapped = nullptr);

// IDEA subkeys from the key words; A = the words' value as it is (no prime search); A⁻¹ mod C.
// Returns kCryptoOk, or kNoInverse.
int KeySetup(CipherState& cs, std::span<const std::uint32_t> words, std::span<const std::uint16_t, kIdeaKeyWords> ideaKey);

// B = the words' value; D = ((0 − B) mod C) · A⁻¹ mod C. Requires C = 2^64: otherwise
// returns kModulusNot64 (the caller reports it).
int AddendSetup(CipherState& cs, std::span<const std::uint32_t> words);

}  // namespace quorvel
