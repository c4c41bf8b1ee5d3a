/*
 * Applies the header's block transform using only the 64-bit mirrors and the IDEA tables of
 * CipherState, so the affine and key set-ups must have run first. The helpers convert between 8
 * big-endian bytes, one 64-bit number and the four 16-bit IDEA words, with word 0 the highest.
 */
#include "crypto/ByteCipher.h"

#include <cstdint>

namespace quorvel {

namespace {

inline std::uint64_t LoadBe64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

inline void ToWords(std::uint64_t z, std::uint16_t w[4]) {
  for (int i = 3; i >= 0; --i) {
    w[i] = static_cast<std::uint16_t>(z);
    z >>= 16;
  }
}

inline std::uint64_t FromWords(const std::uint16_t w[4]) {
  return (static_cast<std::uint64_t>(w[0]) << 48) | (static_cast<std::uint64_t>(w[1]) << 32) |
         (static_cast<std::uint64_t>(w[2]) << 16) | w[3];
}

inline void StoreBe64(unsigned char* p, std::uint64_t v) {
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<unsigned char>(v);
    v >>= 8;
  }
}

}  // namespace

int ByteEncrypt(const CipherState& cs, std::span<unsigned char> out, std::span<const unsigned char> in) {
  const std::size_t n = in.size();
  const std::size_t total = ByteCipherLength(n);
  if (out.size() < total) return -1;
  // For n = 10, the second block takes in[8] and in[9] plus six zero bytes, and 16 is returned.
  // Each block is copied before out is written, which is what lets out equal in.
  for (std::size_t off = 0; off < n; off += 8) {
    unsigned char block[8] = {};
    for (std::size_t j = 0; j < 8 && off + j < n; ++j) block[j] = in[off + j];
    std::uint16_t w[4];
    // Unsigned 64-bit overflow performs the reduction modulo 2^64.
    ToWords(LoadBe64(block) * cs.mul64 + cs.add64, w);
    IdeaBlock(w, w, cs.idea.enc);
    StoreBe64(out.data() + off, FromWords(w));
  }
  return static_cast<int>(total);
}

int ByteDecrypt(const CipherState& cs, std::span<unsigned char> out, std::span<const unsigned char> in) {
  const std::size_t n = in.size();
  // Padding is not removed: the output is exactly as long as the input.
  if (n % 8 != 0 || out.size() < n) return -1;
  for (std::size_t off = 0; off < n; off += 8) {
    std::uint16_t w[4];
    ToWords(LoadBe64(in.data() + off), w);
    IdeaBlock(w, w, cs.idea.dec);
    // The steps run in reverse: IDEA decryption first, then z·A⁻¹ + D.
    StoreBe64(out.data() + off, FromWords(w) * cs.inv64 + cs.decAdd64);
  }
  return static_cast<int>(n);
}

}  // namespace quorvel
