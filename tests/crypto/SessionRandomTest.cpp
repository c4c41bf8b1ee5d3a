/*
 * Tests session randomness. RandomWords and RandomWords16 must fill arrays across the full 32- and
 * 16-bit ranges. DrawMultiplier must yield a prime multiplier that CipherState also holds, along
 * with a 64-bit inverse. RandomBelow must stay below its bound, and the GMP self-test must pass
 * without messages.
 */
#include <gtest/gtest.h>

#include <set>

#include "crypto/GmpVarDef.h"
#include "crypto/SessionRandom.h"
#include "platform/Random.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

TEST(SessionRandom, WordsCoverTheFullRange) {
  // Old keys were limited to 15 bits (IDEA) and 31 bits; the top bits must now appear.
  std::array<std::uint32_t, 64> w;
  std::array<std::uint16_t, 64> h;
  ASSERT_EQ(RandomWords(w), kCryptoOk);
  ASSERT_EQ(RandomWords16(h), kCryptoOk);
  // At least one of the 64 words must exceed the threshold, and at least one 16-bit word must have
  // its top bit set.
  EXPECT_TRUE(std::any_of(w.begin(), w.end(), [](std::uint32_t v) { return v > 0x7FFFFFACu; }));
  EXPECT_TRUE(std::any_of(h.begin(), h.end(), [](std::uint16_t v) { return v > 0x7FFF; }));
  // More than 60 distinct values among 64 guards against repeated or stuck output.
  EXPECT_GT(std::set<std::uint32_t>(w.begin(), w.end()).size(), 60u);
}

TEST(SessionRandom, DrawnMultiplierIsAnUnreducedPrime) {
  CipherState cs;
  for (int i = 0; i < 20; ++i) {
    std::array<std::uint32_t, 2> m{};
    ASSERT_EQ(DrawMultiplier(cs, m), kCryptoOk);
    Mpz v;
    MpzFromWords32(v.get(), m);
    EXPECT_GT(mpz_probab_prime_p(v.get(), 25), 0);
    EXPECT_EQ(mpz_cmp(v.get(), cs.multiplier.get()), 0);
    // Unsigned multiplication wraps, so this checks that inv64 is the inverse of mul64 modulo
    // 2^64.
    EXPECT_EQ(cs.mul64 * cs.inv64, 1u);
  }
}

TEST(SessionRandom, RandomBelowStaysInRange) {
  std::uint32_t v = 0;
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(RandomBelow(63, v));
    EXPECT_LT(v, 63u);
  }
  // A bound of 1 can only give 0, and a bound of 0 is refused.
  EXPECT_TRUE(RandomBelow(1, v));
  EXPECT_EQ(v, 0u);
  EXPECT_FALSE(RandomBelow(0, v));
}

TEST(GmpVarDef, SelfTestPassesQuietly) {
  test::MessageRecorder rec;
  EXPECT_EQ(GmpVarDef(), kCryptoOk);
  EXPECT_TRUE(rec.messages().empty()) << rec.Transcript();
}

}  // namespace
}  // namespace quorvel
