#pragma once
// The byte cipher of record strings: blocks of 8 bytes (the last one filled with zero bytes),
// each the big-endian number z → z·A + B (mod 2^64), written back as 8 big-endian bytes, then
// IDEA on the words (b0·256 + b1, …, b6·256 + b7). Decryption reverses each block.
#include <cstddef>
#include <span>

#include "crypto/CipherState.h"

namespace quorvel {

// 8 · ⌈n / 8⌉: the cipher text length for n plain bytes.
constexpr std::size_t ByteCipherLength(std::size_t n) { return (n + 7) / 8 * 8; }

// Returns the output length 8·⌈n/8⌉, or -1 when out is shorter than that. out may equal in.
int ByteEncrypt(const CipherState& cs, std::span<unsigned char> out, std::span<const unsigned char> in);

// in.size() must be a multiple of 8 (whole blocks); returns in.size(), or -1 when it is not
// or out is shorter.
int ByteDecrypt(const CipherState& cs, std::span<unsigned char> out, std::span<const unsigned char> in);

}  // namespace quorvel
