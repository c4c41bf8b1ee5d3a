#pragma once
// The scrambling step of every password-digest round: z → z·P + Q (mod 2^512) on the 64 digest
// bytes read as one big-endian number.
#include <cstddef>
#include <span>

#include "crypto/CipherState.h"

namespace quorvel {

inline constexpr std::size_t kPreScramSize = 64;

// Writes exactly 64 big-endian bytes, leading zero bytes included; returns 64. out may equal in.
int PreScram(CipherState& cs, std::span<unsigned char, kPreScramSize> out, std::span<const unsigned char, kPreScramSize> in);

}  // namespace quorvel
