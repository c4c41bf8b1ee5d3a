/*
 * Tests the affine word ciphers and their set-up. SetUpCipher runs MultiplierSetup, KeySetup and
 * AddendSetup in that order on one CipherState. The tests check word, IDEA-key and byte encryption
 * against vectors, in-place and odd-length behaviour, and that the 64-bit native step equals (z·A
 * + B) mod C computed in GMP. They also check the failure codes of the set-up calls.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "VectorFile.h"
#include "crypto/AffineSetup.h"
#include "crypto/ByteCipher.h"
#include "crypto/WordCipher.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

using Words = std::vector<std::uint32_t>;

// The set-up the password and session ciphers use: prime multiplier, key, addend.
void SetUpCipher(CipherState& cs, Words& multiplier, const std::vector<std::uint16_t>& ideaKey, const Words& addend) {
  // MultiplierSetup replaces the caller's words with the prime it finds, which is why multiplier
  // is a non-const reference; KeySetup then receives that prime.
  ASSERT_EQ(MultiplierSetup(cs, multiplier), kCryptoOk);
  ASSERT_EQ(KeySetup(cs, multiplier, std::span<const std::uint16_t, 8>(ideaKey.data(), 8)), kCryptoOk);
  ASSERT_EQ(AddendSetup(cs, addend), kCryptoOk);
}

TEST(WordCipher, FixedVectorsOfAllThreeCiphers) {
  auto cases = test::LoadVectors("word_cipher.vec");
  ASSERT_EQ(cases.size(), 3u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at("Multiplier"));
    CipherState cs;
    Words mult = test::HexWords32(c.at("Multiplier"));
    SetUpCipher(cs, mult, test::HexWords16(c.at("IdeaKey")), test::HexWords32(c.at("Addend")));
    EXPECT_EQ(mult, test::HexWords32(c.at("Prime")));

    Words in = test::HexWords32(c.at("Words"));
    // An odd word count gets one extra output slot for the partner word.
    Words out(in.size() + (in.size() & 1));
    // WordEncrypt returns the input count while WordDecrypt returns the padded count, so back is
    // trimmed to in.size() before comparing.
    ASSERT_EQ(WordEncrypt(cs, out, in), static_cast<int>(in.size()));
    EXPECT_EQ(out, test::HexWords32(c.at("WordCipher")));
    Words back(out.size());
    ASSERT_EQ(WordDecrypt(cs, back, out), static_cast<int>(out.size()));
    back.resize(in.size());
    EXPECT_EQ(back, in);

    auto key16 = test::HexWords16(c.at("Key16"));
    std::vector<std::uint16_t> key16Out(8), key16Back(8);
    ASSERT_EQ(IdeaKeyEncrypt(cs, key16Out, key16), 8);
    EXPECT_EQ(key16Out, test::HexWords16(c.at("Key16Cipher")));
    ASSERT_EQ(IdeaKeyDecrypt(cs, key16Back, key16Out), 8);
    EXPECT_EQ(key16Back, key16);

    auto bytes = test::HexBytes(c.at("Bytes"));
    // ByteCipherLength gives the output size for the input length, and ByteEncrypt must return
    // exactly that size.
    std::vector<unsigned char> enc(ByteCipherLength(bytes.size()));
    ASSERT_EQ(ByteEncrypt(cs, enc, bytes), static_cast<int>(enc.size()));
    EXPECT_EQ(enc, test::HexBytes(c.at("ByteCipher")));
  }
}

TEST(WordCipher, InPlaceSingleWordUsesZeroPartner) {
  // The password generator enciphers one word in place and keeps the first word of the result.
  CipherState cs;
  Words mult{0x11111111, 0x22222222};
  SetUpCipher(cs, mult, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 4});
  std::uint32_t inPlace[2] = {0xCAFEBABE, 0x99999999};
  // Only one input word is passed, and the two-word buffer is written in place; the result must
  // equal enciphering that word paired with 0.
  ASSERT_EQ(WordEncrypt(cs, inPlace, std::span<const std::uint32_t>(inPlace, 1)), 1);
  std::uint32_t pair[2] = {0xCAFEBABE, 0};
  std::uint32_t expect[2];
  WordEncrypt(cs, expect, pair);
  EXPECT_EQ(inPlace[0], expect[0]);
  EXPECT_EQ(inPlace[1], expect[1]);
  std::uint32_t small[1];
  // A one-word output has no room for the pair, so 0 words are written.
  EXPECT_EQ(WordEncrypt(cs, small, std::span<const std::uint32_t>(pair, 1)), 0) << "no room for the partner word";
}

TEST(WordCipher, NativeAffineStepEqualsBigNumberArithmetic) {
  // The ciphers use 64-bit wrap-around; the result must be (z·A + B) mod C computed with GMP.
  CipherState cs;
  std::mt19937_64 rng(11);
  for (int trial = 0; trial < 50; ++trial) {
    Words mult{static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng())};
    Words addend{static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng())};
    SetUpCipher(cs, mult, {9, 8, 7, 6, 5, 4, 3, 2}, addend);
    std::uint64_t z = rng();
    Mpz big;
    MpzFromU64(big.get(), z);
    mpz_mul(big.get(), big.get(), cs.multiplier.get());
    mpz_add(big.get(), big.get(), cs.addend.get());
    mpz_mod(big.get(), big.get(), cs.modulus.get());
    // The native result z·mul64 + add64 wraps modulo 2^64 and must match GMP's exact result modulo
    // C.
    EXPECT_EQ(MpzLow64(big.get()), z * cs.mul64 + cs.add64);
    // And the decryption step inverts it.
    std::uint64_t y = z * cs.mul64 + cs.add64;
    // inv64 and decAdd64 undo the step, so y·inv64 + decAdd64 gives back z.
    EXPECT_EQ(y * cs.inv64 + cs.decAdd64, z);
  }
}

TEST(WordCipher, ByteCipherLengthsAndRoundTrip) {
  CipherState cs;
  Words mult{0xA5A5A5A5, 0x5A5A5A5A};
  SetUpCipher(cs, mult, {0xFFFF, 0, 0xFFFF, 0, 1, 1, 1, 1}, {0xFFFFFFFF, 0});
  for (std::size_t n = 0; n <= 17; ++n) {
    std::vector<unsigned char> plain(n);
    for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<unsigned char>(37 * i + 1);
    std::vector<unsigned char> enc(ByteCipherLength(n));
    int len = ByteEncrypt(cs, enc, plain);
    // Lengths round up to whole 8-byte blocks: 1 to 8 bytes give 8, 9 to 16 give 16, 17 gives 24,
    // and 0 gives 0.
    EXPECT_EQ(len, n == 0 ? 0 : (n <= 8 ? 8 : (n <= 16 ? 16 : 24))) << n;
    std::vector<unsigned char> dec(enc.size());
    ASSERT_EQ(ByteDecrypt(cs, dec, enc), len);
    // Decryption yields the plaintext followed by zero padding up to the block length.
    for (std::size_t i = 0; i < enc.size(); ++i) EXPECT_EQ(dec[i], i < n ? plain[i] : 0) << n << "/" << i;
  }
  std::vector<unsigned char> partial(7), out(8);
  EXPECT_EQ(ByteDecrypt(cs, out, partial), -1) << "cipher text must be whole blocks";
  std::vector<unsigned char> nine(9), tooSmall(8);
  // Nine input bytes need 16 bytes of output, so an 8-byte buffer gives -1.
  EXPECT_EQ(ByteEncrypt(cs, tooSmall, nine), -1);
}

TEST(AffineSetup, PrimeSearchWrapAndMissingInverse) {
  CipherState cs;
  Words largest{0xFFFFFFFF, 0xFFFFFFC5};  // 2^64 − 59, the largest 64-bit prime
  bool wrapped = false;
  // The next prime after the input lies past 2^64, so the search sets wrapped and writes back the
  // reduced value.
  EXPECT_EQ(MultiplierSetup(cs, largest, &wrapped), kCryptoOk);
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(largest, (Words{0, 13}));  // 2^64 + 13 reduced

  Words zero{0, 0};  // next prime 2 is even: no inverse modulo 2^64
  EXPECT_EQ(MultiplierSetup(cs, zero, &wrapped), kNoInverse);
  EXPECT_FALSE(wrapped);
  EXPECT_EQ(zero, (Words{0, 2}));
  // KeySetup checks the multiplier it is given for an inverse without searching for a prime, so
  // the even value 4 is refused.
  EXPECT_EQ(KeySetup(cs, Words{0, 4}, std::array<std::uint16_t, 8>{}), kNoInverse);
  EXPECT_EQ(KeySetup(cs, Words{0, 5}, std::array<std::uint16_t, 8>{}), kCryptoOk) << "key set-up takes A as it is";
  Words none;
  // An empty multiplier makes set-up fail.
  EXPECT_EQ(MultiplierSetup(cs, none), kSetupFailed);
}

TEST(AffineSetup, AddendNeedsA64BitModulus) {
  test::MessageRecorder rec;
  CipherState cs;
  Words three{0, 0, 7};
  ASSERT_EQ(MultiplierSetup(cs, three), kCryptoOk);  // C = 2^96
  // AddendSetup refuses a modulus other than 2^64, here the 96-bit one produced by three words.
  EXPECT_EQ(AddendSetup(cs, Words{1, 2}), kModulusNot64);
  EXPECT_TRUE(rec.messages().empty());  // silent: the file layer reports it
  Words two{0, 7};
  ASSERT_EQ(MultiplierSetup(cs, two), kCryptoOk);
  // Two words give a 64-bit modulus, and the addend is accepted.
  EXPECT_EQ(AddendSetup(cs, Words{1, 2}), kCryptoOk);
}

}  // namespace
}  // namespace quorvel
