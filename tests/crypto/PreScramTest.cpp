/*
 * Tests the pre-scrambler. PreKeySetup rewrites eight 64-bit pre-keys in place into the expected
 * prime keys, and PreSeedSetup loads eight seeds. PreScram then maps a 64-byte digest to 64 output
 * bytes and returns 64, both into a separate buffer and in place.
 */
#include <gtest/gtest.h>

#include "VectorFile.h"
#include "crypto/PreKey.h"
#include "crypto/PreScram.h"

namespace quorvel {
namespace {

TEST(PreScram, FixedVectorsKeepFullWidth) {
  auto cases = test::LoadVectors("prescram.vec");
  ASSERT_EQ(cases.size(), 3u);
  for (const auto& c : cases) {
    auto keys = test::HexWords64(c.at("PreKeys"));
    auto seeds = test::HexWords64(c.at("PreSeeds"));
    auto digest = test::HexBytes(c.at("Digest"));
    ASSERT_EQ(keys.size(), 8u);
    ASSERT_EQ(digest.size(), 64u);
    CipherState cs;
    PreKeySetup(cs, std::span<std::uint64_t, 8>(keys.data(), 8));
    EXPECT_EQ(keys, test::HexWords64(c.at("PrimeKeys")));
    PreSeedSetup(cs, std::span<const std::uint64_t, 8>(seeds.data(), 8));
    std::array<unsigned char, 64> out;
    EXPECT_EQ(PreScram(cs, out, std::span<const unsigned char, 64>(digest.data(), 64)), 64);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.end()), test::HexBytes(c.at("Scrambled")));
    // In place, as the digest rounds use it.
    PreScram(cs, std::span<unsigned char, 64>(digest.data(), 64), std::span<const unsigned char, 64>(digest.data(), 64));
    // With the digest passed as both output and input, the result must still equal the Scrambled
    // bytes.
    EXPECT_EQ(digest, test::HexBytes(c.at("Scrambled")));
  }
}

}  // namespace
}  // namespace quorvel
