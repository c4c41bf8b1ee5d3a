// The password digest: rounds, the bounded copy between rounds, scrambling, and the hash-cycle
// suggestion.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "DatabaseFixture.h"
#include "crypto/HexText.h"
#include "dbfile/CipherResources.h"
#include "crypto/PreScram.h"
#include "crypto/Sha512.h"
#include "crypto/TextPacking.h"
#include "dbfile/HashCycles.h"
#include "dbfile/PasswordDigest.h"

namespace quorvel::test {
namespace {

// The digest computed step by step: the first round over the packed password, then `rounds - 1`
// rounds over a bounded string copy of the last digest.
std::array<unsigned char, 64> ByHand(std::string_view password, int rounds, bool scramble) {
  CipherState& cs = ProcessCipherState();
  SecureBytes packed;
  const int n = PackText(packed, password, kPackMaster);
  std::array<unsigned char, 64> d{};
  Sha512(packed.data(), static_cast<std::size_t>(n), d.data());
  if (scramble) PreScram(cs, d, d);
  for (int r = 1; r < rounds; ++r) {
    std::array<unsigned char, 64> t{};
    std::size_t len = 0;
    while (len < 64 && d[len] != 0) ++len;
    std::memcpy(t.data(), d.data(), len);  // zeros from the first zero byte on
    Sha512(t.data(), 64, d.data());
    if (scramble) PreScram(cs, d, d);
  }
  return d;
}

TEST(PasswordDigest, CyclesMeanPowersOfTwoRounds) {
  for (int codetype : {2, 3}) {
    for (int cycles : {1, 2, 3, 5}) {
      SCOPED_TRACE(::testing::Message() << "codetype " << codetype << " cycles " << cycles);
      Digest a, b;
      ASSERT_EQ(ComputePasswordDigest(ProcessCipherState(), "Same words 9", cycles, codetype, a), kDigestOk);
      ASSERT_EQ(ComputePasswordDigest(ProcessCipherState(), "Same words 9", cycles, codetype, b), kDigestOk);
      EXPECT_EQ(a.bytes, b.bytes);
      EXPECT_EQ(a.bytes, ByHand("Same words 9", 1 << (cycles - 1), codetype == 3));
    }
  }
}

// The digest is computed once per password, cycles, codetype and pre-keys; repeats come from the
// memo, anything that changes an input computes afresh.
TEST(PasswordDigest, RepeatsComeFromTheMemoUntilAnInputChanges) {
  CipherState& cs = ProcessCipherState();
  Digest first, again;
  ASSERT_EQ(ComputePasswordDigest(cs, "memo words 1", 4, 3, first), kDigestOk);
  const std::uint64_t computed = cs.digestMemo.computed;
  ASSERT_EQ(ComputePasswordDigest(cs, "memo words 1", 4, 3, again), kDigestOk);
  EXPECT_EQ(cs.digestMemo.computed, computed);
  EXPECT_EQ(again.bytes, first.bytes);
  EXPECT_EQ(again.bytes, ByHand("memo words 1", 8, true));

  struct Change {
    const char* what;
    const char* password;
    int cycles;
    int codetype;
  } changes[] = {{"password", "memo words 2", 4, 3}, {"cycles", "memo words 1", 5, 3},
                 {"codetype", "memo words 1", 4, 2}};
  for (const Change& c : changes) {
    Digest d;
    ASSERT_EQ(ComputePasswordDigest(cs, "memo words 1", 4, 3, d), kDigestOk);
    const std::uint64_t before = cs.digestMemo.computed;
    ASSERT_EQ(ComputePasswordDigest(cs, c.password, c.cycles, c.codetype, d), kDigestOk);
    EXPECT_EQ(cs.digestMemo.computed, before + 1) << c.what;
    EXPECT_EQ(d.bytes, ByHand(c.password, 1 << (c.cycles - 1), c.codetype == 3)) << c.what;
  }
  // New pre-keys change every digest.
  ASSERT_EQ(ComputePasswordDigest(cs, "memo words 1", 4, 3, again), kDigestOk);
  const std::uint64_t before = cs.digestMemo.computed;
  UseDefaultPreKeys(cs);
  ASSERT_EQ(ComputePasswordDigest(cs, "memo words 1", 4, 3, again), kDigestOk);
  EXPECT_EQ(cs.digestMemo.computed, before + 1);
}

TEST(PasswordDigest, ZeroByteEndsTheCopyIntoTheNextRound) {
  // Find a password whose first digest has a zero byte before its end.
  std::string password;
  std::array<unsigned char, 64> first{};
  for (int i = 0; i < 2000 && password.empty(); ++i) {
    const std::string p = std::string("pw").append(std::to_string(i));
    first = ByHand(p, 1, false);
    for (int k = 0; k < 63; ++k) {
      if (first[k] == 0 && first[k + 1] != 0) password = p;
    }
  }
  ASSERT_FALSE(password.empty());
  std::array<unsigned char, 64> whole{};
  Sha512(first.data(), 64, whole.data());  // what a full copy would give
  Digest d;
  ASSERT_EQ(ComputePasswordDigest(ProcessCipherState(), password, 2, 2, d), kDigestOk);
  EXPECT_EQ(d.bytes, ByHand(password, 2, false));
  EXPECT_NE(d.bytes, whole);
}

TEST(PasswordDigest, KnownValuesWithDefaultPreKeys) {
  // Fixed here so that a change of the packing, the rounds or the default pre-keys shows.
  Digest d;
  ASSERT_EQ(ComputePasswordDigest(ProcessCipherState(), "Tessaly fixture 19", 3, 3, d), kDigestOk);
  EXPECT_EQ(HexFromBytes(d.bytes),
            "75114BF2A59DB8EE06C34622D631F20F27E43222BD6E789F9B4C210C43D4719F"
            "B09D19B7C9FCC6126269D2C97671D1883162F731788851AE5E887AB361193DEE");
}

TEST(PasswordDigest, FixturePasswordsScrambleToFullWidthInEveryRound) {
  // Readers that refuse a scrambling round below 2^504 must open the checked-in fixtures too.
  for (auto [password, cycles] : {std::pair{"Tessaly fixture 19", 3}, std::pair{"Old style 17", 2}}) {
    Digest d;
    bool shortRound = true;
    ASSERT_EQ(ComputePasswordDigest(ProcessCipherState(), password, cycles, 3, d, &shortRound), kDigestOk);
    EXPECT_FALSE(shortRound) << password;
  }
}

TEST(PasswordDigest, PasswordThatPacksToNothingEndsWithoutAMessage) {
  MessageRecorder rec;
  Digest d;
  EXPECT_EQ(ComputePasswordDigest(ProcessCipherState(), "A", 1, 3, d), kDigestNoText);
  EXPECT_TRUE(rec.messages().empty());
}

TEST(PasswordDigest, OnlyTheFirst150CharactersCount) {
  const std::string base(150, 'k');
  Digest a, b;
  ComputePasswordDigest(ProcessCipherState(), base, 1, 3, a);
  ComputePasswordDigest(ProcessCipherState(), base + "tail", 1, 3, b);
  EXPECT_EQ(a.bytes, b.bytes);
}

TEST(HashCycles, SuggestionIsInRange) {
  const int x = SuggestedHashCycles();
  EXPECT_GE(x, 1);
  EXPECT_LE(x, 31);
}

}  // namespace
}  // namespace quorvel::test
