#pragma once
// The session and password word ciphers: per 64-bit block z → z·A + B (mod 2^64), then IDEA;
// decryption runs IDEA backwards, then z → z·A⁻¹ + D (mod 2^64). Uses the cipher state as set up.
#include <cstdint>
#include <span>

#include "crypto/CipherState.h"

namespace quorvel {

// 32-bit words in pairs (a missing last partner counts as 0), each pair (w0, w1) being the
// number w0·2^32 + w1 and the IDEA block (w0 & 0xFFFF, w0 >> 16, w1 & 0xFFFF, w1 >> 16).
// out needs room for in.size() rounded up to even and may be the same memory as in.
// Returns in.size(), or 0 when out is too small.
int WordEncrypt(const CipherState& cs, std::span<std::uint32_t> out, std::span<const std::uint32_t> in);
int WordDecrypt(const CipherState& cs, std::span<std::uint32_t> out, std::span<const std::uint32_t> in);

// The IDEA session key: 16-bit words in blocks of four (missing words count as 0), each block
// the number with word 0 most significant and the IDEA block as it stands.
// out needs room for in.size() rounded up to a multiple of 4. Returns in.size() (8 for a key), or 0.
int IdeaKeyEncrypt(const CipherState& cs, std::span<std::uint16_t> out, std::span<const std::uint16_t> in);
int IdeaKeyDecrypt(const CipherState& cs, std::span<std::uint16_t> out, std::span<const std::uint16_t> in);

}  // namespace quorvel
