#include <gtest/gtest.h>

#include <string>

#include "VectorFile.h"
#include "crypto/TextPacking.h"
#include "support/MessageRecorder.h"

namespace quorvel {
namespace {

std::string FromHex(const std::string& hex) {
  auto b = test::HexBytes(hex);
  return std::string(b.begin(), b.end());
}

// The 6-bit codes of a packed buffer, in order.
std::vector<int> Codes(const SecureBytes& b) {
  std::vector<int> codes;
  for (std::size_t bit = 0; bit + 6 <= b.size() * 8; bit += 6) {
    int v = 0;
    for (int i = 0; i < 6; ++i) v = (v << 1) | ((b[(bit + i) / 8] >> (7 - (bit + i) % 8)) & 1);
    codes.push_back(v);
  }
  return codes;
}

TEST(TextPacking, FixedVectors) {
  auto cases = test::LoadVectors("packing.vec");
  ASSERT_GE(cases.size(), 9u);
  for (const auto& c : cases) {
    std::string text = FromHex(c.at("Text"));
    int mode = std::stoi(c.at("Mode"));
    auto expected = test::HexBytes(c.at("Packed"));
    int length = std::stoi(c.at("Length"));
    SCOPED_TRACE(text + " mode " + c.at("Mode"));
    SecureBytes packed;
    EXPECT_EQ(PackText(packed, text, mode), length);
    if (mode == kPackMaster) {
      EXPECT_EQ(std::vector<unsigned char>(packed.begin(), packed.end()), expected);
    } else {
      // Fillers are random: equal everywhere but at the filler codes (every tenth character).
      auto mine = Codes(packed);
      SecureBytes exp(expected.begin(), expected.end());
      auto theirs = Codes(exp);
      ASSERT_EQ(mine.size(), theirs.size());
      // Filler positions: before characters 0, 10, 20 …; characters from code 64 take two codes.
      std::vector<bool> isFiller(mine.size(), false);
      std::size_t at = 0;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (i % 10 == 0) isFiller[at++] = true;
        bool escaped = std::string_view(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").find(text[i]) ==
                       std::string_view::npos;
        at += escaped ? 2 : 1;
      }
      for (std::size_t i = 0; i < mine.size(); ++i) {
        if (isFiller[i]) {
          EXPECT_TRUE(mine[i] >= 1 && mine[i] <= 63) << "filler " << mine[i];
        } else {
          EXPECT_EQ(mine[i], theirs[i]) << "code " << i;
        }
      }
      SecretString back;
      EXPECT_EQ(UnpackText(back, expected, mode), static_cast<int>(text.size()));
      EXPECT_EQ(back.view(), text);
    }
  }
}

TEST(TextPacking, SingleCodesAndEscapes) {
  SecureBytes out;
  EXPECT_EQ(PackText(out, "A", kPackMaster), 0);  // one code: 6 bits make no whole byte
  EXPECT_EQ(Codes(out)[0], 12);
  EXPECT_EQ(PackText(out, "!", kPackMaster), 1);
  EXPECT_EQ(Codes(out)[0], 0);
  EXPECT_EQ(Codes(out)[1], 1);
  EXPECT_EQ(PackText(out, "", kPackStored), 0);
}

TEST(TextPacking, IllegalCharactersStopPacking) {
  for (std::string bad : {std::string("ab\x80"), std::string("\x01"), std::string("line\n"), std::string("x\x7f"),
                          std::string("nul\0x", 5), std::string("caf\xc3\xa9")}) {
    test::MessageRecorder rec;
    SecureBytes out;
    PackRefusal refusal = PackRefusal::kPackFine;
    EXPECT_EQ(PackText(out, bad, kPackStored, &refusal), 0);
    EXPECT_EQ(refusal, PackRefusal::kIllegalCharacter);
    EXPECT_TRUE(rec.messages().empty());  // the primitive is silent; the file layer reports
  }
}

TEST(TextPacking, LastCodeIsNeverLost) {
  // "abcd" fills exactly one group; "abcdefghij" ends with a code cut short by ⌊6k/8⌋ bytes.
  for (std::string text : {"abcd", "abcdefghij", "abcdefghijabcdefghij", "abcdefghijabcdefghijabcdefghij", "~~~~~~~~~~",
                           "\t", "x"}) {
    for (int mode : {kPackMaster, kPackStored}) {
      SecureBytes packed;
      int n = PackText(packed, text, mode);
      ASSERT_LE(static_cast<std::size_t>(n), packed.size());
      if (mode == kPackStored) {
        // The record writer stores n bytes, enciphered in zero-filled 8-byte blocks.
        std::vector<unsigned char> stored(packed.begin(), packed.begin() + n);
        stored.resize((n + 7) / 8 * 8, 0);
        SecretString back;
        EXPECT_EQ(UnpackText(back, stored, mode), static_cast<int>(text.size())) << text;
        EXPECT_EQ(back.view(), text);
      } else {
        SecretString back;
        UnpackText(back, std::vector<unsigned char>(packed.begin(), packed.end()), mode);
        EXPECT_EQ(back.view(), text) << "every group with a real code is packed";
      }
    }
  }
}

TEST(TextPacking, ReadsFieldsStoredWithTheShorterLength) {
  // Filler, x, y, z, a, b, A: 7 codes, 42 bits; the shorter length kept 5 bytes and cut the last
  // code's two low bits, which are zero for "A" (code 12).
  SecureBytes packed;
  ASSERT_EQ(PackText(packed, "xyzabA", kPackStored), 6);
  std::vector<unsigned char> stored(packed.begin(), packed.begin() + 5);
  stored.resize(8, 0);
  SecretString back;
  EXPECT_EQ(UnpackText(back, stored, kPackStored), 6);
  EXPECT_EQ(back.view(), "xyzabA");
}

TEST(TextPacking, WholeAlphabetRoundTrips) {
  std::string all = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\t";
  ASSERT_EQ(all.size(), 96u);
  for (std::size_t len = 1; len <= all.size(); len += 7) {
    std::string text = all.substr(all.size() - len) + all.substr(0, len);
    SecureBytes packed;
    int n = PackText(packed, text, kPackStored);
    ASSERT_GT(n, 0);
    SecretString back;
    EXPECT_EQ(UnpackText(back, std::vector<unsigned char>(packed.begin(), packed.begin() + n), kPackStored),
              static_cast<int>(text.size()));
    EXPECT_EQ(back.view(), text);
  }
}

TEST(TextPacking, LimitsAndCorruptCodes) {
  test::MessageRecorder rec;
  SecureBytes out;
  PackRefusal refusal = PackRefusal::kTooLong;
  EXPECT_GT(PackText(out, std::string(1024, 'a'), kPackMaster, &refusal), 0);
  EXPECT_EQ(refusal, PackRefusal::kPackFine);
  EXPECT_EQ(PackText(out, std::string(1025, 'a'), kPackMaster, &refusal), 0);
  EXPECT_EQ(refusal, PackRefusal::kTooLong);
  EXPECT_EQ(PackText(out, std::string(600, '~'), kPackStored, &refusal), 0);  // 1260 codes
  EXPECT_EQ(refusal, PackRefusal::kTooLong);
  EXPECT_TRUE(rec.messages().empty());

  SecretString text;
  // Escape 0 followed by 34: code 97 is beyond the alphabet.
  std::vector<unsigned char> bad = {0x02, 0x20, 0x00};  // codes 0, 34, 0, 0
  EXPECT_EQ(UnpackText(text, bad, kPackMaster), -1);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(UnpackText(text, std::vector<unsigned char>{}, kPackStored), 0);
}

}  // namespace
}  // namespace quorvel
