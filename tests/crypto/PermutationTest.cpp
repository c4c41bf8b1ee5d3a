/*
 * Tests BuildPermutation, which derives a forward table over kPermutationSize positions and its
 * inverse from a two-word key, a two-word seed and an IDEA key, leaving CipherState ready for
 * RandGmpNext draws. Fixed vectors pin the forward table and the first three draws. Random inputs
 * check that builds are deterministic and bijective. A zero key, which yields an even multiplier,
 * must still give whole tables while returning kNoInverse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "VectorFile.h"
#include "crypto/Permutation.h"
#include "crypto/RandGmp.h"

namespace quorvel {
namespace {

using Key2 = std::array<std::uint32_t, 2>;
using Idea8 = std::array<std::uint16_t, 8>;

// Fails unless every forward entry is in range, each target is hit exactly once, and inverse maps
// each target back to its position.
void ExpectBijection(const Permutation& p) {
  std::array<int, kPermutationSize> seen{};
  for (int pos = 0; pos < kPermutationSize; ++pos) {
    ASSERT_GE(p.forward[pos], 0);
    ASSERT_LT(p.forward[pos], kPermutationSize);
    ++seen[p.forward[pos]];
    EXPECT_EQ(p.inverse[p.forward[pos]], pos);
  }
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
}

TEST(Permutation, FixedVectorsAndGeneratorDraws) {
  auto cases = test::LoadVectors("permutation.vec");
  ASSERT_EQ(cases.size(), 3u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at("Key"));
    auto key = test::HexWords32(c.at("Key"));
    auto seed = test::HexWords32(c.at("Seed"));
    auto idea = test::HexWords16(c.at("IdeaKey"));
    CipherState cs;
    Permutation p;
    BuildPermutation(cs, std::span<const std::uint32_t, 2>(key.data(), 2), std::span<const std::uint32_t, 2>(seed.data(), 2),
                     std::span<const std::uint16_t, 8>(idea.data(), 8), p);
    EXPECT_EQ(std::vector<int>(p.forward.begin(), p.forward.end()), test::Ints(c.at("Forward")));
    ExpectBijection(p);
    // BuildPermutation reads the key without changing it.
    EXPECT_EQ(key, test::HexWords32(c.at("Key"))) << "the caller's key stays as it was";

    RandGmpState st;
    std::vector<std::uint32_t> draws;
    // Each draw is bounded by m, up to the full 32-bit maximum; r must lie in [0, m] and is also
    // left in st.s[0].
    for (std::uint32_t m : {64u, 1000u, 0xFFFFFFFFu}) {
      std::int64_t r = RandGmpNext(cs, st, m);
      ASSERT_GE(r, 0);
      ASSERT_LE(r, static_cast<std::int64_t>(m));
      EXPECT_EQ(st.s[0], static_cast<std::uint32_t>(r));
      draws.push_back(static_cast<std::uint32_t>(r));
    }
    EXPECT_EQ(draws, test::HexWords32(c.at("ThenNext")));
  }
}

TEST(Permutation, AnyKeyGivesADeterministicBijection) {
  std::mt19937 rng(3);
  for (int trial = 0; trial < 40; ++trial) {
    Key2 key{static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng())};
    Key2 seed{static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng())};
    Idea8 idea;
    for (auto& w : idea) w = static_cast<std::uint16_t>(rng());
    CipherState a, b;
    Permutation pa, pb;
    EXPECT_EQ(BuildPermutation(a, key, seed, idea, pa), kCryptoOk);
    ExpectBijection(pa);
    // A second build from fresh state with the same inputs must reproduce both tables exactly.
    BuildPermutation(b, key, seed, idea, pb);
    EXPECT_EQ(pa.forward, pb.forward);
    EXPECT_EQ(pa.inverse, pb.inverse);
  }
}

TEST(Permutation, KeyWithoutInverseStillGivesTables) {
  // A decrypted key of 0 (wrong password) gives the even multiplier 2; the tables must still be whole.
  CipherState cs;
  Permutation p;
  EXPECT_EQ(BuildPermutation(cs, Key2{0, 0}, Key2{1, 2}, Idea8{}, p), kNoInverse);
  ExpectBijection(p);
}

}  // namespace
}  // namespace quorvel
