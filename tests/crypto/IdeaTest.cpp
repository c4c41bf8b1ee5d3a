/*
 * Tests the IDEA block cipher. The key schedule turns an 8-word key into encryption and decryption
 * subkey sets, and IdeaBlock with each set must map published plaintexts to their ciphertexts and
 * back. A second test draws 200 random keys and blocks and checks that decryption undoes
 * encryption.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "VectorFile.h"
#include "crypto/Idea.h"

namespace quorvel {
namespace {

TEST(Idea, PublishedVectorEncryptsAndDecrypts) {
  auto cases = test::LoadVectors("idea.vec");
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    auto key = test::HexWords16(c.at("Key"));
    auto plain = test::HexWords16(c.at("Plain"));
    auto cipher = test::HexWords16(c.at("Cipher"));
    ASSERT_EQ(key.size(), 8u);
    IdeaSubkeys sk;
    IdeaKeySchedule(std::span<const std::uint16_t, 8>(key.data(), 8), sk);
    std::uint16_t out[4];
    IdeaBlock(plain.data(), out, sk.enc);
    EXPECT_EQ(std::vector<std::uint16_t>(out, out + 4), cipher);
    IdeaBlock(cipher.data(), out, sk.dec);
    EXPECT_EQ(std::vector<std::uint16_t>(out, out + 4), plain);
  }
}

TEST(Idea, DecryptionInvertsEncryptionForRandomKeys) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    std::array<std::uint16_t, 8> key;
    // Every third trial uses key words of only 0 or 1, so keys made mostly of zero words are
    // covered.
    for (auto& k : key) k = static_cast<std::uint16_t>(trial % 3 == 0 ? (rng() & 1) : rng());  // many 0/1 words too
    IdeaSubkeys sk;
    IdeaKeySchedule(key, sk);
    std::uint16_t block[4], out[4];
    for (auto& b : block) b = static_cast<std::uint16_t>(rng());
    IdeaBlock(block, out, sk.enc);
    // The same buffer serves as input and output, so IdeaBlock must work in place.
    IdeaBlock(out, out, sk.dec);
    EXPECT_EQ(std::vector<std::uint16_t>(out, out + 4), std::vector<std::uint16_t>(block, block + 4));
  }
}

}  // namespace
}  // namespace quorvel
