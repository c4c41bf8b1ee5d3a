/*
 * Implements the affine-then-IDEA block cipher over two layouts: pairs of 32-bit words and
 * quadruples of 16-bit key words. Encryption forms each 64-bit block value, applies z·A + B modulo
 * 2^64 through unsigned wrap-around, then IDEA. Decryption runs IDEA with the decryption schedule
 * first, then the inverse affine map with A⁻¹ and D.
 */
#include "crypto/WordCipher.h"

namespace quorvel {

namespace {

// Each word goes in low half first; called with the number's high word as w0, that word fills
// block[0] and block[1].
inline void SplitPair(std::uint32_t w0, std::uint32_t w1, std::uint16_t block[4]) {
  block[0] = static_cast<std::uint16_t>(w0 & 0xFFFF);
  block[1] = static_cast<std::uint16_t>(w0 >> 16);
  block[2] = static_cast<std::uint16_t>(w1 & 0xFFFF);
  block[3] = static_cast<std::uint16_t>(w1 >> 16);
}

inline std::uint32_t JoinLow(const std::uint16_t block[4]) {
  return static_cast<std::uint32_t>(block[0]) | (static_cast<std::uint32_t>(block[1]) << 16);
}
inline std::uint32_t JoinHigh(const std::uint16_t block[4]) {
  return static_cast<std::uint32_t>(block[2]) | (static_cast<std::uint32_t>(block[3]) << 16);
}

// Word 0 is most significant; SetBlockValue is its inverse, filling b[3] first.
inline std::uint64_t BlockValue(const std::uint16_t b[4]) {
  return (static_cast<std::uint64_t>(b[0]) << 48) | (static_cast<std::uint64_t>(b[1]) << 32) |
         (static_cast<std::uint64_t>(b[2]) << 16) | b[3];
}
inline void SetBlockValue(std::uint64_t z, std::uint16_t b[4]) {
  for (int i = 3; i >= 0; --i) {
    b[i] = static_cast<std::uint16_t>(z);
    z >>= 16;
  }
}

}  // namespace

int WordEncrypt(const CipherState& cs, std::span<std::uint32_t> out, std::span<const std::uint32_t> in) {
  const std::size_t k = in.size();
  // An odd count writes one word past in.size(): k = 3 needs out to hold 4.
  if (out.size() < k + (k & 1)) return 0;
  for (std::size_t i = 0; i < k; i += 2) {
    // Both input words are read into z before out[i] is written, which is why out may alias in.
    std::uint64_t z = (static_cast<std::uint64_t>(in[i]) << 32) | (i + 1 < k ? in[i + 1] : 0u);
    z = z * cs.mul64 + cs.add64;  // unsigned wrap-around is the reduction modulo 2^64
    std::uint16_t block[4];
    SplitPair(static_cast<std::uint32_t>(z >> 32), static_cast<std::uint32_t>(z), block);
    IdeaBlock(block, block, cs.idea.enc);
    out[i] = JoinLow(block);
    out[i + 1] = JoinHigh(block);
  }
  return static_cast<int>(k);
}

int WordDecrypt(const CipherState& cs, std::span<std::uint32_t> out, std::span<const std::uint32_t> in) {
  const std::size_t k = in.size();
  if (out.size() < k + (k & 1)) return 0;
  for (std::size_t i = 0; i < k; i += 2) {
    std::uint16_t block[4];
    SplitPair(in[i], i + 1 < k ? in[i + 1] : 0u, block);
    IdeaBlock(block, block, cs.idea.dec);
    // JoinLow undoes the SplitPair of the high word, so z is the value the encryption's affine
    // step produced.
    std::uint64_t z = (static_cast<std::uint64_t>(JoinLow(block)) << 32) | JoinHigh(block);
    z = z * cs.inv64 + cs.decAdd64;
    out[i] = static_cast<std::uint32_t>(z >> 32);
    out[i + 1] = static_cast<std::uint32_t>(z);
  }
  return static_cast<int>(k);
}

int IdeaKeyEncrypt(const CipherState& cs, std::span<std::uint16_t> out, std::span<const std::uint16_t> in) {
  const std::size_t k = in.size();
  const std::size_t padded = (k + 3) / 4 * 4;
  if (out.size() < padded) return 0;
  for (std::size_t i = 0; i < k; i += 4) {
    std::uint16_t block[4];
    for (std::size_t j = 0; j < 4; ++j) block[j] = i + j < k ? in[i + j] : 0;
    // Here the affine step works on the block read as a number, before IDEA, as in WordEncrypt.
    SetBlockValue(BlockValue(block) * cs.mul64 + cs.add64, block);
    IdeaBlock(block, block, cs.idea.enc);
    // All four words are written even past k, so out must be padded: k = 5 needs 8.
    for (std::size_t j = 0; j < 4; ++j) out[i + j] = block[j];
  }
  return static_cast<int>(k);
}

int IdeaKeyDecrypt(const CipherState& cs, std::span<std::uint16_t> out, std::span<const std::uint16_t> in) {
  const std::size_t k = in.size();
  const std::size_t padded = (k + 3) / 4 * 4;
  if (out.size() < padded) return 0;
  for (std::size_t i = 0; i < k; i += 4) {
    std::uint16_t block[4];
    for (std::size_t j = 0; j < 4; ++j) block[j] = i + j < k ? in[i + j] : 0;
    IdeaBlock(block, block, cs.idea.dec);
    SetBlockValue(BlockValue(block) * cs.inv64 + cs.decAdd64, block);
    for (std::size_t j = 0; j < 4; ++j) out[i + j] = block[j];
  }
  return static_cast<int>(k);
}

}  // namespace quorvel
