/*
 * Checks SecureWipe and SecretString: a raw block wiped to zero, the bytes a string gives up on
 * truncate or clear zeroed, copies that stay independent, moves that leave the source empty,
 * assignment from literals and null, and that every way of becoming empty still reads as "" and
 * can grow again.
 */
#include <gtest/gtest.h>

#include "platform/SecureMemory.h"

namespace quorvel {
namespace {

TEST(SecureMemory, SecureWipeZeroes) {
  char* block = static_cast<char*>(::operator new(16));
  std::memset(block, 'x', 16);
  SecureWipe(block, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(block[i], 0);
  ::operator delete(block);
}

TEST(SecureMemory, SecretStringWipesOnTruncateAndClear) {
  SecretString s("hunter2-password");
  // raw is read after truncate and clear, so these checks rely on both keeping the same block and
  // zeroing the released bytes in it: "hunter2-password" cut to 6 leaves bytes 6 to 15 zero.
  const char* raw = s.c_str();
  s.truncate(6);
  EXPECT_EQ(s.view(), "hunter");
  for (int i = 6; i < 16; ++i) EXPECT_EQ(raw[i], 0) << i;
  s.clear();
  EXPECT_TRUE(s.empty());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(raw[i], 0) << i;
}

TEST(SecureMemory, SecretStringCopiesAndAppends) {
  SecretString a("abc");
  SecretString b = a;
  b.append("def");
  EXPECT_EQ(a.view(), "abc");
  EXPECT_EQ(b.view(), "abcdef");
  EXPECT_STREQ(b.c_str(), "abcdef");
  // The move leaves the source empty, not a copy of the text.
  SecretString c = std::move(b);
  EXPECT_EQ(c.view(), "abcdef");
  EXPECT_TRUE(b.empty());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(SecureMemory, SecretStringTakesLiterals) {
  SecretString s;
  // Assignment from a literal and comparison with one both work; assigning nullptr empties the
  // string.
  s = "literal";
  EXPECT_TRUE(s == "literal");
  EXPECT_FALSE(s == "other");
  s = nullptr;
  EXPECT_TRUE(s.empty());
}

// An empty string holds no block, whichever way it became empty; every use still sees "".
TEST(SecureMemory, EmptySecretStringsReadAsEmptyAndGrow) {
  SecretString fresh;
  SecretString moved("gone");
  SecretString taker(std::move(moved));
  SecretString cut("cut");
  cut.truncate(0);
  SecretString cleared("x");
  cleared.clear();
  for (SecretString* s : {&fresh, &moved, &cut, &cleared}) {
    EXPECT_STREQ(s->c_str(), "");
    EXPECT_EQ(s->size(), 0u);
    // Indexing position 0 of an empty string yields the terminator even though no block is held.
    EXPECT_EQ((*s)[0], '\0');
    EXPECT_TRUE(*s == SecretString(""));
    SecretString copy = *s;
    EXPECT_TRUE(copy.empty());
    s->append("ab");
    s->append("");
    EXPECT_STREQ(s->c_str(), "ab");
  }
  EXPECT_EQ(taker.view(), "gone");
}

}  // namespace
}  // namespace quorvel
