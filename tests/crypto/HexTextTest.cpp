/*
 * Checks the hex text helpers: fixed-width rendering of 32-bit, 16-bit and byte arrays, parsing
 * back with a return that reports how many words the text would fill, and writing one line per
 * array to a stream. Parsing is checked for exact length and for short, long, non-hex and empty
 * input.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "crypto/HexText.h"

namespace quorvel {
namespace {

TEST(HexText, FixedWidthKeepsLeadingZeroWords) {
  std::uint32_t key[2] = {0, 0x00ABCDEF};
  EXPECT_EQ(HexFromWords32(key), "0000000000ABCDEF");
  std::uint32_t back[2] = {9, 9};
  EXPECT_EQ(ParseHexWords32(back, "0000000000ABCDEF"), kHexExact);
  EXPECT_EQ(back[0], 0u);
  EXPECT_EQ(back[1], 0x00ABCDEFu);

  std::uint16_t idea[8] = {0, 1, 0x00FF, 0xFFFF, 0x1234, 0, 0, 0xA};
  EXPECT_EQ(HexFromWords16(idea), "0000000100FFFFFF123400000000000A");
  std::uint16_t idea2[8];
  EXPECT_EQ(ParseHexWords16(idea2, "0000000100ffffff123400000000000a"), kHexExact) << "lower case is read too";
  EXPECT_TRUE(std::equal(idea, idea + 8, idea2));
}

TEST(HexText, ParseReportsTheWordCountItWouldMake) {
  std::uint32_t w[2];
  // Digit counts that are not a multiple of 8 round up, so 15 digits report 2 words and 18 digits
  // report 3.
  EXPECT_EQ(ParseHexWords32(w, "0000000000ABCDE"), 2);   // 15 digits
  EXPECT_EQ(ParseHexWords32(w, "00000000"), 1);
  EXPECT_EQ(ParseHexWords32(w, "000000000000000000"), 3);
  // Any non-hex character, including a leading blank, and the empty string give 0.
  EXPECT_EQ(ParseHexWords32(w, "0000000000ABCDEG"), 0);  // not hex
  EXPECT_EQ(ParseHexWords32(w, " 000000000ABCDEF"), 0);
  EXPECT_EQ(ParseHexWords32(w, ""), 0);
  // After the refused parses, the first word of the buffer is expected to hold 0.
  EXPECT_EQ(w[0], 0u);
}

TEST(HexText, WriteCountsTheLineFeed) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::uint32_t two[2] = {1, 2};
  std::uint16_t eight[8] = {};
  std::uint32_t sixteen[16] = {};
  // Each count is 8 digits per 32-bit word or 4 per 16-bit word, plus one for the line feed: 2·8+1
  // = 17, 8·4+1 = 33, 16·8+1 = 129.
  EXPECT_EQ(WriteHexWords32(f, two), 17);
  EXPECT_EQ(WriteHexWords16(f, eight), 33);
  EXPECT_EQ(WriteHexWords32(f, sixteen), 129);
  std::rewind(f);
  char line[200];
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "0000000100000002\n");
  std::fclose(f);
  EXPECT_EQ(WriteHexWords32(nullptr, two), -1);
}

TEST(HexText, BytesTwoDigitsEach) {
  unsigned char b[3] = {0x80, 0x05, 0xFF};
  EXPECT_EQ(HexFromBytes(b), "8005FF");
  std::vector<unsigned char> out;
  EXPECT_TRUE(ParseHexBytes(out, "8005ff"));
  EXPECT_EQ(out, (std::vector<unsigned char>{0x80, 0x05, 0xFF}));
  // Byte parsing needs an even number of hex digits, and a refused parse leaves the output empty.
  EXPECT_FALSE(ParseHexBytes(out, "8005F"));
  EXPECT_FALSE(ParseHexBytes(out, "80x5"));
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace quorvel
