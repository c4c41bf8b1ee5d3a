#include "crypto/Idea.h"

#include "platform/SecureMemory.h"

namespace quorvel {

namespace {

// Multiplication in the group of units modulo 2^16 + 1, where the word 0 stands for 2^16.
// With p = a·b = hi·2^16 + lo and 2^16 ≡ −1, p ≡ lo − hi; a negative difference wraps by 2^16 + 1.
inline std::uint16_t Mul(std::uint16_t a, std::uint16_t b) {
  if (a == 0) return static_cast<std::uint16_t>(1 - b);  // 2^16 · b ≡ −b
  if (b == 0) return static_cast<std::uint16_t>(1 - a);
  std::uint32_t p = static_cast<std::uint32_t>(a) * b;
  std::uint16_t lo = static_cast<std::uint16_t>(p);
  std::uint16_t hi = static_cast<std::uint16_t>(p >> 16);
  return static_cast<std::uint16_t>(lo - hi + (lo < hi ? 1 : 0));
}

// Multiplicative inverse modulo 2^16 + 1 (0 and 1 are their own inverses).
std::uint16_t MulInverse(std::uint16_t x) {
  if (x <= 1) return x;
  std::int64_t t0 = 0, t1 = 1, r0 = 0x10001, r1 = x;
  while (r1 != 0) {
    std::int64_t q = r0 / r1;
    std::int64_t r = r0 - q * r1;
    r0 = r1;
    r1 = r;
    std::int64_t t = t0 - q * t1;
    t0 = t1;
    t1 = t;
  }
  if (t0 < 0) t0 += 0x10001;
  return static_cast<std::uint16_t>(t0);
}

inline std::uint16_t AddInverse(std::uint16_t x) { return static_cast<std::uint16_t>(0x10000 - x); }

}  // namespace

IdeaSubkeys::~IdeaSubkeys() {
  SecureWipe(enc.data(), sizeof enc);
  SecureWipe(dec.data(), sizeof dec);
}

void IdeaKeySchedule(std::span<const std::uint16_t, kIdeaKeyWords> key, IdeaSubkeys& out) {
  // The 128-bit key as two halves; every eight subkeys it rotates left by 25 bits.
  std::uint64_t hi = 0, lo = 0;
  for (int i = 0; i < 4; ++i) hi = (hi << 16) | key[i];
  for (int i = 4; i < 8; ++i) lo = (lo << 16) | key[i];
  auto& z = out.enc;
  for (int i = 0; i < kIdeaSubkeyCount; ++i) {
    int w = i % 8;
    if (i > 0 && w == 0) {
      std::uint64_t nh = (hi << 25) | (lo >> 39);
      std::uint64_t nl = (lo << 25) | (hi >> 39);
      hi = nh;
      lo = nl;
    }
    std::uint64_t half = w < 4 ? hi : lo;
    z[i] = static_cast<std::uint16_t>(half >> (48 - 16 * (w % 4)));
  }
  hi = lo = 0;

  // Decryption runs the rounds backwards: inverted key-mixing subkeys, the middle two swapped
  // in every inner round (the round's word swap), and each round's MA subkeys taken as they are.
  auto& d = out.dec;
  d[0] = MulInverse(z[48]);
  d[1] = AddInverse(z[49]);
  d[2] = AddInverse(z[50]);
  d[3] = MulInverse(z[51]);
  d[4] = z[46];
  d[5] = z[47];
  for (int r = 1; r < 8; ++r) {
    int base = 48 - 6 * r;
    d[6 * r + 0] = MulInverse(z[base]);
    d[6 * r + 1] = AddInverse(z[base + 2]);
    d[6 * r + 2] = AddInverse(z[base + 1]);
    d[6 * r + 3] = MulInverse(z[base + 3]);
    d[6 * r + 4] = z[base - 2];
    d[6 * r + 5] = z[base - 1];
  }
  d[48] = MulInverse(z[0]);
  d[49] = AddInverse(z[1]);
  d[50] = AddInverse(z[2]);
  d[51] = MulInverse(z[3]);
}

void IdeaBlock(const std::uint16_t in[4], std::uint16_t out[4], const std::array<std::uint16_t, kIdeaSubkeyCount>& k) {
  std::uint16_t x1 = in[0], x2 = in[1], x3 = in[2], x4 = in[3];
  for (int r = 0; r < 8; ++r) {
    const std::uint16_t* s = k.data() + 6 * r;
    x1 = Mul(x1, s[0]);
    x2 = static_cast<std::uint16_t>(x2 + s[1]);
    x3 = static_cast<std::uint16_t>(x3 + s[2]);
    x4 = Mul(x4, s[3]);
    std::uint16_t t0 = Mul(static_cast<std::uint16_t>(x1 ^ x3), s[4]);
    std::uint16_t t1 = Mul(static_cast<std::uint16_t>((x2 ^ x4) + t0), s[5]);
    t0 = static_cast<std::uint16_t>(t0 + t1);
    x1 ^= t1;
    x4 ^= t0;
    std::uint16_t swapped = x2 ^ t0;
    x2 = x3 ^ t1;
    x3 = swapped;
  }
  // The output transformation undoes the last round's swap.
  out[0] = Mul(x1, k[48]);
  out[1] = static_cast<std::uint16_t>(x3 + k[49]);
  out[2] = static_cast<std::uint16_t>(x2 + k[50]);
  out[3] = Mul(x4, k[51]);
}

}  // namespace quorvel
